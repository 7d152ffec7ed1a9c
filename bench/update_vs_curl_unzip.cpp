// A whole content update through ResourcesUpdateManager with frames run back to back: the version
// answer, the download of the 200 MB patch archive (support/PatchArchive.h) over loopback, its
// extraction, the delete list and the version write, from an installed version that is one behind.
// Its peer, in the same run: `curl -o` of the same archive followed by `unzip -o -q` of it.
// Goal: at most 1.2x the peer's time.
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/web/WebRequest.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ResourcesUpdateManager.h"
#include "support/LoopbackHttp.h"
#include "support/PatchArchive.h"
#include "support/Ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kArchivePath = "/Android/0/902/new/old-new.zip";

class UpdateServer {
 public:
  UpdateServer() {
    std::ifstream in(m_archive.archive(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    m_body = std::make_shared<std::string>(bytes.str());
    m_http.server().Get("/Android/0/902/UpdateVersion.txt", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("new&2", "text/plain");
    });
    m_http.ServeBody(kArchivePath, m_body, "application/zip");
    m_http.Start();

    fs::create_directories(data() / "StreamingAssets" / "Android");
    std::ofstream(data() / "StreamingAssets" / "Android" / "UpdateVersion.txt") << "old&1";
  }
  std::string Base() const { return m_http.Base(); }
  fs::path data() const { return m_archive.root() / "data"; }
  fs::path Fresh(const char* name) const { return m_archive.Fresh(name); }

 private:
  bench::PatchArchive m_archive;
  std::shared_ptr<std::string> m_body;
  bench::LoopbackHttp m_http;
};

UpdateServer& Server() {
  static UpdateServer server;
  return server;
}

void BM_ResourcesUpdateManager(benchmark::State& state) {
  engine::PlayerOptions options;
  options.dataPath = Server().data();
  options.settings = {{"platform", "LinuxPlayer"}};
  engine::Player player(std::move(options));
  AssetBundlePath::updateUrl = Server().Base();
  ApplicationSettings::SetCheckUpdate(true);
  ApplicationSettings::SetVersion(902);
  ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
  const fs::path installed = Server().data() / "Persistent" / "Android";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(installed);
    state.ResumeTiming();
    bool over = false;
    manager.Init([&] { over = true; });
    manager.CheckUpdate();
    while (!over) player.RunFrame(0.0f);
    state.PauseTiming();
    std::ifstream version(installed / "UpdateVersion.txt");
    std::string text;
    version >> text;
    if (text != "new&2") {
      state.SkipWithError("the update did not go through");
      break;
    }
    state.ResumeTiming();
  }
  engine::WebRequest::ShutdownAll();
}

void BM_CurlUnzip(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path target = Server().Fresh("peer");
    fs::create_directories(target);
    const std::string archive = (target / "patch.zip").string();
    const std::string command = "curl -s -f --noproxy '*' -o '" + archive + "' '" + Server().Base() + kArchivePath +
                                "' && unzip -o -q '" + archive + "' -d '" + (target / "out").string() + "'";
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("curl or unzip failed");
      break;
    }
  }
}

BENCHMARK(BM_ResourcesUpdateManager)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);
BENCHMARK(BM_CurlUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  Server();
  return bench::RunWithRatio(argc, argv, "update_vs_curl_unzip",
                             "BM_ResourcesUpdateManager/iterations:2/repeats:3/real_time",
                             "BM_CurlUnzip/iterations:2/repeats:3/real_time", bench::RatioOf::Time);
}
