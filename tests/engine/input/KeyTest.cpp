// [Input] keys: a press between frames reads as down for the one frame after it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Notes, every Update, whether F9 reads as down.
class KeyWatcher final : public engine::Behaviour {
  ENGINE_COMPONENT(KeyWatcher)

 public:
  std::vector<bool> downs;

 protected:
  void Update() override { downs.push_back(Input::GetKeyDown(KeyCode::F9)); }
};

class KeyTest : public test::PlayerFixture {};

TEST_F(KeyTest, APressReadsAsDownInTheOneFrameAfterIt) {
  auto* watcher = engine::GameObject::Create("Keys")->AddComponent<KeyWatcher>();
  player().RunFrame(0.02f);
  Input::PressKey(KeyCode::F9);
  Input::PressKey(KeyCode::F9);
  player().RunFrames(2, 0.02f);
  Input::PressKey(KeyCode::F1);
  player().RunFrame(0.02f);
  Input::PressKey(KeyCode::F9);
  player().RunFrame(0.02f);
  EXPECT_EQ(watcher->downs, (std::vector<bool>{false, true, false, false, true}));
}

TEST_F(KeyTest, KeysAreForgottenWithThePlayer) {
  Input::PressKey(KeyCode::F9);
  RestartPlayer();
  player().RunFrame(0.02f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F9));
}

}  // namespace
