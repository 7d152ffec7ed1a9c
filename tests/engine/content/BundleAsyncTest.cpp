// Asynchronous opens: they complete on the main thread in a later frame, several may run at once, a
// test can choose the order in which they finish, and failures complete with no bundle.
#include <future>

#include "BundleTestSupport.h"
#include "engine/core/ThreadPool.h"

namespace content_test {
namespace {

using engine::AssetBundle;
using engine::AssetBundleCreateRequest;
using engine::AssetBundleOpenHold;

// Drives asynchronous bundle opens by hand and checks when and in what order they complete. SetUp
// packs three small bundles, StartOpen starts an open and adds its name to m_finished once it
// completes, and FinishWorkAndRunAFrame ends the pool's work before running the frame that
// completes it. The tests compare m_finished with the order in which an AssetBundleOpenHold
// released the requests, so a hold has to exist before the opens it is meant to keep back.
class BundleAsyncTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    json bundles = json::object();
    for (const char* name : {"a", "b", "c"}) {
      m_source.Write(std::string("ui/") + name + "/text.txt", name);
      bundles[std::string("ui/") + name] = {{"files", {std::string("ui/") + name + "/*"}}};
    }
    // The archives start 8 bytes into their files, so an open has to pass the same offset, as
    // StartOpen does. Passing 0 is how a later test provokes a failed open.
    Pack({{"offset", 8}, {"bundles", bundles}});
  }

  std::shared_ptr<AssetBundleCreateRequest> StartOpen(const std::string& name) {
    auto request = AssetBundle::LoadFromFileAsync(BundleFile(name), 0, 8);
    // Registering after the call has returned misses nothing, because a request is never done
    // inside the call that starts it. The callback captures the fixture and notes the name without
    // looking at the bundle.
    request->OnCompleted([this, name] { m_finished.push_back(name); });
    return request;
  }

  // Lets every open's work on the pool end (its completion is then queued for the main thread) and
  // runs one frame, whose drain completes what may complete.
  void FinishWorkAndRunAFrame() {
    // The pool has to take new work after a Shutdown, since tests post tasks and start opens again
    // afterwards.
    engine::ThreadPool::Shutdown();
    player().RunFrame(0.02f);
  }

  using json = nlohmann::json;
  std::vector<std::string> m_finished;
};

TEST_F(BundleAsyncTest, AnOpenCompletesInALaterFrameNeverInsideTheCall) {
  const auto request = StartOpen("ui/a");
  // The pool may already have finished reading by now; the request still has to be pending,
  // because no frame has run.
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->assetBundle(), nullptr);
  FinishWorkAndRunAFrame();
  ASSERT_TRUE(request->IsDone());
  ASSERT_NE(request->assetBundle(), nullptr);
  EXPECT_EQ(request->assetBundle()->name(), "ui/a");
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(),
            (std::vector<std::shared_ptr<AssetBundle>>{request->assetBundle()}));
}

TEST_F(BundleAsyncTest, HeldOpensFinishInTheOrderTheTestReleasesThem) {
  AssetBundleOpenHold hold;
  const auto a = StartOpen("ui/a");
  const auto b = StartOpen("ui/b");
  const auto c = StartOpen("ui/c");
  // With the work done and a frame run, the hold is the one thing left that keeps the three
  // requests pending.
  FinishWorkAndRunAFrame();
  EXPECT_TRUE(m_finished.empty());
  EXPECT_EQ(hold.heldCount(), 3u);

  hold.Release(c);
  hold.Release(a);
  EXPECT_TRUE(m_finished.empty()) << "a release completes in a later drain, not inside the call";
  player().RunFrame(0.02f);
  EXPECT_EQ(m_finished, (std::vector<std::string>{"ui/c", "ui/a"}));
  hold.Release(b);
  player().RunFrame(0.02f);
  EXPECT_EQ(m_finished, (std::vector<std::string>{"ui/c", "ui/a", "ui/b"}));
  // Opened in that order, too.
  const auto open = AssetBundle::GetAllLoadedAssetBundles();
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[0]->name(), "ui/c");
  EXPECT_EQ(open[2]->name(), "ui/b");
}

TEST_F(BundleAsyncTest, AReleaseWaitsForItsOwnWorkAndHoldsBackTheReleasesAfterIt) {
  AssetBundleOpenHold hold;
  const auto b = StartOpen("ui/b");
  // Ends b's work before the workers are blocked, so that b is ready and only its place behind a
  // can delay it.
  engine::ThreadPool::Shutdown();
  // Every worker busy until the gate opens, so a's work cannot start before then.
  std::promise<void> gate;
  // Each posted task captures its own copy of the shared future, so a single set_value wakes them
  // all.
  const std::shared_future<void> opened = gate.get_future().share();
  // One blocking task per worker: with 4 workers, 4 tasks wait on the gate and a's work stays
  // queued behind them.
  for (unsigned i = 0; i < engine::ThreadPool::WorkerCount(); ++i)
    engine::ThreadPool::Post([opened] { opened.wait(); });
  const auto a = StartOpen("ui/a");
  hold.Release(a);
  hold.Release(b);
  player().RunFrames(2, 0.02f);
  EXPECT_TRUE(m_finished.empty()) << "b's work is done, but a was released first and its work is not";

  // Has to come before FinishWorkAndRunAFrame: its Shutdown waits for the posted tasks, which
  // would otherwise wait for the gate forever.
  gate.set_value();
  FinishWorkAndRunAFrame();
  EXPECT_EQ(m_finished, (std::vector<std::string>{"ui/a", "ui/b"}));
}

TEST_F(BundleAsyncTest, EndingTheHoldReleasesTheRestInStartingOrder) {
  std::shared_ptr<AssetBundleCreateRequest> a, b, c;
  {
    AssetBundleOpenHold hold;
    a = StartOpen("ui/a");
    b = StartOpen("ui/b");
    c = StartOpen("ui/c");
    // Only b is released by hand. The end of the scope releases a and c, which therefore follow b
    // although a started first.
    hold.Release(b);
  }
  FinishWorkAndRunAFrame();
  EXPECT_EQ(m_finished, (std::vector<std::string>{"ui/b", "ui/a", "ui/c"}));
  // Opens that start without a hold are not held.
  const auto late = StartOpen("ui/a");
  EXPECT_NE(late, nullptr);
}

TEST_F(BundleAsyncTest, FailedAndRefusedOpensCompleteWithoutABundle) {
  auto opened = Open("ui/a");
  const auto refused = StartOpen("ui/a");
  const auto wrongOffset = AssetBundle::LoadFromFileAsync(BundleFile("ui/b"), 0, 0);
  const auto missing = AssetBundle::LoadFromFileAsync(BundleFile("ui/none"));
  EXPECT_FALSE(refused->IsDone());
  FinishWorkAndRunAFrame();
  for (const auto& request : {refused, wrongOffset, missing}) {
    SCOPED_TRACE(request->path().string());
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->assetBundle(), nullptr);
  }
  EXPECT_EQ(ErrorCount("AssetBundle.LoadFromFileAsync: cannot open the bundle 'ui/a' at " +
                       BundleFile("ui/a").string() + ": that file is already loaded"),
            1u);
  EXPECT_EQ(ErrorCount("AssetBundle.LoadFromFileAsync: cannot open the bundle 'ui/b' at " +
                       BundleFile("ui/b").string() + ": no zip archive starts at the byte offset 0"),
            1u);
  EXPECT_EQ(
      ErrorCount("cannot open the bundle 'ui/none' at " + BundleFile("ui/none").string() + ": there is no such file"),
      1u);
  // The failed files are free again; the open one stays the only copy.
  EXPECT_NE(AssetBundle::LoadFromFile(BundleFile("ui/b"), 0, 8), nullptr);
  // Counts ui/a from the start of the test and ui/b from the line above, whose returned pointer
  // was dropped: a loaded bundle stays listed without the test holding it.
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
}

TEST_F(BundleAsyncTest, ASecondOpenOfAFileStillOpeningIsRefused) {
  AssetBundleOpenHold hold;
  const auto first = StartOpen("ui/a");
  // The hold guarantees that the first open is still pending here, so the refusal cannot depend on
  // how fast the pool is.
  EXPECT_EQ(AssetBundle::LoadFromFile(BundleFile("ui/a"), 0, 8), nullptr);
  EXPECT_EQ(ErrorCount("that file is already loaded (or being loaded)"), 1u);
  hold.Release(first);
  FinishWorkAndRunAFrame();
  EXPECT_NE(first->assetBundle(), nullptr);
}

// A routine that waits for an open and notes what it got.
struct Outcome {
  // Kept apart from the name, so that a routine that resumed without a bundle differs from one
  // that never resumed.
  bool resumed = false;
  std::string bundleName;
};

class Opener : public engine::Behaviour {
  ENGINE_COMPONENT(Opener)

 public:
  // Both pointers are taken by value: a coroutine copies its parameters into its frame, so request
  // and outcome stay alive while it is suspended.
  static engine::Routine OpenAndNote(std::shared_ptr<AssetBundleCreateRequest> request,
                                     std::shared_ptr<Outcome> outcome) {
    co_await request;
    outcome->resumed = true;
    if (request->assetBundle()) outcome->bundleName = request->assetBundle()->name();
  }
};

TEST_F(BundleAsyncTest, ARoutineWaitingForAnOpenResumesWithTheBundle) {
  auto* host = engine::GameObject::Create("Host")->AddComponent<Opener>();
  auto outcome = std::make_shared<Outcome>();
  host->StartCoroutine(Opener::OpenAndNote(StartOpen("ui/c"), outcome));
  EXPECT_FALSE(outcome->resumed);
  // Allows up to three frames, because the routine need not resume in the very frame that
  // completes the open.
  for (int frame = 0; frame < 3 && !outcome->resumed; ++frame) FinishWorkAndRunAFrame();
  EXPECT_TRUE(outcome->resumed);
  EXPECT_EQ(outcome->bundleName, "ui/c");
}

}  // namespace
}  // namespace content_test
