/*
 * Checks the path of a debug line from the static DebugHelper calls to its three destinations: the
 * engine console, the per-category store in DebugManager, and the log files of
 * DebugSaveFileManager. The console gets the text behind a category prefix, while the store and
 * the files are fed only when m_showInWindow is on and get the text behind a date. The switches
 * are static and shared by all tests, so the fixture resets them on both sides of each one. Lines
 * logged on worker threads need a later main-thread step, such as a frame, before they are sure to
 * be in the files.
 */
#include "framework/core/DebugHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LocalTimeSupport.h"
#include "engine/core/Debug.h"
#include "framework/core/DebugLogSaveFile.h"
#include "framework/core/DebugManager.h"
#include "framework/core/DebugSaveFileManager.h"
#include "support/PlayerFixture.h"

namespace GameCommon::DebugTools {
namespace {

using engine::LogType;

// Every test starts with the switches as the scripts find them and an empty store.
class DebugHelperTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    ResetSwitches();
  }
  void TearDown() override {
    ResetSwitches();
    PlayerFixture::TearDown();
  }
  // All three levels are on and the store is off. A test that looks at stored lines or files must
  // turn m_showInWindow on itself.
  static void ResetSwitches() {
    DebugHelper::m_debug = true;
    DebugHelper::m_debugWarn = true;
    DebugHelper::m_debugError = true;
    DebugHelper::m_showInWindow = false;
  }
  // A category that has never received a line has no DebugData at all, so null counts as zero
  // lines.
  static size_t Stored(DebugTypeEnum type) {
    DebugData* data = DebugManager::Instance().GetData(type);
    return data ? data->Count() : 0;
  }
};

// turnedOff points at the static switch itself, so the test can clear it without knowing which one
// it is. The three flags say which levels must still come through.
struct SwitchCase {
  const char* name;
  std::atomic<bool>* turnedOff;
  bool info, warning, error;
};

class DebugHelperSwitches : public DebugHelperTest, public ::testing::WithParamInterface<SwitchCase> {};

// The store is turned on so that one run checks both destinations. With m_debug off, the console
// has no info line but one warning and one error, and the store holds 2 lines.
TEST_P(DebugHelperSwitches, AnOffSwitchSilencesOnlyItsLevelInConsoleAndStore) {
  const SwitchCase& c = GetParam();
  DebugHelper::m_showInWindow = true;
  *c.turnedOff = false;

  DebugHelper::Log(DebugTypeEnum::OtherLog, "i");
  DebugHelper::LogWarning(DebugTypeEnum::OtherLog, "w");
  DebugHelper::LogError(DebugTypeEnum::OtherLog, "e");

  EXPECT_EQ(log().Count(LogType::Info, "OtherLog log :   i"), c.info ? 1u : 0u);
  EXPECT_EQ(log().Count(LogType::Warning, "OtherLog log :   w"), c.warning ? 1u : 0u);
  EXPECT_EQ(log().Count(LogType::Error, "OtherLog log :   e"), c.error ? 1u : 0u);
  // The braces make the sum a size_t from its first term: false, true, true gives 0 + 1 + 1 = 2.
  EXPECT_EQ(Stored(DebugTypeEnum::OtherLog), size_t{c.info} + c.warning + c.error);
}

INSTANTIATE_TEST_SUITE_P(Levels, DebugHelperSwitches,
                         ::testing::Values(SwitchCase{"debug", &DebugHelper::m_debug, false, true, true},
                                           SwitchCase{"debugWarn", &DebugHelper::m_debugWarn, true, false, true},
                                           SwitchCase{"debugError", &DebugHelper::m_debugError, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PrefixCase {
  DebugTypeEnum type;
  const char* line;
};

class DebugHelperPrefix : public DebugHelperTest, public ::testing::WithParamInterface<PrefixCase> {};

// Exactly one line is required, so the prefix must be part of the message and nothing else may
// have been logged since the player started.
TEST_P(DebugHelperPrefix, TheLineIsTheCategoryNameThenTheFixedSeparatorThenTheText) {
  DebugHelper::LogWarning(GetParam().type, "text");
  const auto lines = log().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, LogType::Warning);
  EXPECT_EQ(lines[0].text, GetParam().line);
}

// The values 18 and -3 match no named category, so the prefix falls back to the plain number. The
// names are compared letter for letter, so respelling an enumerator changes the log text and
// breaks a case here.
INSTANTIATE_TEST_SUITE_P(Categories, DebugHelperPrefix,
                         ::testing::Values(PrefixCase{DebugTypeEnum::Start, "Start log :   text"},
                                           PrefixCase{DebugTypeEnum::ResourseLog, "ResourseLog log :   text"},
                                           PrefixCase{DebugTypeEnum::NetWorkLog, "NetWorkLog log :   text"},
                                           PrefixCase{DebugTypeEnum::IOS, "IOS log :   text"},
                                           PrefixCase{DebugTypeEnum::End, "End log :   text"},
                                           PrefixCase{static_cast<DebugTypeEnum>(18), "18 log :   text"},
                                           PrefixCase{static_cast<DebugTypeEnum>(-3), "-3 log :   text"}));

// A null result is stricter than a count of zero: an empty text must be dropped before the
// category's entry is even made.
TEST_F(DebugHelperTest, AnEmptyTextIsNeitherWrittenNorStored) {
  DebugHelper::m_showInWindow = true;
  DebugHelper::Log(DebugTypeEnum::MsgLog, "");
  DebugHelper::LogWarning(DebugTypeEnum::MsgLog, "");
  DebugHelper::LogError(DebugTypeEnum::MsgLog, "");
  EXPECT_TRUE(log().Lines().empty());
  EXPECT_EQ(DebugManager::Instance().GetData(DebugTypeEnum::MsgLog), nullptr);
}

// The store is off from SetUp, so this also shows that the log folder is made on demand and not at
// start-up. The console line is still written, as it depends only on its level's switch.
TEST_F(DebugHelperTest, WithTheStoreOffNothingIsKeptAndNoLogFolderIsMade) {
  DebugHelper::LogError(DebugTypeEnum::RunningLog, "failure");
  EXPECT_EQ(DebugManager::Instance().GetData(DebugTypeEnum::RunningLog), nullptr);
  EXPECT_FALSE(std::filesystem::exists(DebugLogSaveFile::LogRoot()));
  EXPECT_EQ(log().Count(LogType::Error, "RunningLog log :   failure"), 1u);
}

// The limit applies to each category separately. The 121st path line pushes out the first, leaving
// 2 to 121, which is 120 lines, while the three message lines stay untouched.
TEST_F(DebugHelperTest, TheStoreKeepsTheLatest120LinesPerCategory) {
  DebugHelper::m_showInWindow = true;
  for (int i = 1; i <= 121; ++i) DebugHelper::Log(DebugTypeEnum::PathLog, "path " + std::to_string(i));
  for (int i = 1; i <= 3; ++i) DebugHelper::Log(DebugTypeEnum::MsgLog, "msg " + std::to_string(i));

  const auto paths = DebugManager::Instance().GetData(DebugTypeEnum::PathLog)->Snapshot();
  ASSERT_EQ(paths.size(), DebugData::MAX_LENGTH);
  EXPECT_EQ(paths.front().GetData(), "path 2");
  EXPECT_EQ(paths.back().GetData(), "path 121");
  const auto messages = DebugManager::Instance().GetData(DebugTypeEnum::MsgLog)->Snapshot();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages.front().GetData(), "msg 1");
}

// A time of day and the console prefix would both bring a colon into the text, so finding none
// rules out both. This works only while the logged text has no colon of its own.
TEST_F(DebugHelperTest, AStoredLineCarriesTheDateButNeitherTimeOfDayNorPrefix) {
  DebugHelper::m_showInWindow = true;
  DebugHelper::Log(DebugTypeEnum::UI, "window opened");

  const auto lines = DebugManager::Instance().GetData(DebugTypeEnum::UI)->Snapshot();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].GetData(), "window opened");
  EXPECT_EQ(lines[0].ToString(), DebugNodeData::LongDate(lines[0].GetTime()) + "  window opened");
  EXPECT_EQ(lines[0].ToString().find(':'), std::string::npos);
}

struct LongDateCase {
  int year, month, day;
  const char* text;
};

// These cases need no player, since the date text is a pure function of the time passed in.
class DebugNodeDataLongDate : public ::testing::TestWithParam<LongDateCase> {};

TEST_P(DebugNodeDataLongDate, IsTheEnglishLongFormOfTheLocalDate) {
  const LongDateCase& c = GetParam();
  // Late in the day, so a time of day would show if it leaked into the text.
  const auto time = test::LocalTime(c.year, c.month, c.day, 23, 59, 58);
  EXPECT_EQ(DebugNodeData::LongDate(time), c.text);
  EXPECT_EQ(DebugNodeData("x", time).ToString(), std::string(c.text) + "  x");
}

// The dates cover a day without a leading zero, the first day of a year and a leap day.
INSTANTIATE_TEST_SUITE_P(Dates, DebugNodeDataLongDate,
                         ::testing::Values(LongDateCase{2026, 12, 30, "Wednesday, 30 December 2026"},
                                           LongDateCase{2026, 3, 7, "Saturday, 7 March 2026"},
                                           LongDateCase{2027, 1, 1, "Friday, 1 January 2027"},
                                           LongDateCase{2024, 2, 29, "Thursday, 29 February 2024"}));

// Counts the lines of every file of the run folder.
size_t SavedLineCount(const std::filesystem::path& folder) {
  size_t count = 0;
  // Files come in no particular order, which does not matter for a total. Subfolders are not
  // entered, so the folder passed in must hold the log files directly.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) ++count;
  }
  return count;
}

TEST_F(DebugHelperTest, WorkersLoggingWithTheStoreOnLoseNoLine) {
  constexpr int kWorkers = 4;
  // Two of the four workers share each category, so each one receives 2 * 150 = 300 lines. That is
  // well past the store's limit of 120 and makes lines drop out while others are being added.
  constexpr int kLinesEach = 150;
  const DebugTypeEnum categories[] = {DebugTypeEnum::NetWorkLog, DebugTypeEnum::ResourseLog};
  DebugHelper::m_showInWindow = true;

  // The main thread cannot join the workers itself, because it has to keep reading and logging
  // while they run. A separate thread joins them and then raises this flag.
  std::atomic<bool> done{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([w, &categories] {
      for (int i = 0; i < kLinesEach; ++i) {
        const std::string text = "worker " + std::to_string(w) + " line " + std::to_string(i);
        // Every third line is an error, 50 of each worker's 150, so both levels are used at the
        // same time and the console check has to add up two counts.
        if (i % 3 == 0)
          DebugHelper::LogError(categories[w % 2], text);
        else
          DebugHelper::Log(categories[w % 2], text);
      }
    });
  // The window reads while the workers write; the main thread also logs and so writes files meanwhile.
  std::thread stopper([&] {
    for (auto& worker : workers) worker.join();
    done = true;
  });
  int mainLines = 0;
  while (!done) {
    for (DebugTypeEnum type : categories) {
      // Until a worker's first line arrives the category has no data, so null is expected early in
      // the loop.
      if (DebugData* data = DebugManager::Instance().GetData(type)) {
        EXPECT_LE(data->Snapshot().size(), 120u);
      }
    }
    // The main thread logs to a third category, so its lines never disturb the counts of the two
    // under test.
    DebugHelper::Log(DebugTypeEnum::OtherLog, "main " + std::to_string(mainLines++));
  }
  stopper.join();
  // The frame comes after every worker has finished, so it can pass on the worker lines still
  // waiting for the main thread. Without it, the last of them could be missing from the files.
  player().RunFrame(0.02f);

  // This is 600 worker lines plus however many the main loop managed, which differs from run to
  // run.
  const size_t total = kWorkers * kLinesEach + mainLines;
  EXPECT_EQ(log().Count(LogType::Info, " log :   ") + log().Count(LogType::Error, " log :   "), total);
  for (DebugTypeEnum type : categories) EXPECT_EQ(Stored(type), 120u);
  auto* manager = DebugSaveFileManager::Instance();
  ASSERT_NE(manager, nullptr);
  // The files have no limit of 120 lines per category, so they must hold every line, including
  // those the store has already dropped.
  EXPECT_EQ(SavedLineCount(DebugLogSaveFile::LogRoot() / manager->GetFoldPath()), total);
}

}  // namespace
}  // namespace GameCommon::DebugTools
