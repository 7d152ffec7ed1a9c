/*
 * Checks how stored debug lines end up on disk: DebugSaveFileManager picks one folder per run,
 * named from the start time, and writes numbered files into it. Lines reach it directly through
 * AddLog or by way of DebugHelper when m_showInWindow is on. A file is left behind once it has
 * grown past LOG_MAX_SIZE or Save has been called, and the next one takes the following number.
 * Both settings are static, so the fixture restores them around each test. The last tests cover a
 * folder that cannot be made, a line from another thread and a stopped player.
 */
#include "framework/core/DebugSaveFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "LocalTimeSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/DebugLogSaveFile.h"
#include "framework/core/DebugManager.h"
#include "support/PlayerFixture.h"

namespace GameCommon::DebugTools {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk, so exact comparisons hold. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DebugSaveFileManagerTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    DebugSaveFileManager::LOG_MAX_SIZE = 5120;
  }
  void TearDown() override {
    DebugHelper::m_showInWindow = false;
    DebugSaveFileManager::LOG_MAX_SIZE = 5120;
    PlayerFixture::TearDown();
  }
  static fs::path RunFolder(const DebugSaveFileManager& manager) {
    return DebugLogSaveFile::LogRoot() / manager.GetFoldPath();
  }
  // The expected name comes from the manager's own start time, so the tests need no fixed clock.
  static std::string BaseFolderName() {
    return DebugSaveFileManager::RunFolderName(DebugSaveFileManager::GetStartTime());
  }
};

// There is no year among the fields because the folder name carries none. The test passes 2026 for
// every case.
struct FolderNameCase {
  int month, day, hour, minute, second;
  const char* name;
};

class DebugSaveFileManagerFolderName : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(DebugSaveFileManagerFolderName, IsMonthDayHourMinuteSecondWithoutLeadingZeros) {
  const FolderNameCase& c = GetParam();
  EXPECT_EQ(DebugSaveFileManager::RunFolderName(test::LocalTime(2026, c.month, c.day, c.hour, c.minute, c.second)),
            c.name);
}

INSTANTIATE_TEST_SUITE_P(StartTimes, DebugSaveFileManagerFolderName,
                         ::testing::Values(FolderNameCase{3, 7, 9, 5, 30, "3-7-9-5-30"},
                                           FolderNameCase{12, 30, 23, 59, 59, "12-30-23-59-59"},
                                           FolderNameCase{1, 1, 0, 0, 0, "1-1-0-0-0"}));

// One log call has to do everything: store the line, create the manager with its scene object,
// make the run folder and open file zero. The file must hold the stored node's dated text and a
// line end, without the category prefix that the console shows.
TEST_F(DebugSaveFileManagerTest, TheFirstStoredLineMakesThePersistentManagerAndFileZero) {
  DebugHelper::m_showInWindow = true;
  DebugHelper::Log(DebugTypeEnum::OtherLog, "first");

  DebugSaveFileManager* manager = DebugSaveFileManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject()->name(), "GameCommon.DebugTools.DebugSaveFileManager");
  EXPECT_EQ(manager->GetFoldPath(), BaseFolderName());
  const auto stored = DebugManager::Instance().GetData(DebugTypeEnum::OtherLog)->Snapshot();
  EXPECT_EQ(ReadFile(RunFolder(*manager) / "Debug_log0.txt"), stored[0].ToString() + "\n");
  EXPECT_EQ(DebugLogSaveFile::LogRoot(), engine::Application::persistentDataPath() / "Log");
}

// The parameter is the number of run folders already on disk before the manager exists.
class DebugSaveFileManagerExistingFolders : public DebugSaveFileManagerTest,
                                            public ::testing::WithParamInterface<int> {};

TEST_P(DebugSaveFileManagerExistingFolders, AnExistingRunFolderIsKeptAndTheNextFreeNameUsed) {
  const std::string base = BaseFolderName();
  const int existing = GetParam();
  // The folders are made before the manager is first asked for, so that it finds them taken. With
  // 2 they are base and base_1, and the manager must then settle on base_2.
  for (int i = 0; i < existing; ++i)
    dataFolder().Write(fs::path("Persistent/Log") / (i == 0 ? base : base + "_" + std::to_string(i)) / "Debug_log0.txt",
                       "earlier run\n");

  DebugSaveFileManager* manager = DebugSaveFileManager::Instance();
  ASSERT_NE(manager, nullptr);
  // AddLog writes the text as given, with no date, so the file can be compared exactly.
  manager->AddLog("this run");

  EXPECT_EQ(manager->GetFoldPath(), existing == 0 ? base : base + "_" + std::to_string(existing));
  EXPECT_EQ(ReadFile(RunFolder(*manager) / "Debug_log0.txt"), "this run\n");
  if (existing > 0) {
    EXPECT_EQ(ReadFile(DebugLogSaveFile::LogRoot() / base / "Debug_log0.txt"), "earlier run\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, DebugSaveFileManagerExistingFolders, ::testing::Values(0, 1, 2));

TEST_F(DebugSaveFileManagerTest, AFileRollsOverOnlyOnceAWriteLeavesItLongerThanTheLimit) {
  DebugSaveFileManager* manager = DebugSaveFileManager::Instance();
  ASSERT_NE(manager, nullptr);
  const std::string kilobyteLine(1023, 'a');  // 1024 bytes with its line end

  // Five lines of 1024 bytes make 5120, exactly the limit. A file is left only when it is longer
  // than that, so this one is still current.
  for (int i = 0; i < 5; ++i) manager->AddLog(kilobyteLine);
  ASSERT_NE(manager->GetFile(), nullptr);
  EXPECT_EQ(manager->GetFile()->GetSize(), 5120);
  EXPECT_EQ(manager->GetFile()->GetPath().filename(), "Debug_log0.txt");

  // The two bytes of "b" and its line end still go into file zero, bringing it to 5122. Only then
  // does the manager move on, and it does so at once, before another line arrives.
  manager->AddLog("b");
  EXPECT_EQ(manager->GetFile()->GetPath().filename(), "Debug_log1.txt");
  // The index is already that of the file to open next, one ahead of the current Debug_log1.txt.
  EXPECT_EQ(manager->GetIndex(), 2);
  manager->AddLog("c");

  EXPECT_EQ(fs::file_size(RunFolder(*manager) / "Debug_log0.txt"), 5122u);
  EXPECT_EQ(ReadFile(RunFolder(*manager) / "Debug_log1.txt"), "c\n");
}

TEST_F(DebugSaveFileManagerTest, ALineAfterSaveOpensTheNextFile) {
  DebugSaveFileManager* manager = DebugSaveFileManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->AddLog("before");
  manager->Save();
  // No file is open after Save, so callers of GetFile must expect null here. The following line
  // starts Debug_log1.txt instead of being added to the saved file.
  EXPECT_EQ(manager->GetFile(), nullptr);
  manager->AddLog("after");

  EXPECT_EQ(ReadFile(RunFolder(*manager) / "Debug_log0.txt"), "before\n");
  EXPECT_EQ(ReadFile(RunFolder(*manager) / "Debug_log1.txt"), "after\n");
}

TEST_F(DebugSaveFileManagerTest, AnUnwritableLogFolderIsReportedOnceAndLoggingGoesOn) {
  // A plain file where the log root should be: neither the run folder nor its files can be made.
  dataFolder().Write("Persistent/Log", "not a folder");
  DebugHelper::m_showInWindow = true;

  for (int i = 0; i < 3; ++i)
    EXPECT_NO_THROW(DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "lost " + std::to_string(i)));

  // Three lines fail to reach the disk but the manager complains once, so a lasting fault does not
  // flood the console. The lines themselves still appear there and in the store.
  EXPECT_EQ(ErrorCount("DebugSaveFileManager:"), 1u);
  EXPECT_EQ(ErrorCount("NetWorkLog log :   lost"), 3u);
  EXPECT_EQ(DebugManager::Instance().GetData(DebugTypeEnum::NetWorkLog)->Count(), 3u);
}

TEST_F(DebugSaveFileManagerTest, AWorkerLineReachesTheFileThroughTheMainThreadAtTheNextFrame) {
  DebugHelper::m_showInWindow = true;
  std::thread worker([] { DebugHelper::Log(DebugTypeEnum::NetWorkLog, "from the socket worker"); });
  // Joining first makes sure the line has been logged before anything is checked, so the missing
  // scene object is not just a matter of timing.
  worker.join();

  // No scene object was made off the main thread.
  EXPECT_EQ(engine::GameObject::Find("GameCommon.DebugTools.DebugSaveFileManager"), nullptr);
  EXPECT_EQ(DebugManager::Instance().GetData(DebugTypeEnum::NetWorkLog)->Count(), 1u);

  // The line is stored at once on the worker, but creating the manager and writing the file wait
  // for this frame on the main thread.
  player().RunFrame(0.02f);
  DebugSaveFileManager* manager = DebugSaveFileManager::Instance();
  ASSERT_NE(manager, nullptr);
  const std::string saved = ReadFile(RunFolder(*manager) / "Debug_log0.txt");
  // The two leading spaces separate the date from the text. Only the tail is searched, as the date
  // depends on the day of the run.
  EXPECT_NE(saved.find("  from the socket worker\n"), std::string::npos);
}

TEST_F(DebugSaveFileManagerTest, WithoutAPlayerLinesAreStillStored) {
  // With no player there is nowhere to create the manager's scene object, so only the store can
  // take the lines. The check at the end allows one complaint about this at most, even though two
  // lines are logged.
  StopPlayer();
  DebugHelper::m_showInWindow = true;
  EXPECT_NO_THROW(DebugHelper::Log(DebugTypeEnum::OtherLog, "no engine"));
  EXPECT_NO_THROW(DebugHelper::Log(DebugTypeEnum::OtherLog, "still none"));
  EXPECT_EQ(DebugManager::Instance().GetData(DebugTypeEnum::OtherLog)->Count(), 2u);
  EXPECT_LE(ErrorCount("no Player is running"), 1u);
}

}  // namespace
}  // namespace GameCommon::DebugTools
