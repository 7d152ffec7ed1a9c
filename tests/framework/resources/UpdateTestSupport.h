// Shared by the content-update tests: two versions of one small content packed by the packer, the
// update-server tree between them made by its patch mode and served on loopback, and reads of what
// the updater left on disk.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ResourcesUpdateManager.h"
#include "framework/resources/UpdateSteps.h"
#include "support/Loopback.h"
#include "support/PackedContent.h"
#include "support/WebTestSupport.h"
#include "tools/bundle-pack/Patcher.h"

namespace test {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file below `folder` (hidden ones included), by relative path, with its bytes.
inline std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files[it->path().lexically_relative(folder).generic_string()] = ReadText(it->path());
  return files;
}

// The settings an update test changes; its singletons are reset with the Player.
inline void ResetUpdateState() {
  UpdateSteps::observer = {};
  ApplicationSettings::SetCheckUpdate(false);
  ApplicationSettings::SetVersion(0);
  // Between tests the update address is one that refuses: a test that forgets its own server must fail
  // its requests, not reach whatever listens on the placeholder's port.
  AssetBundlePath::updateUrl = ClosedLoopbackUrl();
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Version 1 (bundles ui/a, ui/gone, ui/keep) packed into the fixture's data folder, version 2 (ui/a
// changed, ui/gone gone, ui/new added) beside it, and the patch between them served by the fixture's
// loopback server under the address the updater builds.
class UpdateTest : public WebTest {
 protected:
  // Packaged files come from the streaming-assets folder, as on a desktop run.
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  void SetUp() override {
    WebTest::SetUp();
    ResetUpdateState();
    ContentSource first;
    first.Write("ui/a/a.txt", "first");
    first.Write("ui/gone/g.txt", "gone");
    first.Write("ui/keep/k.txt", "keep");
    first.Describe({{"version", 1},
                    {"bundles",
                     {{"ui/a", {{"files", {"ui/a/**"}}}},
                      {"ui/gone", {{"files", {"ui/gone/**"}}}},
                      {"ui/keep", {{"files", {"ui/keep/**"}}}}}}});
    m_first = first.PackInto(dataPath());
    ContentSource second;
    second.Write("ui/a/a.txt", "second");
    second.Write("ui/keep/k.txt", "keep");
    second.Write("ui/new/n.txt", "new");
    second.Describe({{"version", 2},
                     {"bundles",
                      {{"ui/a", {{"files", {"ui/a/**"}}}},
                       {"ui/keep", {{"files", {"ui/keep/**"}}}},
                       {"ui/new", {{"files", {"ui/new/**"}}}}}}});
    second.PackInto(m_next.path());
    m_patch = bundlepack::MakePatch({dataPath(), m_next.path(), m_tree.path(), 0, 902});
    ServeTree();
    AssetBundlePath::updateUrl = server().Url("");
    ApplicationSettings::SetCheckUpdate(true);
    ApplicationSettings::SetVersion(902);
  }
  void TearDown() override {
    ResetUpdateState();
    WebTest::TearDown();
  }

  void ServeTree() {
    for (const auto& [path, bytes] : Tree(m_tree.path())) server().Route("/" + path, {.body = bytes});
  }
  std::string VersionRoute() const { return "/Android/0/902/UpdateVersion.txt"; }
  std::string ArchiveRoute() const {
    return "/Android/0/902/" + m_patch.toMd5 + "/" + m_patch.fromMd5 + "-" + m_patch.toMd5 + ".zip";
  }
  std::string FirstVersion() const { return m_patch.fromMd5 + "&1"; }
  std::string NextVersion() const { return m_patch.toMd5 + "&2"; }

  std::filesystem::path Bundles() const { return dataPath() / "Persistent" / "Android" / "AssetBundles"; }
  std::filesystem::path InstalledFile() const { return dataPath() / "Persistent" / "Android" / "UpdateVersion.txt"; }
  std::string Installed() const { return ReadText(InstalledFile()); }
  // The patched bundle folder once the patch is in: exactly the bundles that version 2 changed or added.
  std::map<std::string, std::string> PatchedTree() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : m_patch.changed)
      files[name] = ReadText(m_next.path() / "StreamingAssets" / "Android" / "AssetBundles" / name);
    return files;
  }

  // Init and CheckUpdate; frames until the completion callback came (or `expectCallback` is false and a
  // few frames passed), then a few more to catch a second one. Returns the number of callbacks.
  int RunCheck(bool expectCallback = true) {
    auto calls = std::make_shared<int>(0);
    ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
    manager.Init([calls] { ++*calls; });
    manager.CheckUpdate();
    if (expectCallback) {
      EXPECT_TRUE(PumpUntil([&] { return *calls > 0; }));
    }
    for (int i = 0; i < 10; ++i) {
      player().RunFrame(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return *calls;
  }

  bundlepack::PackResult m_first;
  bundlepack::PatchResult m_patch;
  TempFolder m_next{"update-next"};
  TempFolder m_tree{"update-tree"};
};

}  // namespace test
