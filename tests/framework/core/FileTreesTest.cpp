// Helpers' folder copies and the Lua module scan, on real folders in a temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/core/FileTrees.h"
#include "support/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file below `root` with its contents, by path relative to `root`.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = Read(entry.path());
  return files;
}

class FileTreesFilesTest : public ::testing::Test {
 protected:
  FileTreesFilesTest() {
    m_folder.Write("src/a.txt", "A");
    m_folder.Write("src/b.manifest", "B");
    m_folder.Write("src/sub/c.txt", "C");
    m_folder.Write("src/sub/deeper/d.manifest", "D");
  }

  fs::path Path(const std::string& relative) const { return m_folder.path() / relative; }
  std::string PathText(const std::string& relative) const { return Path(relative).string(); }
  const test::TempFolder& folder() const { return m_folder; }

  const std::map<std::string, std::string> m_source = {
      {"a.txt", "A"}, {"b.manifest", "B"}, {"sub/c.txt", "C"}, {"sub/deeper/d.manifest", "D"}};

 private:
  test::TempFolder m_folder{"helpers-files"};
};

TEST_F(FileTreesFilesTest, MoveFileCopiesTheTreeOverTheDestinationAndKeepsTheSource) {
  folder().Write("dst/a.txt", "old");
  folder().Write("dst/keep.txt", "K");
  FileTrees::MoveFile(PathText("src"), PathText("dst"));

  auto expected = m_source;
  expected["keep.txt"] = "K";
  EXPECT_EQ(Tree(Path("dst")), expected);
  EXPECT_EQ(Tree(Path("src")), m_source);
}

TEST_F(FileTreesFilesTest, MoveFileMakesAMissingDestination) {
  FileTrees::MoveFile(PathText("src"), PathText("new/deep/dst"));
  EXPECT_EQ(Tree(Path("new/deep/dst")), m_source);
}

TEST_F(FileTreesFilesTest, MoveFileRefusesADestinationThatIsOrLiesInTheSource) {
  fs::create_directory_symlink(Path("src"), Path("link"));
  for (const std::string& destination : {PathText("src"), PathText("src") + "/", PathText("src/sub"),
                                         PathText("src/./sub/../new"), PathText("link/x")}) {
    EXPECT_THROW(FileTrees::MoveFile(PathText("src"), destination), std::invalid_argument) << destination;
    EXPECT_EQ(Tree(Path("src")), m_source) << destination;
  }
  EXPECT_FALSE(fs::exists(Path("src/new")));
  EXPECT_FALSE(fs::exists(Path("src/x")));
}

TEST_F(FileTreesFilesTest, MoveFileMayCopyIntoAFolderThatHoldsTheSource) {
  FileTrees::MoveFile(PathText("src/sub"), PathText("src"));
  EXPECT_EQ(Read(Path("src/c.txt")), "C");
  EXPECT_EQ(Read(Path("src/deeper/d.manifest")), "D");
  EXPECT_EQ(Read(Path("src/sub/c.txt")), "C");
}

TEST_F(FileTreesFilesTest, MoveFileWithoutASourceFolderCopiesNothing) {
  EXPECT_THROW(FileTrees::MoveFile(PathText("absent"), PathText("dst")), std::invalid_argument);
  EXPECT_FALSE(fs::exists(Path("dst")));
}

TEST_F(FileTreesFilesTest, CopyAndReplaceKeepsOnlyAcceptedFilesAndReportsEachCopy) {
  folder().Write("dst/stale.txt", "S");
  std::vector<std::string> asked, copied;
  FileTrees::CopyAndReplaceDirectory(
      PathText("src"), PathText("dst"), [&copied](const std::string& path) { copied.push_back(path); },
      [&asked](const std::string& path) {
        asked.push_back(path);
        return path.ends_with(".txt");
      });

  EXPECT_EQ(Tree(Path("dst")), (std::map<std::string, std::string>{{"a.txt", "A"}, {"sub/c.txt", "C"}}));
  EXPECT_TRUE(fs::is_directory(Path("dst/sub/deeper"))) << "every folder of the source is made";
  EXPECT_EQ(asked, (std::vector<std::string>{PathText("src/a.txt"), PathText("src/b.manifest"),
                                             PathText("src/sub/c.txt"), PathText("src/sub/deeper/d.manifest")}));
  EXPECT_EQ(copied, (std::vector<std::string>{PathText("dst/a.txt"), PathText("dst/sub/c.txt")}));
  EXPECT_EQ(Tree(Path("src")), m_source);
}

TEST_F(FileTreesFilesTest, CopyAndReplaceWithAnExclusionListSkipsFilesEndingWithASuffix) {
  const struct {
    std::vector<std::string> filter;
    std::set<std::string> copied;
  } cases[] = {
      {{".manifest"}, {"a.txt", "sub/c.txt"}},
      {{}, {"a.txt", "b.manifest", "sub/c.txt", "sub/deeper/d.manifest"}},
      {{"c.txt", "a.txt"}, {"b.manifest", "sub/deeper/d.manifest"}},
      {{"txt", "manifest"}, {}},
  };
  for (const auto& c : cases) {
    FileTrees::CopyAndReplaceDirectory(PathText("src"), PathText("dst"), nullptr, c.filter);
    std::set<std::string> copied;
    for (const auto& [path, contents] : Tree(Path("dst"))) copied.insert(path);
    EXPECT_EQ(copied, c.copied);
  }
}

TEST_F(FileTreesFilesTest, CopyAndReplaceWithoutAPredicateCopiesEverything) {
  FileTrees::CopyAndReplaceDirectory(PathText("src"), PathText("dst"), nullptr, FileTrees::PathFilter());
  EXPECT_EQ(Tree(Path("dst")), m_source);
}

TEST_F(FileTreesFilesTest, CopyAndReplaceTurnsADestinationFileIntoTheFolder) {
  folder().Write("dst", "a file in the way");
  FileTrees::CopyAndReplaceDirectory(PathText("src"), PathText("dst"), nullptr, std::vector<std::string>{});
  EXPECT_EQ(Tree(Path("dst")), m_source);
}

TEST_F(FileTreesFilesTest, CopyAndReplaceRefusesOverlappingFoldersBeforeDeletingAnything) {
  for (const std::string& destination : {PathText("src"), PathText("src/sub"), PathText("."), PathText("src/..")}) {
    EXPECT_THROW(FileTrees::CopyAndReplaceDirectory(PathText("src"), destination, nullptr, std::vector<std::string>{}),
                 std::invalid_argument)
        << destination;
    EXPECT_EQ(Tree(Path("src")), m_source) << destination;
  }
}

TEST_F(FileTreesFilesTest, CopyAndReplaceWithoutASourceFolderKeepsTheDestination) {
  folder().Write("dst/keep.txt", "K");
  EXPECT_THROW(
      FileTrees::CopyAndReplaceDirectory(PathText("absent"), PathText("dst"), nullptr, FileTrees::PathFilter()),
      std::invalid_argument);
  EXPECT_EQ(Read(Path("dst/keep.txt")), "K");
}

class FileTreesLuaPathTest : public ::testing::Test {
 protected:
  std::string Root() const { return m_folder.path().string(); }
  void Module(const std::string& relative) const { m_folder.Write(relative, "return {}"); }
  size_t Warnings(std::string_view fragment) const { return m_log.Count(engine::LogType::Warning, fragment); }

 private:
  test::TempFolder m_folder{"helpers-lua"};
  engine::LogCapture m_log;
};

TEST_F(FileTreesLuaPathTest, ModulesAreMappedToTheirPathsBelowTheBundleFolder) {
  Module("lua/child/Main");
  Module("lua/child/ui/windows/LoginView");
  Module("lua/config/ItemConfig");
  Module("lua/parent/base/Class");
  Module("lua/parent/parent.manifest");
  Module("lua/parent/Script.lua");
  Module("lua/parent/.keep");
  Module("lua/other/Ignored");
  Module("Outside");

  const auto modules = FileTrees::GetBundleLuaPath(Root(), "ignored suffix");
  EXPECT_EQ(modules, (std::map<std::string, std::string>{{"Main", "lua/child/Main"},
                                                         {"LoginView", "lua/child/ui/windows/LoginView"},
                                                         {"ItemConfig", "lua/config/ItemConfig"},
                                                         {"Class", "lua/parent/base/Class"}}));
}

TEST_F(FileTreesLuaPathTest, ChildHidesConfigAndConfigHidesParentWithoutAWarning) {
  Module("lua/parent/Shared");
  Module("lua/config/Shared");
  Module("lua/child/deep/Shared");
  Module("lua/parent/OnlyParent");
  Module("lua/config/OnlyParent");

  const auto modules = FileTrees::GetBundleLuaPath(Root(), "");
  EXPECT_EQ(modules.at("Shared"), "lua/child/deep/Shared");
  EXPECT_EQ(modules.at("OnlyParent"), "lua/config/OnlyParent");
  EXPECT_EQ(Warnings("GetBundleLuaPath"), 0u);
}

TEST_F(FileTreesLuaPathTest, NameTwiceInOneFolderKeepsTheFirstInTheWalkAndWarns) {
  // A folder's own files come before its sub-folders, and sub-folders go by name.
  Module("lua/parent/b/Dup");
  Module("lua/parent/a/Dup");
  Module("lua/parent/c/Top");
  Module("lua/parent/Top");

  const auto modules = FileTrees::GetBundleLuaPath(Root(), "");
  EXPECT_EQ(modules.at("Dup"), "lua/parent/a/Dup");
  EXPECT_EQ(modules.at("Top"), "lua/parent/Top");
  EXPECT_EQ(Warnings("module \"Dup\""), 1u);
  EXPECT_EQ(Warnings("\"lua/parent/a/Dup\" is used, \"lua/parent/b/Dup\" is ignored"), 1u);
  EXPECT_EQ(Warnings("module \"Top\""), 1u);
}

TEST_F(FileTreesLuaPathTest, FolderGivenWithATrailingSlashOrWithoutModulesWorks) {
  Module("lua/child/Main");
  EXPECT_EQ(FileTrees::GetBundleLuaPath(Root() + "/", "").at("Main"), "lua/child/Main");
  EXPECT_TRUE(FileTrees::GetBundleLuaPath(Root() + "/absent", "").empty());
}

TEST_F(FileTreesLuaPathTest, LinkedFoldersAreWalkedOnceEvenWhenTheyLoop) {
  Module("lua/child/real/Linked");
  fs::create_directory_symlink("..", fs::path(Root()) / "lua/child/real/up");
  const auto modules = FileTrees::GetBundleLuaPath(Root(), "");
  EXPECT_EQ(modules.at("Linked"), "lua/child/real/Linked");
  EXPECT_EQ(modules.size(), 1u);
}

}  // namespace
