// [LoginServerInfo] splitting a server's "host:port".
#include "framework/net/LoginServerInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"

namespace {

// Runs SpitUrl over a table of addresses: the text before the first colon comes back as the host
// even when the port is refused, and a third part such as ":backup" is ignored.
TEST(LoginServerInfoTest, SpitUrlGivesTheHostAndAPortInOneTo65535) {
  struct Case {
    const char* url;
    const char* ip;
    int port;  // 0: refused, with the error line
  };
  const Case cases[] = {
      {"game.example.net:7000", "game.example.net", 7000},
      {"192.0.2.1:1", "192.0.2.1", 1},
      {"192.0.2.1:65535", "192.0.2.1", 65535},
      {"192.0.2.1: 7000 ", "192.0.2.1", 7000},
      {"192.0.2.1:+7000", "192.0.2.1", 7000},
      {"192.0.2.1:7000:backup", "192.0.2.1", 7000},
      {"192.0.2.1:abc", "192.0.2.1", 0},
      {"192.0.2.1:7000x", "192.0.2.1", 0},
      {"192.0.2.1:", "192.0.2.1", 0},
      {"192.0.2.1:0", "192.0.2.1", 0},
      {"192.0.2.1:-7000", "192.0.2.1", 0},
      {"192.0.2.1:65536", "192.0.2.1", 0},
      {"192.0.2.1:99999999999999999999", "192.0.2.1", 0},
      {"game.example.net", "game.example.net", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Made anew for each case, so the count below covers this address alone.
    engine::LogCapture log;
    LoginServerInfo info;
    info.Url = c.url;
    // Neither starting value is expected by a case, so an output left unwritten fails; even an
    // empty Url must replace "stale".
    std::string ip = "stale";
    int port = -1;
    info.SpitUrl(ip, port);

    EXPECT_EQ(ip, c.ip);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(log.Count(engine::LogType::Error, "NetWorkLog log :   Url Split Failed,Port == 0"), c.port ? 0u : 1u);
  }
}

}  // namespace
