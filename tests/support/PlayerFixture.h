// Test fixtures for code that needs a running engine: a temporary data folder, a console-log capture
// and a Player on the virtual clock. Every test gets fresh ones and leaves nothing behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace test {

// A new, empty folder under the system's temporary directory, removed with its contents on destruction.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "client-test");
  // A new folder `name` inside `parent`, which exists; throws when `name` is there already.
  TempFolder(const std::filesystem::path& parent, std::string_view name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // Writes `contents` to `relative` under the folder, making the folders on the way; returns the full path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view contents) const;

 private:
  std::filesystem::path m_path;
};

// The data folder exists before the Player starts, so a derived fixture (or a test calling
// RestartPlayer) can put a settings.json or content in it first.
class PlayerFixture : public ::testing::Test {
 public:
  // Run by every tear-down once the Player has ended, for what a test leaves in the process beyond it.
  // The framework's tests install their reset of the framework's singletons (ResetProcessSingletons);
  // the engine's tests run on the engine alone and install none.
  static void SetProcessReset(void (*reset)());

 protected:
  void SetUp() override;
  void TearDown() override;

  // Overrides merged over the data folder's settings.json when the Player starts.
  virtual nlohmann::json PlayerSettings() const { return nlohmann::json::object(); }
  // True: the data folder is "data" inside a temporary folder of the test's own (outerPath), so that a
  // test can see everything that happens beside the data folder, and nothing else shares that folder.
  virtual bool NestsDataFolder() const { return false; }

  engine::Player& player() { return *m_player; }
  const std::filesystem::path& dataPath() const { return m_folder->path(); }
  // The folder that holds the data folder; the test's own only when NestsDataFolder().
  std::filesystem::path outerPath() const { return m_folder->path().parent_path(); }
  const TempFolder& dataFolder() const { return *m_folder; }
  engine::LogCapture& log() { return *m_log; }
  size_t ErrorCount(std::string_view fragment) const { return m_log->Count(engine::LogType::Error, fragment); }

  // Ends the running Player (its objects are destroyed) and starts another on the same data folder.
  void RestartPlayer(nlohmann::json settings = nlohmann::json::object());
  // Ends the Player without starting another (to test what its end does).
  void StopPlayer() { m_player.reset(); }

  // Runs frames until `done` holds, at most `maxFrames`; work on the engine's thread pool (bundle opens,
  // loads) needs real time as well, so each frame also waits a millisecond. Answers `done()` at the end.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000);

 private:
  std::unique_ptr<TempFolder> m_outer;
  std::unique_ptr<TempFolder> m_folder;
  std::unique_ptr<engine::LogCapture> m_log;
  std::unique_ptr<engine::Player> m_player;
};

}  // namespace test
