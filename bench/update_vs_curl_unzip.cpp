// A whole content update through ResourcesUpdateManager with frames run back to back: the version
// answer, the download of a 200 MB patch archive over loopback, its extraction, the check of every
// bundle it brings, the delete list and the version write, from an installed version that is one
// behind. The content is the packer's: 2,000 bundles of 100 KB (half compressible text, half random
// bytes) as the next version of a one-bundle content, and the patch between them from its patch mode.
// Its peer, in the same run: `curl -o` of the same archive followed by `unzip -o -q` of it.
// Goal: at most 1.2x the peer's time.
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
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
#include "support/Ratio.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"
#include "tools/bundle-pack/Patcher.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBundles = 2000;
constexpr std::size_t kBundleSize = 100 * 1000;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writes a content source of `count` bundles, "bundles/group<i % 20>/bundle<i>", each one file of `size`
// bytes, and packs it into `data` as `version`.
void PackContent(const fs::path& source, const fs::path& data, int count, std::size_t size, int version) {
  std::mt19937_64 random(11);
  const std::string words = "bundle asset texture window effect scene module ";
  nlohmann::json bundles = nlohmann::json::object();
  std::string bytes(size, '\0');
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      for (std::size_t k = 0; k < size; ++k) bytes[k] = words[(k * 7 + i + (k >> 9)) % words.size()];
    } else {
      for (std::size_t k = 0; k < size; k += 8) {
        const std::uint64_t v = random();
        for (std::size_t b = 0; b < 8 && k + b < size; ++b) bytes[k + b] = static_cast<char>(v >> (8 * b));
      }
    }
    const std::string name = "bundles/group" + std::to_string(i % 20) + "/bundle" + std::to_string(i);
    bundlepack::WriteFileAtomically(source / (name + ".bytes"), bytes);
    bundles[name] = {{"files", {name + ".bytes"}}};
  }
  bundlepack::WriteFileAtomically(
      source / "bundles.json", nlohmann::json{{"appVer", "1.0.0"}, {"version", version}, {"bundles", bundles}}.dump());
  bundlepack::Pack(bundlepack::PackOptions{source, {}, data});
}

class UpdateServer {
 public:
  UpdateServer() : m_root(fs::temp_directory_path() / ("update-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(m_root);
    PackContent(m_root / "old-source", data(), 1, 100, 1);
    PackContent(m_root / "new-source", m_root / "next", kBundles, kBundleSize, 2);
    const bundlepack::PatchResult patch = bundlepack::MakePatch({data(), m_root / "next", m_root / "tree", 0, 902});
    m_version = patch.toMd5 + "&2";
    m_archivePath = "/Android/0/902/" + patch.toMd5 + "/" + patch.fromMd5 + "-" + patch.toMd5 + ".zip";
    m_body = std::make_shared<std::string>(ReadText(patch.archive));
    m_http.server().Get("/Android/0/902/UpdateVersion.txt",
                        [version = m_version](const httplib::Request&, httplib::Response& response) {
                          response.set_content(version, "text/plain");
                        });
    m_http.ServeBody(m_archivePath, m_body, "application/zip");
    m_http.Start();
  }
  ~UpdateServer() {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  std::string Base() const { return m_http.Base(); }
  const std::string& archivePath() const { return m_archivePath; }
  const std::string& version() const { return m_version; }
  fs::path data() const { return m_root / "data"; }
  fs::path Fresh(const char* name) const {
    const fs::path target = m_root / name;
    fs::remove_all(target);
    return target;
  }

 private:
  fs::path m_root;
  std::string m_version;
  std::string m_archivePath;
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
    if (text != Server().version()) {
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
    const std::string command = "curl -s -f --noproxy '*' -o '" + archive + "' '" + Server().Base() +
                                Server().archivePath() + "' && unzip -o -q '" + archive + "' -d '" +
                                (target / "out").string() + "'";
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
