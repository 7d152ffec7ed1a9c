/*
 * Builds a temporary data folder, a log capture and a Player for each test, and takes them down so
 * that nothing ends before what uses it. SetUp makes the folder first, because RestartPlayer hands
 * its path to the Player. TearDown ends the Player, runs the installed process reset, then drops
 * the capture and the folders. RunUntil drives the Player frame by frame, so it needs one that is
 * running.
 */
#include "support/PlayerFixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace test {
namespace {

// Shared by all fixtures in the process; while null, TearDown skips the reset.
void (*g_processReset)() = nullptr;

}  // namespace

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("TempFolder: cannot create a folder from " + pattern);
  m_path = buffer.data();
}

TempFolder::TempFolder(const std::filesystem::path& parent, std::string_view name) : m_path(parent / name) {
  // False means the folder was there already; a missing parent makes create_directory itself
  // throw.
  if (!std::filesystem::create_directory(m_path))
    throw std::runtime_error("TempFolder: " + m_path.string() + " exists already");
}

TempFolder::~TempFolder() {
  // With an error_code a failed removal is not thrown, which from a destructor would end the
  // process.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& relative, std::string_view contents) const {
  const auto full = m_path / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("TempFolder: cannot write " + full.string());
  return full;
}

void PlayerFixture::SetUp() {
  if (NestsDataFolder()) {
    m_outer = std::make_unique<TempFolder>("client-test-outer");
    m_folder = std::make_unique<TempFolder>(m_outer->path(), "data");
  } else {
    m_folder = std::make_unique<TempFolder>();
  }
  m_log = std::make_unique<engine::LogCapture>();
  RestartPlayer(PlayerSettings());
}

void PlayerFixture::SetProcessReset(void (*reset)()) { g_processReset = reset; }

void PlayerFixture::TearDown() {
  // The Player first: its objects' OnDestroy may still log, and may still read the data folder. The
  // process reset comes next, while its lines still reach the capture.
  m_player.reset();
  if (g_processReset) g_processReset();
  m_log.reset();
  m_folder.reset();
  m_outer.reset();
}

void PlayerFixture::RestartPlayer(nlohmann::json settings) {
  m_player.reset();
  engine::PlayerOptions options;
  options.dataPath = m_folder->path();
  options.settings = std::move(settings);
  m_player = std::make_unique<engine::Player>(std::move(options));
}

bool PlayerFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    m_player->RunFrame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Catches a condition that the last frame fulfilled; the loop tests before each frame.
  return done();
}

}  // namespace test
