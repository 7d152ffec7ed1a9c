// The packer's patch mode, seen from the updater's side: what the tree holds and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/resources/UpdateTestSupport.h"
#include "framework/resources/ZipFileCompression.h"
#include "tools/bundle-pack/PackFiles.h"

namespace {

namespace fs = std::filesystem;

// Checks one patch build through the shared UpdateTest fixture: the lists, version text and
// archive left in the tree, then the refusal of builds whose two sides do not step up in version.
class PatchTreeTest : public test::UpdateTest {};

TEST_F(PatchTreeTest, TreeHoldsTheVersionAndAnArchiveOfTheChangesWithItsDeleteList) {
  EXPECT_EQ(m_patch.changed, (std::vector<std::string>{"AssetBundles", "ui/a", "ui/new"}));
  EXPECT_EQ(m_patch.deleted, std::vector<std::string>{"ui/gone"});
  EXPECT_EQ(test::ReadText(m_tree.path() / "Android/0/902/UpdateVersion.txt"), NextVersion());
  // The route starts with a slash, and joining a rooted path onto the tree would discard the
  // tree's own path, so the prefix is cut off and put back without it.
  EXPECT_EQ(m_patch.archive,
            m_tree.path() / ("Android/0/902" + ArchiveRoute().substr(std::string("/Android/0/902").size())));
  ZipFileCompression zip;
  test::TempFolder out("patch-out");
  zip.DeCompressSync(m_patch.archive.string(), out.path().string(), true, {});
  EXPECT_EQ(zip.fileNameList(), (std::vector<std::string>{"AssetBundles", "ui/a", "ui/new", "delete.txt"}));
  EXPECT_EQ(test::ReadText(out.path() / "delete.txt"), "ui/gone\n");
}

TEST_F(PatchTreeTest, AVersionThatIsNotNewerIsRefused) {
  test::TempFolder tree("patch-refused");
  EXPECT_THROW(bundlepack::MakePatch({m_next.path(), dataPath(), tree.path(), 0, 902}), bundlepack::PackError);
  // The same folder on both sides: an equal version is refused like an older one.
  EXPECT_THROW(bundlepack::MakePatch({dataPath(), dataPath(), tree.path(), 0, 902}), bundlepack::PackError);
  EXPECT_TRUE(fs::is_empty(tree.path()));
}

}  // namespace
