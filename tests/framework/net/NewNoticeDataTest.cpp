// [NewNoticeData] the announcement record read from the notice service's JSON.
#include "framework/net/NewNoticeData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/NestedJson.h"

namespace {

TEST(NewNoticeDataTest, ReadsEveryFieldOfTheRecordAndItsNotices) {
  const NewNoticeData data = NewNoticeData::FromJson(R"({
    "code": "0", "info": "ok", "extra": {"ignored": true},
    "notices": [
      {"id": 9007199254740993, "gameId": 12, "createTs": 1700000000000, "updateTs": 1700000500000,
       "status": 1, "content": "维护公告", "title": "Maintenance", "type": 2, "sort": "a1",
       "typeName": "系统"},
      {"id": -1, "title": null}
    ]
  })");

  EXPECT_EQ(data.code, "0");
  EXPECT_EQ(data.info, "ok");
  EXPECT_TRUE(data.HasContent());
  ASSERT_EQ(data.notices.size(), 2u);
  const NoticeDataItem& first = data.notices[0];
  EXPECT_EQ(first.id, 9007199254740993);
  EXPECT_EQ(first.gameId, 12);
  EXPECT_EQ(first.createTs, 1700000000000);
  EXPECT_EQ(first.updateTs, 1700000500000);
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(first.content, "维护公告");
  EXPECT_EQ(first.title, "Maintenance");
  EXPECT_EQ(first.type, 2);
  EXPECT_EQ(first.sort, "a1");
  EXPECT_EQ(first.typeName, "系统");
  // Keys left out, or null, keep their defaults.
  EXPECT_EQ(data.notices[1].id, -1);
  EXPECT_EQ(data.notices[1].title, "");
  EXPECT_EQ(data.notices[1].gameId, 0);
}

TEST(NewNoticeDataTest, HasContentOnlyForCodeZero) {
  struct Case {
    const char* json;
    bool hasContent;
  };
  const Case cases[] = {
      {R"({"code": "0"})", true},   {R"({"code": "1"})", false},  {R"({})", false},
      {R"({"code": null})", false}, {R"({"code": "00"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const NewNoticeData data = NewNoticeData::FromJson(c.json);
    EXPECT_EQ(data.HasContent(), c.hasContent);
    EXPECT_TRUE(data.notices.empty());
  }
}

TEST(NewNoticeDataTest, TextNestedPastTheDepthBoundOrWithANumberNoDoubleHoldsIsNotJson) {
  // A member the notices do not read is no harm, at the bound too.
  const std::string atTheBound = R"({"code": "0", "extra": )" + test::NestedArrays(511) + "}";
  EXPECT_TRUE(NewNoticeData::FromJson(atTheBound).HasContent());
  const std::vector<std::string> refused = {
      R"({"code": "0", "extra": )" + test::NestedArrays(512) + "}",
      test::NestedObjects(100000),
      R"({"code": "0", "notices": [{"id": 1e999}]})",
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text.substr(0, 40));
    try {
      NewNoticeData::FromJson(text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("NewNoticeData: the text is not JSON: ")) << e.what();
    }
  }
}

TEST(NewNoticeDataTest, MalformedTextIsRefusedNamingWhatIsWrong) {
  struct Case {
    const char* json;
    const char* named;
  };
  const Case cases[] = {
      {R"({"code": "0", )", "not JSON"},
      {"", "not JSON"},
      {R"(["code", "0"])", "JSON object"},
      {R"({"code": 0})", "code"},
      {R"({"info": ["a"]})", "info"},
      {R"({"notices": {"id": 1}})", "notices"},
      {R"({"notices": [{"id": 1}, "x"]})", "notices[1]"},
      {R"({"notices": [{"id": "17"}]})", "notices[0].id"},
      {R"({"notices": [{"gameId": 1.5}]})", "notices[0].gameId"},
      {R"({"notices": [{"gameId": 2147483648}]})", "notices[0].gameId"},
      {R"({"notices": [{"createTs": 18446744073709551615}]})", "notices[0].createTs"},
      {R"({"notices": [{"type": true}]})", "notices[0].type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      NewNoticeData::FromJson(c.json);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

// Nesting that no record has is refused before anything walks it: taking the tree apart, or showing it in
// the error, would recurse once per level.
TEST(NewNoticeDataTest, TextNestedFarDeeperThanTheRecordIsRefused) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  for (const std::string& text : {deep, R"({"notices": )" + deep + "}"}) {
    try {
      NewNoticeData::FromJson(text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("nest deeper than"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
