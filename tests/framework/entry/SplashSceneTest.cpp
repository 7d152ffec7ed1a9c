#include "framework/entry/SplashScene.h"

#include <gtest/gtest.h>

#include "engine/builtin/EngineContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/PlayerFixture.h"

namespace {

class SplashSceneTest : public test::PlayerFixture {};

// The splash counts game time from its Start and opens "Scenes/Start" once strictly more than its wait
// has passed; frames that the time scale holds still do not count.
TEST_F(SplashSceneTest, OpensTheStartSceneOnceMoreGameTimeThanItsWaitHasPassed) {
  struct Case {
    const char* name;
    float waitTime;
    int stillFrames;        // frames at time scale 0 right after the one the splash starts in
    int framesWithoutLoad;  // frames of 0.125 s, the start frame included, that leave the splash up
  };
  // No wait: the first frame after the start frame in which game time passes opens the scene. A wait
  // of 0.25 s is only reached, not passed, two frames after the start frame.
  const Case cases[] = {{"no wait", 0.0f, 0, 1}, {"no wait, time held still", 0.0f, 3, 1}, {"0.25 s", 0.25f, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartPlayer();
    dataFolder().Write("Scenes/Start.json", R"({"name": "Start", "roots": [{"name": "StartMarker"}]})");
    engine::InstallBuiltinContent(player());
    engine::GameObject* splash = engine::GameObject::Create("Splash", nullptr, false);
    splash->AddComponent<SplashScene>()->waitTime = c.waitTime;
    splash->SetActive(true);

    player().RunFrame(0.125f);
    engine::Time::SetTimeScale(0.0f);
    player().RunFrames(c.stillFrames, 0.125f);
    engine::Time::SetTimeScale(1.0f);
    player().RunFrames(c.framesWithoutLoad - 1, 0.125f);
    EXPECT_EQ(engine::GameObject::Find("StartMarker"), nullptr);
    ASSERT_NE(engine::GameObject::Find("Splash"), nullptr);
    player().RunFrame(0.125f);
    EXPECT_NE(engine::GameObject::Find("StartMarker"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Splash"), nullptr);
  }
}

}  // namespace
