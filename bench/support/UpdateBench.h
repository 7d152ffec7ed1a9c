// The content-update benchmarks. Ours: a whole update through ResourcesUpdateManager, from an
// installed version one behind: the version answer, the download of the patch archive over loopback,
// its extraction, the delete list, the version write. The frames are paced at 45 fps, the client's
// frame rate, on the real clock, so the main thread sleeps between frames as it does in the client.
// Peer: `curl -o` of the same archive, then `unzip` run as as many processes at once as the extractor
// has threads over disjoint groups of the entries, then (when the patch deletes files) `rm` of the
// files its delete list names and of the list. Both start from the same installed files and are
// checked to end with the same tree before timing.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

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

namespace bench {

constexpr const char* kPatchUrlPath = "/Android/0/902/new/old-new.zip";
constexpr double kClientFps = 45.0;

class UpdateServer {
 public:
  explicit UpdateServer(ArchiveSpec spec) : m_archive(spec), m_names(EntryNames(m_archive.archive())) {
    std::ifstream in(m_archive.archive(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    m_body = std::make_shared<std::string>(bytes.str());
    m_http.server().Get("/Android/0/902/UpdateVersion.txt", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("new&2", "text/plain");
    });
    m_http.ServeBody(kPatchUrlPath, m_body, "application/zip");
    m_http.Start();
    fs::create_directories(data() / "StreamingAssets" / "Android");
    std::ofstream(data() / "StreamingAssets" / "Android" / "UpdateVersion.txt") << "old&1";
  }

  fs::path data() const { return m_archive.root() / "data"; }
  fs::path installed() const { return data() / "Persistent" / "Android"; }
  std::string Base() const { return m_http.Base(); }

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
    return text == "new&2";
  }
  void ResetInstalled(const fs::path& bundleFolder) const {
    fs::remove_all(installed());
    m_archive.Preinstall(bundleFolder);
  }

  // The peer into `folder`/out, the archive downloaded to `folder`/patch.zip.
  std::string PeerCommand(const fs::path& folder) const {
    const fs::path archive = folder / "patch.zip", out = folder / "out";
    std::string command = "curl -s -f --noproxy '*' -o '" + archive.string() + "' '" + Base() + kPatchUrlPath +
                          "' && " + ParallelUnzip(archive, m_names, out, engine::ThreadPool::WorkerCount());
    if (!m_archive.deleted().empty())
      command = "(" + command + ") && cd '" + out.string() + "' && xargs -a delete.txt rm -f && rm -f delete.txt";
    return command;
  }
  // A fresh folder for the peer: its installed files in place and the entries' folders made.
  fs::path FreshPeerFolder() const {
    const fs::path folder = m_archive.Fresh("peer");
    MakeFolders(folder / "out", m_names);
    m_archive.Preinstall(folder / "out");
    return folder;
  }

 private:
  PatchArchive m_archive;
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
  return RunWithRatio(argc, argv, id, "BM_Update/iterations:2/repeats:3/real_time",
                      "BM_CurlUnzip/iterations:2/repeats:3/real_time", RatioOf::Time);
}

}  // namespace bench
