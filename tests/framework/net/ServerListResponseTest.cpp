// [ServerListResponse] the login service's server list read into its records.
#include "framework/net/ServerListResponse.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(ServerListResponseTest, ReadsEveryGroupAndServer) {
  const ServerListResponse list = ServerListResponse::FromJson(R"({
    "Groups": [
      {"Order": 2, "Name": "晨曦", "Servers": [
        {"Id": 7, "Info": "new", "Status": 1, "Url": "192.0.2.7:7000", "Load": 0.5},
        {"Id": 8, "Url": null}
      ]},
      {"Name": "Dusk"},
      null
    ],
    "Version": 3
  })");
  ASSERT_EQ(list.Groups.size(), 3u);
  const ServerGroup& first = list.Groups[0];
  EXPECT_EQ(first.Order, 2);
  EXPECT_EQ(first.Name, "晨曦");
  ASSERT_EQ(first.Servers.size(), 2u);
  EXPECT_EQ(first.Servers[0].Id, 7);
  EXPECT_EQ(first.Servers[0].Info, "new");
  EXPECT_EQ(first.Servers[0].Status, 1);
  EXPECT_EQ(first.Servers[0].Url, "192.0.2.7:7000");
  // Keys left out, or null, keep their defaults; so does a null group.
  EXPECT_EQ(first.Servers[1].Id, 8);
  EXPECT_EQ(first.Servers[1].Url, "");
  EXPECT_EQ(list.Groups[1].Order, 0);
  EXPECT_TRUE(list.Groups[1].Servers.empty());
  EXPECT_EQ(list.Groups[2].Name, "");
  EXPECT_TRUE(ServerListResponse::FromJson("{}").Groups.empty());
}

TEST(ServerListResponseTest, MalformedTextIsRefusedNamingWhatIsWrong) {
  struct Case {
    std::string json;
    const char* named;
  };
  const Case cases[] = {
      {R"({"Groups": [)", "not JSON"},
      {R"([{"Name": "a"}])", "JSON object"},
      {R"({"Groups": {"Name": "a"}})", "Groups should be an array"},
      {R"({"Groups": ["a"]})", "Groups[0] should be an object"},
      {R"({"Groups": [{"Order": "1"}]})", "Groups[0].Order"},
      {R"({"Groups": [{"Name": 5}]})", "Groups[0].Name"},
      {R"({"Groups": [{"Servers": [{}, {"Status": 2147483648}]}]})", "Groups[0].Servers[1].Status"},
      {R"({"Groups": [{}, {"Servers": [{"Url": ["h", 1]}]}]})", "Groups[1].Servers[0].Url"},
      {R"({"Groups": [{"Servers": [{"Id": 1.5}]}]})", "Groups[0].Servers[0].Id"},
      {R"({"Groups": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "nest deeper than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 80));
    try {
      ServerListResponse::FromJson(c.json);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("ServerListResponse: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
