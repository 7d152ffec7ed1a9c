/*
 * Checks PathCreater's folder and path functions against a temporary folder made afresh for each
 * test. GetDirs walks a tree, GetFiles lists the files of given folders, and the remaining
 * functions rewrite path texts or create the folders a file path needs. Failures are not thrown
 * but logged, so the fixture captures the log and counts errors that carry the PathCreater prefix.
 */
#include "framework/core/PathCreater.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "support/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;
using GameCommon::PathCreater;
using Paths = std::vector<std::string>;

class PathCreaterTest : public ::testing::Test {
 protected:
  std::string At(const std::string& relative) const { return (m_root.path() / relative).string(); }
  void MakeDirs(const Paths& relatives) const {
    for (const auto& relative : relatives) fs::create_directories(m_root.path() / relative);
  }
  size_t Errors() const { return m_log.Count(engine::LogType::Error, "PathCreater."); }

  test::TempFolder m_root{"path-creater"};
  engine::LogCapture m_log;
};

// The walk goes breadth first, with names sorted within a level: a, b, c, then a/x and c/y, then
// c/y/z. The starting folder comes last, not first.
TEST_F(PathCreaterTest, GetDirsListsLevelByLevelThenTheRoot) {
  MakeDirs({"b", "a/x", "c/y/z"});
  EXPECT_EQ(PathCreater::GetDirs(m_root.path().string()),
            (Paths{At("a"), At("b"), At("c"), At("a/x"), At("c/y"), At("c/y/z"), m_root.path().string()}));
}

TEST_F(PathCreaterTest, GetDirsOfAFolderWithoutSubfoldersIsThatFolder) {
  m_root.Write("file.txt", "x");
  EXPECT_EQ(PathCreater::GetDirs(m_root.path().string()), Paths{m_root.path().string()});
}

TEST_F(PathCreaterTest, GetDirsOfAMissingFolderIsEmptyAndLogged) {
  EXPECT_EQ(PathCreater::GetDirs(At("missing")), Paths{});
  EXPECT_EQ(Errors(), 1u);
}

TEST_F(PathCreaterTest, GetDirsWalksAFolderLinkLoopOnce) {
  MakeDirs({"a"});
  // The link points back to the root, so following it would descend through a/loop/a/loop without
  // end. Neither the link nor the root behind it is listed a second time.
  fs::create_directory_symlink(m_root.path(), m_root.path() / "a/loop");
  EXPECT_EQ(PathCreater::GetDirs(m_root.path().string()), (Paths{At("a"), m_root.path().string()}));
}

// Files follow the order of the folders passed in and are sorted by name within each one. The file
// in sub/deeper is left out because that folder was not passed.
TEST_F(PathCreaterTest, GetFilesListsOnlyTheFilesDirectlyInEachFolder) {
  m_root.Write("top.txt", "");
  m_root.Write("sub/b.lua", "");
  m_root.Write("sub/a.lua", "");
  m_root.Write("sub/deeper/hidden.txt", "");

  EXPECT_EQ(PathCreater::GetFiles({At("sub"), m_root.path().string()}),
            (Paths{At("sub/a.lua"), At("sub/b.lua"), At("top.txt")}));
}

// Replaced text is not searched again: each a in "aa" becomes "aa", giving "aaaa", where a rescan
// would never end. An empty search text leaves the paths as they are.
TEST_F(PathCreaterTest, RemoveAndReplaceWorkOnEveryPathInOrder) {
  const Paths paths{"a/x.lua", "a/x.lua.meta", "b/aa.txt"};
  struct Case {
    const char* name;
    Paths result;
    Paths expected;
  };
  const Case cases[] = {
      {"remove by suffix", PathCreater::RemovePathBySuffix(paths, ".meta"), {"a/x.lua", "b/aa.txt"}},
      {"remove nothing", PathCreater::RemovePathBySuffix(paths, ".png"), paths},
      {"replace every occurrence",
       PathCreater::ReplacePaths(paths, "a", "AB"),
       {"AB/x.luAB", "AB/x.luAB.metAB", "b/ABAB.txt"}},
      {"replace with a longer text containing the old", PathCreater::ReplacePaths({"aa"}, "a", "aa"), {"aaaa"}},
      {"replace an empty text", PathCreater::ReplacePaths(paths, "", "z"), paths},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.expected);
  }
}

TEST_F(PathCreaterTest, CreatePathHaveFileNameMakesOnlyTheFolders) {
  PathCreater::CreatePathHaveFileName(At("a/b/c.txt"));
  EXPECT_TRUE(fs::is_directory(At("a/b")));
  EXPECT_FALSE(fs::exists(At("a/b/c.txt")));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(PathCreaterTest, CreatePathHaveFileNameWorksRelativeToTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  // The current folder belongs to the whole process, so it is put back before the checks. A bare
  // file name has no folder part, and nothing is created for it.
  fs::current_path(m_root.path());
  PathCreater::CreatePathHaveFileName("a/b/c.txt");
  PathCreater::CreatePathHaveFileName("plain.txt");
  fs::current_path(previous);

  EXPECT_TRUE(fs::is_directory(At("a/b")));
  EXPECT_FALSE(fs::exists(At("plain.txt")));
  EXPECT_FALSE(fs::exists(At("a/b/c.txt")));
}

TEST_F(PathCreaterTest, CreatePathHaveFileNameStopsAtAFileInTheWay) {
  m_root.Write("a", "not a folder");
  PathCreater::CreatePathHaveFileName(At("a/b/c.txt"));
  EXPECT_TRUE(fs::is_regular_file(At("a")));
  EXPECT_EQ(Errors(), 1u);
}

}  // namespace
