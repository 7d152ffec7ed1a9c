/*
 * Holds the process's one clipboard text in a State built on first use, whose lock covers both the
 * move in and the copy out.
 */
#include "engine/device/Clipboard.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct State {
  std::mutex lock;
  std::string text;
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

void Clipboard::SetText(std::string text) {
  State& state = Shared();
  std::lock_guard guard(state.lock);
  state.text = std::move(text);
}

std::string Clipboard::GetText() {
  State& state = Shared();
  std::lock_guard guard(state.lock);
  return state.text;
}

}  // namespace engine
