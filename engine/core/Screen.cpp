#include "engine/core/Screen.h"

#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct State {
  int width = 1280;
  int height = 720;
  float dpi = 320.0f;
  bool fullScreen = true;
  int sleepTimeout = SleepTimeout::SystemSetting;
};

State& Current() {
  static State state;
  return state;
}

bool IsValidSleepTimeout(int timeout) {
  return timeout > 0 || timeout == SleepTimeout::NeverSleep || timeout == SleepTimeout::SystemSetting;
}

}  // namespace

void Screen::Configure(const Settings& settings) {
  State& state = Current();
  state = State{};
  SetResolution(settings.GetInt("screen.width", state.width), settings.GetInt("screen.height", state.height),
                settings.GetBool("screen.fullScreen", state.fullScreen));

  float dpi = settings.GetFloat("screen.dpi", state.dpi);
  if (dpi > 0.0f) {
    state.dpi = dpi;
  } else {
    Debug::LogError("Screen: screen.dpi " + std::to_string(dpi) + " is not positive; keeping " +
                    std::to_string(state.dpi));
  }
  SetSleepTimeout(settings.GetInt("screen.sleepTimeout", state.sleepTimeout));
}

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
float Screen::dpi() { return Current().dpi; }
bool Screen::fullScreen() { return Current().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { Current().fullScreen = fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen: resolution " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not positive; keeping " + std::to_string(Current().width) + "x" +
                    std::to_string(Current().height));
    return;
  }
  Current().width = width;
  Current().height = height;
  Current().fullScreen = fullScreen;
}

int Screen::sleepTimeout() { return Current().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) {
  if (!IsValidSleepTimeout(timeout)) {
    Debug::LogError("Screen: sleep timeout " + std::to_string(timeout) +
                    " is neither a number of seconds nor NeverSleep/SystemSetting; keeping " +
                    std::to_string(Current().sleepTimeout));
    return;
  }
  Current().sleepTimeout = timeout;
}

}  // namespace engine
