// The content-update benchmarks. Ours: a whole update through ResourcesUpdateManager, from an
// installed version one behind: the version answer, the download of the patch archive over loopback
// with its entries unpacked and every bundle checked on the pool threads as they arrive, the check of
// the archive's directory against what was unpacked, the placing, the delete list, the version write.
// The frames are paced at 45 fps, the client's frame rate, on the real clock, so the main thread sleeps
// between frames as it does in the client. Peer: `curl -o` of the same archive, then `unzip` run as as
// many processes at once as the extractor has threads over disjoint groups of the entries, then (when
// the patch deletes files) `rm` of the files its delete list names and of the list. The content and the
// patch are the packer's (its patch mode between two packed versions), so every bundle ours checks
// opens. Both start from the same installed files and are checked to end with the same tree before
// timing.
#pragma once

#include <httplib.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/core/ThreadPool.h"
#include "engine/web/WebRequest.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ResourcesUpdateManager.h"
#include "support/LoopbackHttp.h"
#include "support/PatchArchive.h"
#include "support/Ratio.h"
#include "support/UnzipPeer.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"
#include "tools/bundle-pack/Patcher.h"

namespace bench {

namespace fs = std::filesystem;

constexpr double kClientFps = 45.0;

struct UpdateSpec {
  // Bundles of the new version, each one file of a size drawn from [minSize, maxSize]; alternate ones
  // compressible text and random bytes, under 20 folders.
  int bundles = 2000;
  std::size_t minSize = 100 * 1000;
  std::size_t maxSize = 100 * 1000;
  // Bundles of the installed version the new one no longer has: the patch's delete list. With none,
  // the installed version is one small bundle the new one changes.
  int deletions = 0;
  // Told apart in the temporary folder's name.
  const char* name = "update";
};

// Writes a content source of the given bundles, each "<name>.bytes" of `sizes[i]` bytes, and packs it
// into `data` as `version`.
inline void PackContent(const fs::path& source, const fs::path& data, const std::vector<std::string>& names,
                        const std::vector<std::size_t>& sizes, int version) {
  std::mt19937_64 random(11);
  nlohmann::json bundles = nlohmann::json::object();
  std::string bytes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    FillEntry(bytes, sizes[i], i, random);
    bundlepack::WriteFileAtomically(source / (names[i] + ".bytes"), bytes);
    bundles[names[i]] = {{"files", {names[i] + ".bytes"}}};
  }
  bundlepack::WriteFileAtomically(
      source / "bundles.json", nlohmann::json{{"appVer", "1.0.0"}, {"version", version}, {"bundles", bundles}}.dump());
  bundlepack::Pack(bundlepack::PackOptions{source, {}, data});
}

class UpdateServer {
 public:
  explicit UpdateServer(UpdateSpec spec)
      : m_root(fs::temp_directory_path() / (std::string(spec.name) + "-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(m_root);
    std::vector<std::string> oldNames, newNames;
    std::vector<std::size_t> oldSizes, newSizes;
    for (int i = 0; i < spec.deletions; ++i) {
      oldNames.push_back("bundles/group" + std::to_string(i % 20) + "/old" + std::to_string(i));
      oldSizes.push_back(100);
    }
    if (oldNames.empty()) {
      oldNames.push_back("bundles/group0/bundle0");
      oldSizes.push_back(100);
    }
    std::mt19937_64 random(5);
    std::uniform_int_distribution<std::size_t> size(spec.minSize, spec.maxSize);
    for (int i = 0; i < spec.bundles; ++i) {
      newNames.push_back("bundles/group" + std::to_string(i % 20) + "/bundle" + std::to_string(i));
      newSizes.push_back(size(random));
    }
    // The installed version is the data folder's own content; the new one is packed beside it.
    PackContent(m_root / "old-source", data(), oldNames, oldSizes, 1);
    PackContent(m_root / "new-source", m_root / "next", newNames, newSizes, 2);
    const bundlepack::PatchResult patch = bundlepack::MakePatch({data(), m_root / "next", m_root / "tree", 0, 902});
    fs::remove_all(m_root / "old-source");
    fs::remove_all(m_root / "new-source");
    fs::remove_all(m_root / "next");
    m_deleted = patch.deleted;
    m_version = patch.toMd5 + "&2";
    m_patchUrlPath = "/Android/0/902/" + patch.toMd5 + "/" + patch.fromMd5 + "-" + patch.toMd5 + ".zip";
    m_archive = patch.archive;
    m_names = EntryNames(m_archive);
    std::ifstream in(m_archive, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    m_body = std::make_shared<std::string>(bytes.str());
    m_http.server().Get("/Android/0/902/UpdateVersion.txt",
                        [version = m_version](const httplib::Request&, httplib::Response& response) {
                          response.set_content(version, "text/plain");
                        });
    m_http.ServeBody(m_patchUrlPath, m_body, "application/zip");
    m_http.Start();
  }
  ~UpdateServer() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  fs::path data() const { return m_root / "data"; }
  fs::path installed() const { return data() / "Persistent" / "Android"; }
  std::string Base() const { return m_http.Base(); }
  std::size_t ArchiveBytes() const { return m_body->size(); }
  std::size_t Entries() const { return m_names.size(); }

  // Ours, from the installed version one behind, its files to delete in place. Paced frames until the
  // update is over; false when it did not reach the new version.
  bool UpdateOnce(engine::Player& player) const {
    bool over = false;
    ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
    manager.Init([&] { over = true; });
    manager.CheckUpdate();
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kClientFps));
    // The update starts inside a frame of a client already running, so its first frame comes at once.
    auto last = Clock::now() - step, next = Clock::now();
    while (!over) {
      std::this_thread::sleep_until(next);
      const auto now = Clock::now();
      player.RunFrame(std::chrono::duration<float>(now - last).count());
      last = now;
      next += step;
      if (next < now) next = now + step;
    }
    std::ifstream version(installed() / "UpdateVersion.txt");
    std::string text;
    version >> text;
    return text == m_version;
  }
  void ResetInstalled(const fs::path& bundleFolder) const {
    fs::remove_all(installed());
    Preinstall(bundleFolder);
  }

  // The peer into `folder`/out, the archive downloaded to `folder`/patch.zip.
  std::string PeerCommand(const fs::path& folder) const {
    const fs::path archive = folder / "patch.zip", out = folder / "out";
    std::string command = "curl -s -f --noproxy '*' -o '" + archive.string() + "' '" + Base() + m_patchUrlPath +
                          "' && " + ParallelUnzip(archive, m_names, out, engine::ThreadPool::WorkerCount());
    if (!m_deleted.empty())
      command = "(" + command + ") && cd '" + out.string() + "' && xargs -a delete.txt rm -f && rm -f delete.txt";
    return command;
  }
  // A fresh folder for the peer: its installed files in place and the entries' folders made.
  fs::path FreshPeerFolder() const {
    const fs::path folder = m_root / "peer";
    fs::remove_all(folder);
    MakeFolders(folder / "out", m_names);
    Preinstall(folder / "out");
    return folder;
  }

 private:
  // The installed bundles the patch deletes, copied from the data folder's own content into `folder`.
  void Preinstall(const fs::path& folder) const {
    const fs::path from = bundlepack::DataLayout::BundleFolder(data());
    for (const std::string& name : m_deleted) {
      fs::create_directories((folder / name).parent_path());
      fs::copy_file(from / name, folder / name, fs::copy_options::overwrite_existing);
    }
  }

  fs::path m_root;
  std::vector<std::string> m_deleted;
  std::string m_version;
  std::string m_patchUrlPath;
  fs::path m_archive;
  std::vector<std::string> m_names;
  std::shared_ptr<std::string> m_body;
  LoopbackHttp m_http;
};

// A Player on the server's data folder, set up as the client's update check is.
struct UpdateClient {
  explicit UpdateClient(const UpdateServer& server) : player(Options(server)) {
    AssetBundlePath::updateUrl = server.Base();
    ApplicationSettings::SetCheckUpdate(true);
    ApplicationSettings::SetVersion(902);
  }
  ~UpdateClient() { engine::WebRequest::ShutdownAll(); }
  static engine::PlayerOptions Options(const UpdateServer& server) {
    engine::PlayerOptions options;
    options.dataPath = server.data();
    options.settings = {{"platform", "LinuxPlayer"}};
    return options;
  }
  fs::path BundleFolder() const { return AssetBundlePath::GetCachedBundlePath(); }

  engine::Player player;
};

inline void UpdateOurs(benchmark::State& state, const UpdateServer& server) {
  UpdateClient client(server);
  for (auto _ : state) {
    state.PauseTiming();
    server.ResetInstalled(client.BundleFolder());
    state.ResumeTiming();
    if (!server.UpdateOnce(client.player)) {
      state.SkipWithError("the update did not go through");
      break;
    }
  }
}

inline void UpdatePeer(benchmark::State& state, const UpdateServer& server) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string command = server.PeerCommand(server.FreshPeerFolder());
    state.ResumeTiming();
    if (!Run(command)) {
      state.SkipWithError("curl, unzip or rm failed");
      break;
    }
  }
}

// Both once, untimed: the bundle folder after our update and the peer's folder must hold the same files.
inline bool UpdatesAgree(const char* id, const UpdateServer& server) {
  fs::path ours;
  {
    UpdateClient client(server);
    ours = client.BundleFolder();
    server.ResetInstalled(ours);
    if (!server.UpdateOnce(client.player)) {
      std::fprintf(stderr, "%s: the update did not go through\n", id);
      return false;
    }
  }
  const fs::path peer = server.FreshPeerFolder();
  if (!Run(server.PeerCommand(peer))) {
    std::fprintf(stderr, "%s: curl, unzip or rm failed\n", id);
    return false;
  }
  const std::string difference = TreeDifference(ours, peer / "out");
  if (!difference.empty()) std::fprintf(stderr, "%s: the updates differ: %s\n", id, difference.c_str());
  return difference.empty();
}

inline int RunUpdate(int argc, char** argv, const char* id, const UpdateServer& server) {
  // The update's progress lines are not what is measured.
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  // The check runs the framework as the client does, before RunWithRatio would set it up.
  RegisterFrameworkComponents();
  if (!UpdatesAgree(id, server)) return 1;
  std::printf("%s: a patch of %zu entries, %.1f MB\n", id, server.Entries(), server.ArchiveBytes() / 1e6);
  return RunWithRatio(argc, argv, id, "BM_Update/iterations:2/repeats:3/real_time",
                      "BM_CurlUnzip/iterations:2/repeats:3/real_time", RatioOf::Time);
}

}  // namespace bench
