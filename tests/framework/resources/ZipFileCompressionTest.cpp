#include "framework/resources/ZipFileCompression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/ActionList.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/CompressionHelper.h"
#include "framework/resources/UpdateTestSupport.h"
#include "framework/resources/ZipFileCompressionSteps.h"
#include "support/PlayerFixture.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/ZipWriter.h"

namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::Tree;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class ZipFileCompressionTest : public test::PlayerFixture {
 protected:
  // Writes an archive built by the packer's zip writer and returns its path.
  std::string Archive(const bundlepack::ZipWriter& writer, const std::string& name = "patch.zip") {
    const fs::path path = m_work.path() / name;
    bundlepack::WriteFileAtomically(path, writer.Finish());
    return path.string();
  }
  fs::path Target() const { return m_work.path() / "target"; }

  test::TempFolder m_work{"zip-test"};
};

// Every entry that could land outside the target is skipped and named in the log; its safe sibling is
// still extracted and nothing appears outside the target.
TEST_F(ZipFileCompressionTest, EntriesThatCouldLeaveTheTargetAreSkippedAndLogged) {
  const std::vector<std::string> unsafe = {"../escape.txt", "/abs.txt",       "a\\b.txt",
                                           "C:drive.txt",   "a/../../up.txt", ".unzip-staging/x"};
  bundlepack::ZipWriter writer;
  for (const std::string& name : unsafe) writer.Add(name, Bytes("bad"));
  writer.AddSymlink("link", "/etc/passwd");
  writer.Add("safe/ok.txt", Bytes("good"));
  const std::string archive = Archive(writer);
  ZipFileCompression zip;
  zip.DeCompressSync(archive, Target().string(), true, {});
  EXPECT_EQ(Tree(m_work.path()),
            (std::map<std::string, std::string>{{"patch.zip", ReadText(archive)}, {"target/safe/ok.txt", "good"}}));
  EXPECT_FALSE(fs::exists(m_work.path().parent_path() / "escape.txt"));
  for (const std::string& name : unsafe) EXPECT_EQ(ErrorCount("skipped the entry \"" + name + "\""), 1u) << name;
  EXPECT_EQ(ErrorCount("skipped the entry \"link\""), 1u);
  EXPECT_EQ(ErrorCount("解压成功"), 1u);
}

// Three folder entries and seven files: progress steps by a tenth per entry, only the files are listed,
// and with overwrite off an existing file stays as it was while still being listed and counted.
TEST_F(ZipFileCompressionTest, ProgressCountsEveryEntryAndOverwriteOffKeepsExistingFiles) {
  bundlepack::ZipWriter writer;
  std::vector<std::string> files;
  for (int i = 0; i < 10; ++i) {
    if (i == 0 || i == 3 || i == 6) {
      writer.Add("dir" + std::to_string(i) + "/", {});
    } else {
      files.push_back("f" + std::to_string(i) + ".txt");
      writer.Add(files.back(), Bytes("new " + std::to_string(i)));
    }
  }
  ASSERT_EQ(files.size(), 7u);
  const std::string archive = Archive(writer);
  fs::create_directories(Target());
  std::ofstream(Target() / "f1.txt") << "kept";

  auto zip = std::make_shared<ZipFileCompression>();
  std::vector<float> seen;
  auto task = zip->DeCompress(archive, Target().string(), false, [&](float value) { seen.push_back(value); });
  while (!task->IsDone()) {
    player().RunFrame(0.02f);
    ActionList::Instance().Update();
  }
  ActionList::Instance().Update();
  ASSERT_FALSE(task->Failed()) << task->Error();
  EXPECT_FLOAT_EQ(zip->GetDecompressProgress(), 1.0f);
  EXPECT_EQ(zip->fileNameList(), files);
  EXPECT_EQ(ReadText(Target() / "f1.txt"), "kept");
  EXPECT_EQ(ReadText(Target() / "f2.txt"), "new 2");
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
  for (float value : seen) EXPECT_FLOAT_EQ(value * 10.0f, std::round(value * 10.0f));

  EXPECT_FALSE(zip->Contains({"f1.txt", "missing"}));
  EXPECT_FALSE(zip->Contains({"f1.txt", "f1.txt"}));
  EXPECT_TRUE(zip->Contains({"f1.txt", "f2.txt", "missing"}));
}

// The main thread reads progress and the name list while a pool task extracts: progress never goes
// back and the list is empty or whole. A second extraction asked of the busy extractor waits until the
// first has ended, touching nothing before, and then runs on its own.
TEST_F(ZipFileCompressionTest, ReadsDuringAnExtractionAndASecondExtractionWaitsItsTurn) {
  bundlepack::ZipWriter first;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back("f" + std::to_string(i) + ".bin");
    first.Add(names.back(), Bytes(std::string(4096, static_cast<char>('a' + i % 26))));
  }
  bundlepack::ZipWriter second;
  second.Add("second.txt", Bytes("second"));
  const std::string firstArchive = Archive(first, "first.zip");
  const std::string secondArchive = Archive(second, "second.zip");
  const fs::path secondTarget = m_work.path() / "second";

  // The first extraction to have staged everything is held there until the test lets it go on.
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
  UpdateSteps::observer = [&](std::string_view step) {
    if (step != UpdateSteps::kStaged) return;
    std::unique_lock guard(lock);
    if (held) return;
    held = true;
    changed.wait(guard, [&] { return released; });
  };
  auto isHeld = [&] {
    std::lock_guard guard(lock);
    return held;
  };
  auto release = [&] {
    {
      std::lock_guard guard(lock);
      released = true;
    }
    changed.notify_all();
  };

  auto zip = std::make_shared<ZipFileCompression>();
  float last = 0.0f;
  auto read = [&] {
    const float now = zip->progress();
    EXPECT_GE(now, last);
    EXPECT_LE(now, 1.0f);
    last = now;
    const std::vector<std::string> listed = zip->fileNameList();
    EXPECT_TRUE(listed.empty() || listed == names) << listed.size() << " names";
  };
  auto task = zip->DeCompress(firstArchive, Target().string(), true, {});
  while (!isHeld() && !task->IsDone()) {
    for (int i = 0; i < 50; ++i) read();
    player().RunFrame(0.02f);
  }
  EXPECT_TRUE(isHeld()) << "the extraction ended without staging";
  if (!isHeld()) release();
  read();
  EXPECT_EQ(zip->fileNameList(), names);

  auto next = zip->DeCompress(secondArchive, secondTarget.string(), true, {});
  RunUntil([] { return false; }, 20);
  EXPECT_FALSE(task->IsDone());
  EXPECT_FALSE(next->IsDone());
  EXPECT_FALSE(fs::exists(secondTarget));
  EXPECT_EQ(zip->fileNameList(), names) << "the second extraction has begun";
  release();
  EXPECT_TRUE(RunUntil([&] { return task->IsDone() && next->IsDone(); }));
  UpdateSteps::observer = {};
  ASSERT_FALSE(task->Failed()) << task->Error();
  ASSERT_FALSE(next->Failed()) << next->Error();
  EXPECT_EQ(Tree(Target()).size(), names.size());
  EXPECT_EQ(ReadText(Target() / "f299.bin"), std::string(4096, static_cast<char>('a' + 299 % 26)));
  EXPECT_EQ(Tree(secondTarget), (std::map<std::string, std::string>{{"second.txt", "second"}}));
  EXPECT_EQ(zip->fileNameList(), std::vector<std::string>{"second.txt"});
  EXPECT_FLOAT_EQ(zip->progress(), 1.0f);
  EXPECT_EQ(ErrorCount("解压成功"), 2u);
}

TEST_F(ZipFileCompressionTest, EmptyArchiveKeepsTheProgressAndSucceeds) {
  ZipFileCompression zip;
  bundlepack::ZipWriter one;
  one.Add("a.txt", Bytes("a"));
  zip.DeCompressSync(Archive(one, "one.zip"), Target().string(), true, {});
  ASSERT_FLOAT_EQ(zip.progress(), 1.0f);
  log().Clear();
  // The packer's writer makes no archive without entries; the extractor's own packing does.
  const fs::path emptyFolder = m_work.path() / "nothing";
  fs::create_directories(emptyFolder);
  const std::string empty = (m_work.path() / "empty.zip").string();
  zip.Compress(emptyFolder.string(), empty);
  zip.DeCompressSync(empty, Target().string(), true, {});
  EXPECT_FLOAT_EQ(zip.progress(), 1.0f);
  EXPECT_TRUE(zip.fileNameList().empty());
  EXPECT_EQ(ErrorCount("解压成功"), 1u);
}

// A file is replaced by a new file renamed over it: a reader holding the old one keeps reading it.
TEST_F(ZipFileCompressionTest, ExistingFilesAreReplacedNotRewritten) {
  fs::create_directories(Target());
  std::ofstream(Target() / "bundle") << "old contents";
  std::ifstream open(Target() / "bundle", std::ios::binary);
  bundlepack::ZipWriter writer;
  writer.Add("bundle", Bytes("new"));
  ZipFileCompression().DeCompressSync(Archive(writer), Target().string(), true, {});
  std::string held((std::istreambuf_iterator<char>(open)), std::istreambuf_iterator<char>());
  EXPECT_EQ(held, "old contents");
  EXPECT_EQ(ReadText(Target() / "bundle"), "new");
  EXPECT_FALSE(fs::exists(Target() / ZipFileCompression::kStagingFolder));
}

// Damage, a missing archive and entries over the limits all fail before anything is replaced.
TEST_F(ZipFileCompressionTest, FailuresReplaceNothing) {
  bundlepack::ZipWriter writer;
  writer.Add("a.txt", Bytes(std::string(5000, 'a')));
  writer.Add("b.txt", Bytes(std::string(5000, 'b')));
  const std::string good = Archive(writer);
  // Flip a byte inside a's stored data: libzip's CRC check catches it at the end of the entry.
  bundlepack::ZipWriter stored;
  stored.Add("a.txt", Bytes(std::string(64, 'a')), false);
  std::vector<std::uint8_t> damagedBytes = stored.Finish();
  damagedBytes[30 + 5 + 10] ^= 0xff;
  const fs::path damaged = m_work.path() / "damaged.zip";
  bundlepack::WriteFileAtomically(damaged, damagedBytes);
  // The file a.txt and an entry that needs a folder of that name: both cannot be put in place.
  bundlepack::ZipWriter folderClash;
  folderClash.Add("a.txt", Bytes("new"));
  folderClash.Add("a.txt/inner.txt", Bytes("inner"));
  const std::string clash = Archive(folderClash, "clash.zip");

  struct Case {
    const char* name;
    std::string archive;
    ExtractionLimits limits;
    const char* error;
  };
  ExtractionLimits entryCap;
  entryCap.maxEntrySize = 4999;
  ExtractionLimits archiveCap;
  archiveCap.maxArchiveSize = 9999;
  ExtractionLimits entryCount;
  entryCount.maxEntries = 1;
  // Flip a byte inside a deflated stream: the inflater or the CRC check catches it.
  bundlepack::ZipWriter deflated;
  std::string varied;
  for (int i = 0; i < 5000; ++i) varied += static_cast<char>('a' + (i * 7) % 26);
  deflated.Add("a.txt", Bytes(varied));
  std::vector<std::uint8_t> damagedDeflateBytes = deflated.Finish();
  damagedDeflateBytes[30 + 5 + 20] ^= 0xff;
  const fs::path damagedDeflate = m_work.path() / "damaged-deflate.zip";
  bundlepack::WriteFileAtomically(damagedDeflate, damagedDeflateBytes);
  const std::vector<Case> cases = {{"damaged", damaged.string(), {}, "CRC"},
                                   {"damaged deflate data", damagedDeflate.string(), {}, "cannot read the entry a.txt"},
                                   {"missing", (m_work.path() / "none.zip").string(), {}, "cannot open"},
                                   {"entry size", good, entryCap, "limit"},
                                   {"archive size", good, archiveCap, "limit"},
                                   {"entry count", good, entryCount, "limit"},
                                   // Refused before the first rename, not at the one that fails.
                                   {"a file where a folder must be", clash, {}, "inside it"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Target());
    fs::create_directories(Target());
    std::ofstream(Target() / "a.txt") << "installed";
    ZipFileCompression zip;
    zip.limits = c.limits;
    try {
      zip.DeCompressSync(c.archive, Target().string(), true, {});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_EQ(Tree(Target()), (std::map<std::string, std::string>{{"a.txt", "installed"}}));
  }
}

// However an entry is read (stored, deflated, too large to read whole, one of many sharing a staging
// folder), its bytes come out as they went in.
TEST_F(ZipFileCompressionTest, EveryKindOfEntryComesOutWhole) {
  std::string large(std::size_t{9} << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) >> 9);
  bundlepack::ZipWriter writer;
  std::map<std::string, std::string> expected = {
      {"stored.txt", "kept as it is"}, {"deflated.txt", std::string(4000, 'd')}, {"large/entry.bin", large}};
  writer.Add("stored.txt", Bytes(expected["stored.txt"]), false);
  writer.Add("deflated.txt", Bytes(expected["deflated.txt"]));
  writer.Add("large/entry.bin", Bytes(large));
  for (int i = 0; i < 600; ++i) {
    const std::string name = "many/" + std::to_string(i % 7) + "/" + std::to_string(i);
    expected[name] = "entry " + std::to_string(i);
    writer.Add(name, Bytes(expected[name]), i % 2 == 0);
  }
  ZipFileCompression().DeCompressSync(Archive(writer), Target().string(), true, {});
  EXPECT_TRUE(Tree(Target()) == expected);
  EXPECT_FALSE(fs::exists(Target() / ZipFileCompression::kStagingFolder));
}

// Folders the target lacks are staged whole and put in place with their files; entries of folders it
// has are put in place one by one beside what is there. A damaged entry leaves neither kind behind.
TEST_F(ZipFileCompressionTest, NewFoldersArriveWholeBesideExistingOnes) {
  fs::create_directories(Target() / "old");
  std::ofstream(Target() / "old" / "keep.txt") << "kept";
  bundlepack::ZipWriter writer;
  writer.Add("old/a.txt", Bytes("a"));
  writer.Add("fresh/deep/b.txt", Bytes("b"));
  writer.Add("fresh/c.txt", Bytes("c"), false);
  writer.Add("top.txt", Bytes("top"));
  ZipFileCompression().DeCompressSync(Archive(writer), Target().string(), true, {});
  EXPECT_EQ(Tree(Target()), (std::map<std::string, std::string>{{"fresh/c.txt", "c"},
                                                                {"fresh/deep/b.txt", "b"},
                                                                {"old/a.txt", "a"},
                                                                {"old/keep.txt", "kept"},
                                                                {"top.txt", "top"}}));

  bundlepack::ZipWriter damagedWriter;
  damagedWriter.Add("later/x.txt", Bytes(std::string(64, 'x')), false);
  damagedWriter.Add("old/y.txt", Bytes("y"));
  std::vector<std::uint8_t> damaged = damagedWriter.Finish();
  damaged[30 + 11 + 10] ^= 0xff;
  const fs::path damagedPath = m_work.path() / "damaged-new.zip";
  bundlepack::WriteFileAtomically(damagedPath, damaged);
  EXPECT_THROW(ZipFileCompression().DeCompressSync(damagedPath.string(), Target().string(), true, {}),
               std::runtime_error);
  EXPECT_FALSE(fs::exists(Target() / "later"));
  EXPECT_FALSE(fs::exists(Target() / "old" / "y.txt"));
  EXPECT_FALSE(fs::exists(Target() / ZipFileCompression::kStagingFolder));
}

// The scripts' asynchronous extraction: `ok` once on the main thread with the shared extractor, or a
// logged failure and no `ok`.
TEST_F(ZipFileCompressionTest, DecompressAsyncCallsBackWithTheSharedExtractorOrLogsTheFailure) {
  bundlepack::ZipWriter writer;
  writer.Add("a.txt", Bytes("a"));
  const std::string archive = Archive(writer);
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "archive" : "no archive");
    std::vector<std::shared_ptr<ICompression>> calls;
    CompressionHelper::DecompressAsync(present ? archive : archive + ".missing", Target().string(), true,
                                       [&](std::shared_ptr<ICompression> extractor) { calls.push_back(extractor); },
                                       {});
    RunUntil([&] { return !calls.empty() || ErrorCount("DecompressAsync") > 0; });
    player().RunFrames(3, 0.02f);
    if (present) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0], ApplicationSettings::GlobalCompresser());
      EXPECT_EQ(ReadText(Target() / "a.txt"), "a");
    } else {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(ErrorCount("DecompressAsync"), 1u);
    }
  }
}

TEST_F(ZipFileCompressionTest, CompressPacksTheFolderButNeverItselfAndKeepsTheOldArchiveOnFailure) {
  const fs::path source = m_work.path() / "source";
  fs::create_directories(source / "sub");
  std::ofstream(source / "top.txt") << "top";
  std::ofstream(source / "sub" / "deep.txt") << "deep";
  const std::string inside = (source / "self.zip").string();
  std::ofstream(inside) << "an older archive";
  ZipFileCompression zip;
  zip.Compress(source.string(), inside);
  zip.DeCompressSync(inside, Target().string(), true, {});
  EXPECT_EQ(Tree(Target()), (std::map<std::string, std::string>{{"sub/deep.txt", "deep"}, {"top.txt", "top"}}));

  const std::string kept = (m_work.path() / "kept.zip").string();
  std::ofstream(kept) << "previous";
  EXPECT_THROW(zip.Compress((m_work.path() / "no-such-folder").string(), kept), std::runtime_error);
  EXPECT_EQ(ReadText(kept), "previous");
}

// What stands in the target and would stop a rename refuses the archive before the files ahead of it
// are replaced, and keeps the extraction inside the target.
TEST_F(ZipFileCompressionTest, WhatStandsInTheTargetRefusesAnArchiveBeforeAnythingIsReplaced) {
  const fs::path outside = m_work.path() / "outside";
  struct Case {
    const char* name;
    const char* entry;
    const char* error;
  };
  const Case cases[] = {
      {"a folder where a file goes", "folder", "folder: a folder stands there"},
      {"a file where a folder goes", "b.txt/inner.txt", "b.txt is a file, not a folder"},
      {"a link where a folder goes", "linked/escaped.txt", "linked is a symbolic link, not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Target());
    fs::remove_all(outside);
    fs::create_directories(Target() / "folder");
    fs::create_directories(outside);
    std::ofstream(Target() / "folder" / "inside") << "kept";
    std::ofstream(Target() / "a.txt") << "installed";
    std::ofstream(Target() / "b.txt") << "installed too";
    fs::create_directory_symlink(outside, Target() / "linked");
    bundlepack::ZipWriter writer;
    writer.Add("a.txt", Bytes("new"));
    writer.Add(c.entry, Bytes("entry"));
    try {
      ZipFileCompression().DeCompressSync(Archive(writer), Target().string(), true, {});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadText(Target() / "a.txt"), "installed");
    EXPECT_EQ(ReadText(Target() / "b.txt"), "installed too");
    EXPECT_EQ(ReadText(Target() / "folder" / "inside"), "kept");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(Target() / ZipFileCompression::kStagingFolder));
  }
}

// A rename that fails at the commit (a folder stands where a file goes) takes the staged files with it.
TEST_F(ZipFileCompressionTest, FailedCommitLeavesNoStagedFiles) {
  fs::create_directories(Target() / "bundle");
  std::ofstream(Target() / "bundle" / "inside") << "kept";
  bundlepack::ZipWriter writer;
  writer.Add("bundle", Bytes("new"));
  try {
    ZipFileCompression().DeCompressSync(Archive(writer), Target().string(), true, {});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot put the entry bundle in place"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Tree(Target()), (std::map<std::string, std::string>{{"bundle/inside", "kept"}}));
  EXPECT_FALSE(fs::exists(Target() / ZipFileCompression::kStagingFolder));
}

// The plan, for what an extraction does not show on its own: which entries are listed, which written,
// and the archives it refuses before anything is staged. Every entry stays in the plan, so that each
// counts for progress.
TEST(ZipExtractionPlanTest, DecidesWhatIsListedWhatIsWrittenAndWhatIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    bool overwrite;
    std::vector<std::string> present;
    std::vector<std::string> listed;
    std::vector<std::string> written;
    const char* refused = "";
    const char* listingError = "";
  };
  const std::vector<Case> cases = {
      {"folders are neither listed nor written", {"d/", "d/f"}, true, {}, {"d/f"}, {"d/f"}},
      {"skipped names are listed all the same", {"../x", "ok"}, true, {}, {"../x", "ok"}, {"ok"}},
      {"overwrite off keeps a present file", {"kept", "new"}, false, {"kept"}, {"kept", "new"}, {"new"}},
      {"overwrite on replaces it", {"kept", "new"}, true, {"kept"}, {"kept", "new"}, {"kept", "new"}},
      {"a file, then an entry inside it", {"a", "a/b"}, true, {}, {}, {}, "has both the file a and the entry a/b"},
      {"an entry, then a file around it", {"x/y/z", "x/y"}, true, {}, {}, {}, "has both the file x/y and the entry"},
      // Kept as it is, `a` is the folder already there, and `a/b` goes into it.
      {"a kept file needs no folder", {"a", "a/b"}, false, {"a"}, {"a", "a/b"}, {"a/b"}},
      {"names that only begin alike", {"a", "ab/c", "a.txt"}, true, {}, {"a", "ab/c", "a.txt"}, {"a", "ab/c", "a.txt"}},
      {"an unreadable entry", {"a"}, true, {}, {}, {}, "cannot read entry 1", "cannot read entry 1"},
  };
  const fs::path destination = "/data";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZipExtraction::Listing listing;
    for (const std::string& name : c.entries)
      listing.entries.push_back({.index = listing.entries.size(), .name = name, .size = 1});
    listing.error = c.listingError;
    const ZipExtraction::Plan plan =
        ZipExtraction::PlanExtraction(listing, "patch.zip", destination, c.overwrite, {}, [&](const fs::path& target) {
          return std::find(c.present.begin(), c.present.end(), target.lexically_relative(destination)) !=
                 c.present.end();
        });
    if (*c.refused) {
      EXPECT_NE(plan.error.find(c.refused), std::string::npos) << plan.error;
      continue;
    }
    EXPECT_EQ(plan.error, "");
    EXPECT_EQ(plan.names, c.listed);
    ASSERT_EQ(plan.entries.size(), c.entries.size());
    std::vector<std::string> written;
    for (const ZipExtraction::PlannedEntry& entry : plan.entries)
      if (entry.write) {
        written.push_back(entry.name);
        EXPECT_EQ(entry.target, destination / entry.name);
      }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(plan.writes, c.written.size());
  }
}

}  // namespace
