// [LoaderManager] [DataCreaterManager] the shared loads of the path-table stack: one loader and one
// creater per path, stepped by the frame update and the physics step, their timing on the virtual
// clock, their clean-up, and answers that call back into the managers.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PathStackSupport.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"

namespace pathstack_test {
namespace {

using Strings = std::vector<std::string>;

class LoaderManagersTest : public PathStackTest {
 protected:
  // A request whose success runs `then` (after it is recorded).
  std::shared_ptr<ResourceCreater> RequestThen(const std::string& path, const std::string& tag,
                                               std::function<void()> then) {
    return ResourceSystem::CreateResource<ResourceCreater, ResourceLoader>(
        path,
        [this, tag, then](std::shared_ptr<ResourceCreater>, std::any) {
          m_answers.push_back(Answer{tag, true, engine::Time::frameCount(), engine::Time::inFixedTimeStep()});
          then();
        },
        nullptr, std::any(tag));
  }
};

TEST_F(LoaderManagersTest, TheTimingOfALoadOnTheVirtualClock) {
  engine::ResourceLoadHold hold;
  const int start = engine::Time::frameCount();
  const auto creater = Request("Units/Crystal", "a");
  // Two requests in one frame share one creater and one load.
  EXPECT_EQ(Request("Units/Crystal", "b"), creater);
  EXPECT_EQ(hold.heldCount(), 1u);
  EXPECT_EQ(Loaders().WaitingCount(), 1u);
  Frame();
  EXPECT_EQ(Loaders().ActiveCount(), 1u);
  // The load completes in the next frame's drain, so its loader finds it done in that frame's update.
  hold.ReleaseAll();

  struct Step {
    int frame;  // after `start`
    bool loaderFinished;
    bool createrDone;
    size_t answers;
  };
  const Step steps[] = {
      {2, true, false, 0},  // frame k: the loader's update finds its load done
      {3, true, true, 0},   // k + 1: the worker's answer gives the creater its outcome
      {4, true, true, 2},   // k + 2: the creater answers both requests in the fixed step
  };
  for (const Step& step : steps) {
    Frame();
    SCOPED_TRACE(step.frame);
    ASSERT_EQ(engine::Time::frameCount(), start + step.frame);
    EXPECT_EQ(creater->GetLoader()->IsFinish(), step.loaderFinished);
    EXPECT_EQ(creater->IsDone(), step.createrDone);
    EXPECT_EQ(m_answers.size(), step.answers);
  }
  for (const Answer& answer : m_answers) {
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.frame, start + 4);
    EXPECT_TRUE(answer.inFixedStep);
  }

  // A later request is answered in the next fixed step, from the outcome kept.
  EXPECT_EQ(Request("Units/Crystal", "c"), creater);
  Frame();
  ASSERT_EQ(m_answers.size(), 3u);
  EXPECT_EQ(m_answers[2].frame, start + 5);
  EXPECT_TRUE(m_answers[2].inFixedStep);

  // No fixed step, no answer.
  engine::Time::SetTimeScale(0.0f);
  Request("Units/Crystal", "d");
  Frames(3);
  EXPECT_EQ(m_answers.size(), 3u);
  engine::Time::SetTimeScale(1.0f);
  Frame();
  EXPECT_EQ(AnsweredTags(), (Strings{"a", "b", "c", "d"}));
  // One load in all.
  EXPECT_EQ(hold.heldCount(), 0u);
}

TEST_F(LoaderManagersTest, AFailedLoadFailsEveryRequestOfItsPathAndStays) {
  const auto creater = Request("Units/Missing", "a");
  Frames(4);
  EXPECT_EQ(creater->GetLoader()->GetError(), "create error ,no resource");
  Request("Units/Missing", "b");
  Frame();
  ASSERT_EQ(m_answers.size(), 2u);
  EXPECT_FALSE(m_answers[0].success);
  EXPECT_FALSE(m_answers[1].success);
}

TEST_F(LoaderManagersTest, RemoveNoUseLoaderOnARunningLoadWaitsForItsEnd) {
  engine::ResourceLoadHold hold;
  const auto creater = Request("Units/Crystal", "a");
  Frame();
  Loaders().RemoveNoUseLoader();
  EXPECT_EQ(log().Count(engine::LogType::Info, "ResourseLog log :   remove loader"), 1u);
  Frames(3);
  EXPECT_EQ(Loaders().ActiveCount(), 1u);
  hold.ReleaseAll();
  Frame();
  EXPECT_TRUE(creater->GetLoader()->IsFinish());
  EXPECT_EQ(Loaders().ActiveCount(), 1u);
  Frame();
  EXPECT_EQ(Loaders().ActiveCount(), 0u);
  // What waited for the load is still answered, with the data.
  Frame();
  EXPECT_EQ(AnsweredTags(), Strings{"a"});
  EXPECT_NE(creater->GetGameObject(), nullptr);
}

TEST_F(LoaderManagersTest, SettledLoadsAreNotSteppedUntilARequestOrAMarkComes) {
  const auto creater = Request("Units/Crystal", "a");
  Frames(4);
  EXPECT_EQ(Loaders().ActiveCount(), 1u);
  EXPECT_EQ(Loaders().BusyCount(), 0u);
  EXPECT_EQ(Creaters().PendingCount(), 0u);
  // A request wakes both.
  Request("Units/Crystal", "b");
  EXPECT_EQ(Creaters().PendingCount(), 1u);
  Frame();
  EXPECT_EQ(AnsweredTags(), (Strings{"a", "b"}));
  EXPECT_EQ(Creaters().PendingCount(), 0u);
  // A mark set on the loader itself, as a save does, wakes its worker, which then goes.
  creater->GetLoader()->NoUse();
  EXPECT_EQ(Loaders().BusyCount(), 1u);
  Frame();
  EXPECT_EQ(Loaders().ActiveCount(), 0u);
  EXPECT_EQ(Loaders().BusyCount(), 0u);
}

TEST_F(LoaderManagersTest, DelNoUseCreaterDropsOnlyCreatersWhoseLoaderCountsNoInstance) {
  const auto creater = Request("Units/Crystal", "a");
  Frames(4);
  ASSERT_EQ(m_answers.size(), 1u);
  const auto loader = creater->GetLoader();
  loader->AddCount();
  loader->AddCount();
  Creaters().DelNoUseCreater();
  EXPECT_EQ(Creaters().CreaterCount(), 1u);

  for (int i = 0; i < 3; ++i) loader->SubCount();
  EXPECT_EQ(creater->GetLoaderCount(), -1);
  // RemoveNoUseLoader acts on exactly 0 only.
  Loaders().RemoveNoUseLoader();
  Frames(2);
  EXPECT_EQ(Loaders().ActiveCount(), 1u);
  Creaters().DelNoUseCreater();
  EXPECT_EQ(Creaters().CreaterCount(), 0u);
  EXPECT_EQ(log().Count(engine::LogType::Info, "remove resource name is = ; Units/Crystal"), 1u);
}

TEST_F(LoaderManagersTest, ACreaterWithARequestWaitingForItsLoadIsNotDroppedAsUnused) {
  engine::ResourceLoadHold hold;
  const auto creater = Request("Units/Crystal", "a");
  // The fixed step moved the request to the list of those waiting for the loader.
  Frame();
  EXPECT_EQ(creater->GetRequirementCount(), 1);
  Creaters().DelNoUseCreater();
  ResourceSystem::DelResource();
  EXPECT_EQ(Creaters().CreaterCount(), 1u);
  hold.ReleaseAll();
  Frames(3);
  EXPECT_EQ(AnsweredTags(), Strings{"a"});
  EXPECT_EQ(creater->GetRequirementCount(), 0);
}

TEST_F(LoaderManagersTest, ARequestJoiningAWorkerMarkedNoLongerUsedTakesTheMarkBack) {
  const auto first = Request("Units/Crystal", "a");
  Frames(4);
  // Both managers cleared, then the same built-in resource asked for before the next frame update.
  Creaters().Clear();
  Loaders().Clear();
  EXPECT_TRUE(first->GetLoader()->IsNoUse());
  const auto second = Request("Units/Crystal", "b");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->GetLoader(), first->GetLoader());
  EXPECT_FALSE(first->GetLoader()->IsNoUse());
  Frames(4);
  EXPECT_EQ(AnsweredTags(), (Strings{"a", "b"}));
  EXPECT_EQ(Loaders().ActiveCount(), 1u);
}

TEST_F(LoaderManagersTest, APathServedByOneCreaterKindIsRefusedToAnother) {
  Request("Units/Crystal", "a");
  EXPECT_THROW((Request<WWWCreater, WWWLoader>("Units/Crystal", "b")), std::invalid_argument);
  // A URL loaded by one loader kind is refused to another.
  EXPECT_THROW(Loaders().AddLoader<WWWLoader>("Units/Crystal", nullptr, nullptr, std::any()), std::invalid_argument);
  Frames(4);
  EXPECT_EQ(AnsweredTags(), Strings{"a"});
}

// ---- Answers that call back ---------------------------------------------------------------------

TEST_F(LoaderManagersTest, AnAnswerThatAsksAgainIsAnsweredOnceAndItsRequestInTheNextStep) {
  RequestThen("Units/Crystal", "a", [this] { Request("Units/Crystal", "b"); });
  Frames(3);
  EXPECT_EQ(AnsweredTags(), Strings{"a"});
  Frame();
  EXPECT_EQ(AnsweredTags(), (Strings{"a", "b"}));
  Frames(3);
  EXPECT_EQ(AnsweredTags(), (Strings{"a", "b"}));
}

TEST_F(LoaderManagersTest, AnErrorRaisedByOneAnswerIsLoggedAndTheOthersAreAnswered) {
  RequestThen("Units/Crystal", "a", [] { throw std::runtime_error("boom"); });
  Request("Units/Crystal", "b");
  Frames(6);
  EXPECT_EQ(AnsweredTags(), (Strings{"a", "b"}));
  EXPECT_EQ(ErrorCount("ResourseLog log :   answer of Units/Crystal failed: boom"), 1u);
}

TEST_F(LoaderManagersTest, ACreaterDroppedDuringAStepIsNotSteppedAgain) {
  RequestThen("Units/Crystal", "a", [] { ResourceSystem::DelResource(); });
  RequestThen("Units/Crystal", "b", [] { DataCreaterManager::Instance()->DelDataCreater("Units/Stone"); });
  Request("Units/Stone", "stone");
  Frames(6);
  // The crystal's answers were taken out before the first ran, which let DelResource drop its creater;
  // the stone's creater, dropped before its turn, answers nothing.
  EXPECT_EQ(AnsweredTags(), (Strings{"a", "b"}));
  EXPECT_EQ(Creaters().CreaterCount(), 0u);
}

TEST_F(LoaderManagersTest, RemovalsFromAnswersAreSafeInEitherPass) {
  struct Case {
    const char* name;
    std::function<void()> removal;
    // What is answered when the removal runs in the crystal worker's first answer (the frame update),
    // and when it runs in the crystal creater's first answer (the physics step).
    Strings afterFramePass;
    Strings afterFixedPass;
  };
  const Case cases[] = {
      {"the loader of the path itself",
       [] { LoaderManager::Instance()->RemoveLoader("Units/Crystal"); },
       {"a", "b", "stone"},
       {"a", "b", "stone"}},
      {"another path's loader",
       [] { LoaderManager::Instance()->RemoveLoader("Units/Stone"); },
       {"a", "b"},
       {"a", "b", "stone"}},
      {"the creater of the path itself",
       [] { DataCreaterManager::Instance()->DelDataCreater("Units/Crystal"); },
       {"stone"},
       {"a", "b", "stone"}},
      {"another path's creater",
       [] { DataCreaterManager::Instance()->DelDataCreater("Units/Stone"); },
       {"a", "b"},
       {"a", "b"}},
      {"everything", [] { ResourceSystem::Init(nullptr); }, {}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    for (const bool inFramePass : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (inFramePass ? ", in the frame update" : ", in the physics step"));
      const auto none = [] {};
      Loaders().AddLoader<ResourceLoader>(
          "Units/Crystal", [&](std::any) { (inFramePass ? c.removal : none)(); }, nullptr, std::any());
      Loaders().AddLoader<ResourceLoader>("Units/Stone", nullptr, nullptr, std::any());
      RequestThen("Units/Crystal", "a", inFramePass ? std::function<void()>(none) : c.removal);
      Request("Units/Crystal", "b");
      Request("Units/Stone", "stone");
      Frames(6);
      EXPECT_EQ(AnsweredTags(), inFramePass ? c.afterFramePass : c.afterFixedPass);
      Creaters().Clear();
      Loaders().Clear();
      Frames(2);
      m_answers.clear();
    }
  }
}

}  // namespace
}  // namespace pathstack_test
