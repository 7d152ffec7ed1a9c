// What the download benchmarks share: a 256 MB file served over loopback by cpp-httplib (ranges
// answered, so that a resume gets 206 and the tail, and the file's version as its ETag), a Player on a temporary folder
// for DownloadScript, and curl, the peer, run through the shell in the same process run.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Player.h"
#include "engine/web/WebRequest.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/resources/DownloadScript.h"
#include "support/LoopbackHttp.h"

namespace bench {

constexpr uint64_t kFileSize = 256ull << 20;
// The version of the file, sent as its ETag: a resume continues only a partial file of it.
constexpr const char* kFileVersion = "\"file-v1\"";

class LoopbackFile {
 public:
  LoopbackFile() : m_body(std::make_shared<std::string>(kFileSize, '\0')) {
    for (uint64_t i = 0; i < kFileSize; ++i) (*m_body)[i] = static_cast<char>((i * 131) >> 7);
    m_root = std::filesystem::temp_directory_path() / ("download-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_root);
    m_http.ServeBody("/file.bin", m_body, "application/octet-stream", kFileVersion);
    m_http.Start();
  }
  ~LoopbackFile() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  std::string Url() const { return m_http.Base() + "/file.bin"; }
  const std::filesystem::path& root() const { return m_root; }

  // curl's run, as its command line; false when it failed or wrote something else than the file.
  bool Curl(const std::filesystem::path& out, bool resume) const {
    const std::string command = std::string("curl -s -f --noproxy '*' ") + (resume ? "-C - " : "") + "-o '" +
                                out.string() + "' '" + Url() + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::file_size(out) == kFileSize;
  }

 private:
  std::shared_ptr<std::string> m_body;
  std::filesystem::path m_root;
  LoopbackHttp m_http;
};

// A Player whose frames run back to back, the download fetched through DownloadScript as the bundle
// manager's web fallback does: the size probe, then the download.
class DownloadRunner {
 public:
  explicit DownloadRunner(const std::filesystem::path& dataPath) {
    engine::PlayerOptions options;
    options.dataPath = dataPath;
    m_player = std::make_unique<engine::Player>(options);
  }
  ~DownloadRunner() {
    engine::WebRequest::ShutdownAll();
    m_player.reset();
  }

  bool Download(const std::string& url, const std::filesystem::path& target) {
    auto script = std::make_shared<HttpNet::DownloadScript>();
    bool ended = false;
    bool ok = false;
    CoroutineHelper::Instance()->StartCoroutine([](std::shared_ptr<HttpNet::DownloadScript> s, std::string url,
                                                   std::string path, bool* ended, bool* ok) -> engine::Routine {
      co_await s->GetFileSize(url, path, [](uint64_t) {});
      co_await s->DownloadFile(
          url, path, nullptr, [ok] { *ok = true; }, [](const std::string&) {}, [](HttpNet::DownloadScript&) {});
      *ended = true;
    }(script, url, target.string(), &ended, &ok));
    while (!ended) m_player->RunFrame(1.0f / 60.0f);
    return ok && std::filesystem::file_size(target) == kFileSize;
  }

 private:
  std::unique_ptr<engine::Player> m_player;
};

}  // namespace bench
