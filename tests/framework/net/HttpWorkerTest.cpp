// [HttpWorker] one GET or form POST through the legacy fetch, reported once.
#include "framework/net/HttpWorker.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/WebTestSupport.h"

namespace {

// Each test puts an HttpWorker on a new object, starts one request with a callback that appends to
// the fixture's list, and runs frames until the callback has come. A Report holds what the
// callback was handed; its fetch is null when there was no address to ask. Keeping a list instead
// of a single slot makes a repeated callback visible as a size above one.
struct Report {
  std::shared_ptr<engine::UrlFetch> fetch;
  bool success;
};

class HttpWorkerTest : public test::WebTest {
 protected:
  HttpWorker* MakeWorker() {
    engine::GameObject* object = engine::GameObject::Create("HttpWorker");
    return object->AddComponent<HttpWorker>();
  }

  HttpWorker::ResultAction Record() {
    return [this](std::shared_ptr<engine::UrlFetch> fetch, bool success) {
      reports.push_back({std::move(fetch), success});
    };
  }

  // Until the first report, then a few frames more to catch a second one.
  void RunUntilReported() {
    // A failed ASSERT leaves only this helper, not the test, so the tests check the size of
    // reports themselves before indexing it.
    ASSERT_TRUE(PumpUntil([this] { return !reports.empty(); }));
    player().RunFrames(5, 0.02f);
  }

  std::vector<Report> reports;
};

TEST_F(HttpWorkerTest, GetReportsTheFetchOnceWithItsOutcome) {
  server().Route("/notice", {.body = "hello"});
  server().Route("/gone", {.status = 404, .body = "missing"});
  struct Case {
    const char* path;
    bool success;
    long code;
  };
  for (const Case& c : {Case{"/notice", true, 200}, Case{"/gone", false, 404}}) {
    SCOPED_TRACE(c.path);
    // Without this the second pass would find the first pass's report, stop waiting at once and
    // count two.
    reports.clear();
    MakeWorker()->SetGetInfo(server().Url(c.path), Record());
    RunUntilReported();

    ASSERT_EQ(reports.size(), 1u);
    ASSERT_NE(reports[0].fetch, nullptr);
    EXPECT_EQ(reports[0].success, c.success);
    EXPECT_EQ(reports[0].fetch->responseCode(), c.code);
  }
  // The list still holds the last case, "/gone": a failed fetch keeps its body readable.
  EXPECT_EQ(reports[0].fetch->text(), "missing");
  EXPECT_EQ(log().Count(engine::LogType::Info, "ResourseLog log :   m_www start over "), 2u);
  for (const auto& request : server().Requests()) EXPECT_EQ(request.method, "GET");
}

TEST_F(HttpWorkerTest, WithoutAnAddressReportsFailureAndRemovesItsObjectAtOnce) {
  HttpWorker* worker = MakeWorker();
  // Taken before the request because the worker's object is about to go; the Ref then tests false,
  // where the raw worker pointer could no longer be used.
  const engine::Ref<engine::GameObject> object = worker->gameObject();
  worker->SetGetInfo("", Record());
  player().RunFrames(3, 0.02f);

  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].fetch, nullptr);
  EXPECT_FALSE(reports[0].success);
  EXPECT_FALSE(object);
  EXPECT_TRUE(server().Requests().empty());
}

TEST_F(HttpWorkerTest, PostSendsTheFormAndLogsFieldNamesButNeverValues) {
  server().Route("/login", {.body = "welcome"});
  // The "&" would split an unescaped form body into password=s3cret and a field named more, so
  // reading the value back whole shows it was escaped.
  const std::map<std::string, std::string> form = {{"account", "ann"}, {"password", "s3cret&more"}};
  MakeWorker()->SetPostInfo(server().Url("/login"), form, Record());
  RunUntilReported();

  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].success);
  EXPECT_EQ(reports[0].fetch->text(), "welcome");
  ASSERT_EQ(server().Requests().size(), 1u);
  const auto request = server().Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.Param("account"), "ann");
  EXPECT_EQ(request.Param("password"), "s3cret&more");

  EXPECT_TRUE(log().Contains("ResourseLog log :   HttpWorker url is ==========" + server().Url("/login")));
  EXPECT_TRUE(log().Contains("ResourseLog log :   HttpWorker m_form v.Key is ==========account"));
  EXPECT_TRUE(log().Contains("ResourseLog log :   HttpWorker m_form v.Key is ==========password"));
  // Searching for the part before the "&" finds the password whether it was logged raw or escaped.
  EXPECT_FALSE(log().Contains("s3cret"));
  EXPECT_FALSE(log().Contains("v.Value"));
}

}  // namespace
