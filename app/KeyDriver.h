// Presses the --key keys in their frames: a press posted in a frame's LateUpdate reads as down in the
// next frame, so each is posted one frame ahead (before the first frame for frame 1). It lives on a
// persistent object, across scene loads. Main thread only.
#pragma once

#include <vector>

#include "app/Options.h"
#include "engine/core/Behaviour.h"

namespace client {

class KeyDriver final : public engine::Behaviour {
  ENGINE_COMPONENT(KeyDriver)

 public:
  // Makes the driver when there are presses; call before the first frame.
  static void Install(const std::vector<KeyPress>& presses);

 protected:
  void LateUpdate() override;

 private:
  std::vector<KeyPress> m_presses;
};

}  // namespace client
