// The HTTP GET of the scripts' small downloads and the announcement record, against the loopback server.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/net/NewNoticeData.h"
#include "framework/net/WebRequestMgr.h"
#include "framework/net/WebRequestResponseData.h"
#include "support/Loopback.h"
#include "support/WebTestSupport.h"

namespace {

class RequestDataTest : public test::WebTest {
 protected:
  // Starts the GET with every callback recording its name, and runs frames until one was called.
  void Request(const std::string& url) {
    const auto record = [this](std::string name) {
      return [this, name](const WebRequestResponseData& response) {
        calls.push_back(name);
        code = response.responseCode();
        body = response.ResponseTxt();
      };
    };
    WebRequestMgr::RequestData(url, record("ok"), record("err"), record("fail"),
                               [this] { calls.push_back("timeout"); });
    ASSERT_TRUE(PumpUntil([this] { return !calls.empty(); }));
    player().RunFrames(3, 0.02f);
  }

  std::vector<std::string> calls;
  long code = 0;
  std::string body;
};

TEST_F(RequestDataTest, SuccessGoesToOnGetListOk) {
  server().Route("/list", test::HttpRoute{200, R"({"Groups":[]})", "application/json"});
  Request(server().Url("/list"));
  EXPECT_EQ(calls, std::vector<std::string>{"ok"});
  EXPECT_EQ(code, 200);
  EXPECT_EQ(body, R"({"Groups":[]})");
}

TEST_F(RequestDataTest, HttpErrorStatusGoesToOnGetListFail) {
  Request(server().Url("/missing"));
  EXPECT_EQ(calls, std::vector<std::string>{"fail"});
  EXPECT_EQ(code, 404);
}

TEST_F(RequestDataTest, RefusedConnectionGoesToOnGetListErr) {
  Request(test::ClosedLoopbackUrl() + "/list");
  EXPECT_EQ(calls, std::vector<std::string>{"err"});
}

TEST_F(RequestDataTest, WithoutAPlayerNothingIsSentAndAnErrorIsLogged) {
  StopPlayer();
  WebRequestMgr::RequestData(server().Url("/list"), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(ErrorCount("Helpers.RequestData: no Player runs"), 1u);
  EXPECT_TRUE(server().Requests().empty());
}

TEST(NoticeTextTest, AnnouncementIsReadFromJsonText) {
  const NewNoticeData notice = NewNoticeData::FromJson(
      R"({"code":"0","info":"ok","notices":[{"id":9007199254740993,"title":"Maintenance","content":"Soon"}]})");
  EXPECT_TRUE(notice.HasContent());
  EXPECT_EQ(notice.info, "ok");
  ASSERT_EQ(notice.notices.size(), 1u);
  EXPECT_EQ(notice.notices[0].id, 9007199254740993);
  EXPECT_EQ(notice.notices[0].title, "Maintenance");
}

TEST(NoticeTextTest, TextThatIsNoAnnouncementIsAnError) {
  for (const char* text : {"", "not json", "[1,2]", R"({"code":5})"})
    EXPECT_THROW(NewNoticeData::FromJson(std::string_view(text)), std::runtime_error) << text;
}

}  // namespace
