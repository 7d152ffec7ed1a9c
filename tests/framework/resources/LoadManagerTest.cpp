/*
 * Checks how LoadManager maps asset paths to bundle paths and to editor files, and which loader
 * type the debug switch leaves selected. The path lookups are static calls, while the switch goes
 * through static hooks and a shared instance. Tests that change such process-wide state put the
 * hook or the working directory back before they end.
 */
#include "framework/resources/LoadManager.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/ApplicationSettings.h"
#include "support/PlayerFixture.h"
#include "support/ProcessReset.h"

namespace {

struct ParentCase {
  const char* path;
  const char* expected;
};

class LoadManagerParent : public ::testing::TestWithParam<ParentCase> {};

TEST_P(LoadManagerParent, OnlyTheListedTopFoldersGoUnderParentWithTheirCaseKept) {
  EXPECT_EQ(LoadManager::GetABPath(GetParam().path), GetParam().expected);
}

// The whole first folder name has to match, without regard to case: "cgx/hero" stays as it is
// although it begins with "cg". A listed name with nothing below it, such as "cg", gets no parent
// either, and an empty path comes back empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadManagerParent,
    ::testing::Values(ParentCase{"cg/hero", "Parent/cg/hero"}, ParentCase{"CG/Hero", "Parent/CG/Hero"},
                      ParentCase{"character/a", "Parent/character/a"}, ParentCase{"prop/box", "Parent/prop/box"},
                      ParentCase{"Scenes/City", "Parent/Scenes/City"}, ParentCase{"ui/login", "ui/login"},
                      ParentCase{"cgx/hero", "cgx/hero"}, ParentCase{"cg", "cg"}, ParentCase{"", ""}));

using LoadManagerSwitch = test::ProcessResetTest;

TEST_F(LoadManagerSwitch, SettingTheDebugModeSetsTheGlobalTypeToAssetBundleWhateverItIsGiven) {
  const auto saved = ApplicationSettings::LoaderTypeSwitch;
  RegisterLoaderTypeSwitch();
  for (bool given : {true, false}) {
    // Reset on each pass, so that AssetBundle can only have been set by the SetDebugMode call that
    // follows.
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::None);
    ApplicationSettings::SetDebugMode(given);
    EXPECT_FALSE(ApplicationSettings::GetDebugMode());
    EXPECT_EQ(LoadManager::Instance().GetGlobalLoaderType(), LoaderType::AssetBundle);
  }
  ApplicationSettings::LoaderTypeSwitch = saved;
}

TEST(LoadManagerFiles, TheEditorFileIsTheFirstExtensionThatExistsElseTheBaseWithAnError) {
  test::TempFolder folder;
  folder.Write("Assets/UpdateRes/Parent/cg/hero.prefab", "{}");
  folder.Write("Assets/UpdateRes/Parent/cg/hero.mat", "{}");
  // GetFilePath answers with relative paths, so the lookup depends on the working directory, which
  // belongs to the whole process and is restored before the folder goes.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  engine::LogCapture log;
  // Both hero.prefab and hero.mat exist, so this fixes their order: the prefab is tried first.
  EXPECT_EQ(LoadManager::GetFilePath("cg/hero"), "Assets/UpdateRes/Parent/cg/hero.prefab");
  EXPECT_EQ(LoadManager::GetFilePath("ui/none"), "Assets/UpdateRes/ui/none");
  std::filesystem::current_path(previous);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Assets/UpdateRes/ui/none not found"), 1u);
}

}  // namespace
