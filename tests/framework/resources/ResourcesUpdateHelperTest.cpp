/*
 * Checks the pure steps of a resource update and the gzip helper used beside them: reading a
 * version line, comparing two checksum tables, applying a delete list inside one folder and
 * writing the version file next to it. The delete-list and version-file tests work on real files
 * in a player's data folder, while the others need no engine. Bad input must either give an empty
 * result, be skipped with a log entry, or throw, depending on the step.
 */
#include "framework/resources/ResourcesUpdateHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/resources/CompressionHelper.h"
#include "framework/resources/UpdateTestSupport.h"
#include "support/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;
using H = ResourcesUpdateHelper;

// A text that cannot be read gives an empty md5 and 0 together, never half a result. Blanks around
// the number and one sign are accepted, "+-3" is not, a third field is ignored, and 99999999999 is
// refused because it does not fit an int.
TEST(ResourcesUpdateHelperTest, ParseVersionReadsTheMd5AndTheNumberOrNothing) {
  struct Case {
    std::string text;
    std::string md5;
    int number;
  };
  const std::vector<Case> cases = {{"abc&8", "abc", 8},
                                   {"abc&9\n", "abc", 9},
                                   {"abc& 9 \r\n", "abc", 9},
                                   {"abc&-1", "abc", -1},
                                   {"abc&+4", "abc", 4},
                                   {"abc&+-3", "", 0},
                                   {"abc&7&extra", "abc", 7},
                                   {"&3", "", 3},
                                   {"abc", "", 0},
                                   {"", "", 0},
                                   {"abc&x", "", 0},
                                   {"abc&", "", 0},
                                   {"abc&99999999999", "", 0},
                                   {"abc&1.5", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(H::parseVersion(c.text), std::make_pair(c.md5, c.number));
  }
}

// d is new and b changed from 2 to 9, so both are updated in the order of the new table; a is
// equal and skipped. c and z are missing from the new table and are deleted in the order of the
// old one.
TEST(ResourcesUpdateHelperTest, CalculateVersionDiffFollowsTheInsertionOrder) {
  const H::Md5Table oldDic = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"z", "0"}};
  const H::Md5Table newDic = {{"d", "4"}, {"b", "9"}, {"a", "1"}};
  std::vector<std::string> toUpdate, toDelete;
  H::CalculateVersionDiff(&oldDic, newDic, toUpdate, toDelete);
  EXPECT_EQ(toUpdate, (std::vector<std::string>{"d", "b"}));
  EXPECT_EQ(toDelete, (std::vector<std::string>{"c", "z"}));
  const H::Md5Table empty;
  // A null table and an empty one both mean that nothing is installed. The vectors still hold the
  // previous result, so the call has to clear them first.
  for (const H::Md5Table* none : {static_cast<const H::Md5Table*>(nullptr), &empty}) {
    H::CalculateVersionDiff(none, newDic, toUpdate, toDelete);
    EXPECT_EQ(toUpdate, (std::vector<std::string>{"d", "b", "a"}));
    EXPECT_TRUE(toDelete.empty());
  }
}

class DeleteListTest : public test::PlayerFixture {};

// Lines are trimmed; empty lines, folders and missing files delete nothing; a line that could leave the
// folder is skipped and named in the log; the list itself goes.
TEST_F(DeleteListTest, LinesAreTrimmedAndNeverLeaveTheFolder) {
  const fs::path res = dataPath() / "Android" / "AssetBundles";
  // "../outside" really exists beside the folder, so a line that escaped would be noticed by its
  // loss.
  for (const char* file : {"ui/a", "ui/b", "ui/c", "keep", "../outside"})
    dataFolder().Write(fs::path("Android/AssetBundles") / file, "x");
  fs::create_directories(res / "folder");
  // The list starts with a UTF-8 byte order mark, mixes line ends and has none after its last
  // line. The mark must not become part of the first name, and "ui\c" is refused even though
  // "ui/c" is deleted.
  dataFolder().Write("Android/AssetBundles/delete.txt",
                     "\xEF\xBB\xBFui/a\r\n  ui/b \t\n\n   \nmissing\nfolder\n../outside\n/etc/hosts\nui\\c\nC:x\nui/c");
  const std::vector<std::string> deleted = H::ApplyDeleteList(res.string());
  EXPECT_EQ(deleted, (std::vector<std::string>{"ui/a", "ui/b", "ui/c"}));
  // Only "keep" remains, so delete.txt has gone as well.
  EXPECT_EQ(test::Tree(res), (std::map<std::string, std::string>{{"keep", "x"}}));
  EXPECT_TRUE(fs::exists(dataPath() / "Android" / "outside"));
  EXPECT_TRUE(fs::is_directory(res / "folder"));
  for (const char* line : {"../outside", "/etc/hosts", "ui\\c", "C:x"})
    EXPECT_EQ(ErrorCount(std::string("delete-list line \"") + line + "\""), 1u) << line;
}

TEST_F(DeleteListTest, VersionFileIsWrittenBesideTheBundleFolderWithoutLineEnd) {
  const std::string res = (dataPath() / "Android" / "AssetBundles").string();
  // A trailing slash must not move the file into the bundle folder.
  EXPECT_EQ(H::VersionFileFor(res + "/"), (dataPath() / "Android" / "UpdateVersion.txt").string());
  H::WriteVersionFile(H::VersionFileFor(res), "abd&9");
  EXPECT_EQ(test::ReadText(dataPath() / "Android" / "UpdateVersion.txt"), "abd&9");
  EXPECT_FALSE(fs::exists(dataPath() / "Android" / "UpdateVersion.txt.tmp"));
}

TEST(CompressionHelperTest, GzipRoundTripsAnyTextAndRefusesWhatIsNotGzip) {
  // The binary text is built with its length, 10, because construction from a plain literal would
  // stop at the leading zero byte.
  for (const std::string& text : {std::string(), std::string("hello"), std::string("中文 text"),
                                  std::string("\0\x01\xff binary", 10), std::string(100000, 'z')}) {
    EXPECT_EQ(CompressionHelper::DecompressString(CompressionHelper::CompressString(text)), text);
    const CompressionHelper::Bytes packed = CompressionHelper::Compress({text.begin(), text.end()});
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
  }
  // Empty input, plain text, and a gzip header cut off after four bytes.
  const std::vector<CompressionHelper::Bytes> broken = {{}, {'n', 'o', 't'}, {0x1f, 0x8b, 8, 0}};
  for (const auto& bytes : broken) EXPECT_THROW(CompressionHelper::Decompress(bytes), std::runtime_error);
  EXPECT_THROW(CompressionHelper::DecompressString("not base64!"), std::runtime_error);
}

TEST(CompressionHelperTest, OutputBeyondTheCapIsRefused) {
  // The cap is a static shared by all callers, so it is saved here and restored before the last
  // check. The same packed bytes then unpack to 100000, which shows that the cap alone caused the
  // refusal.
  const std::size_t saved = CompressionHelper::maxDecompressedSize;
  CompressionHelper::maxDecompressedSize = 1000;
  const CompressionHelper::Bytes bomb = CompressionHelper::Compress(CompressionHelper::Bytes(100000, 0));
  EXPECT_THROW(CompressionHelper::Decompress(bomb), std::runtime_error);
  CompressionHelper::maxDecompressedSize = saved;
  EXPECT_EQ(CompressionHelper::Decompress(bomb).size(), 100000u);
}

}  // namespace
