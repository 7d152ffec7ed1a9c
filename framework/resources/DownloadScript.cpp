#include "framework/resources/DownloadScript.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"
#include "framework/core/CoroutineHelper.h"

namespace fs = std::filesystem;

namespace HttpNet {
namespace {

// Strict decimal: a header such as "12abc" or "-5" is no length at all.
bool ParseUnsigned(std::string_view text, uint64_t& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// "bytes <first>-<last>/<total>" (total may be "*"); false when the header is not of that form.
bool ParseContentRange(std::string_view text, uint64_t& first, uint64_t& total, bool& totalKnown) {
  constexpr std::string_view unit = "bytes ";
  if (text.substr(0, unit.size()) != unit) return false;
  text.remove_prefix(unit.size());
  const size_t dash = text.find('-');
  const size_t slash = text.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return false;
  uint64_t last = 0;
  if (!ParseUnsigned(text.substr(0, dash), first) || !ParseUnsigned(text.substr(dash + 1, slash - dash - 1), last))
    return false;
  const std::string_view totalText = text.substr(slash + 1);
  totalKnown = totalText != "*";
  return !totalKnown || ParseUnsigned(totalText, total);
}

std::optional<uint64_t> FileLength(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

void RemoveFile(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

// Writes a successful answer to the partial file: a 206 continues it, any other 2xx answer is the whole
// file and starts it again from empty, so a server that ignores the range never doubles the start of the
// file. Nothing of an error answer is written.
class PartialFileHandler final : public engine::DownloadHandler {
 public:
  static constexpr size_t kWriteBuffer = 1 << 20;

  explicit PartialFileHandler(fs::path file) : m_path(std::move(file)) {}
  ~PartialFileHandler() override {
    if (m_file) std::fclose(m_file);
  }

 protected:
  bool BeginBody(long statusCode, std::string& error) override {
    if (statusCode < 200 || statusCode >= 300) return true;
    m_file = std::fopen(m_path.c_str(), statusCode == 206 ? "ab" : "wb");
    if (!m_file) {
      error = "cannot open " + m_path.string() + " for writing";
      return false;
    }
    // The body comes in pieces of a few kilobytes; gathering them spares the disk a write per piece.
    std::setvbuf(m_file, nullptr, _IOFBF, kWriteBuffer);
    return true;
  }
  bool ReceiveData(const char* data, size_t size, std::string& error) override {
    if (!m_file) return true;
    if (std::fwrite(data, 1, size, m_file) != size) {
      error = "cannot write " + m_path.string();
      return false;
    }
    return true;
  }
  bool EndBody(bool complete, std::string& error) override {
    if (!m_file) return true;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed) error = "cannot write " + m_path.string();
    return closed;
  }

 private:
  fs::path m_path;
  std::FILE* m_file = nullptr;
};

std::string RequestError(const engine::WebRequest& request) {
  if (!request.error().empty()) return request.error();
  return "HTTP error " + std::to_string(request.responseCode());
}

}  // namespace

struct DownloadScript::Attempt {
  engine::WebRequestResult result = engine::WebRequestResult::InProgress;
  long status = 0;
  std::string error;
  std::string contentRange;
  std::string contentLength;
};

fs::path DownloadScript::PartialPathOf(const fs::path& target) {
  fs::path partial = target;
  partial += ".part";
  return partial;
}

engine::Routine DownloadScript::GetFileSize(std::string url, std::string path, LengthAction onGetContentLength) {
  auto request = engine::WebRequest::Head(url);
  const fs::path target(path);
  // A complete file under the final name is what a finished download leaves; otherwise the partial
  // file's length is where the download resumes.
  std::optional<uint64_t> present = FileLength(target);
  if (!present) present = FileLength(PartialPathOf(target));
  if (present) {
    m_alreadyDownloaded = *present;
    engine::Debug::LogError("文件已存在，已下载" + std::to_string(*present));
  }
  co_await request->SendWebRequest();
  // An error page carries a length too, but it is the length of the page, not of the file.
  const long status = request->responseCode();
  if (request->result() != engine::WebRequestResult::Success || status < 200 || status >= 300)
    throw std::runtime_error("size probe of " + url + " failed: " + RequestError(*request));
  uint64_t length = 0;
  if (!ParseUnsigned(request->GetResponseHeader("Content-Length"), length))
    throw std::runtime_error("size probe of " + url + " failed: no Content-Length");
  totalLength = length;
  onGetContentLength(length);
}

void DownloadScript::GetFileSizeAsync(std::string url, std::string path, LengthAction onGetContentLength) {
  // Held by the routine's frame, so that a script dropping the object mid-probe does not pull it away.
  auto self = weak_from_this().lock();
  CoroutineHelper::Instance()->StartCoroutine([](std::shared_ptr<DownloadScript> keep, DownloadScript* script,
                                                 std::string url, std::string path,
                                                 LengthAction action) -> engine::Routine {
    co_await script->GetFileSize(std::move(url), std::move(path), std::move(action));
  }(self, this, std::move(url), std::move(path), std::move(onGetContentLength)));
}

void DownloadScript::UpdateProgress(uint64_t received) {
  // Without a known size there is no share to give: 0 rather than a number that is not finite.
  progress =
      totalLength == 0
          ? 0.0f
          : static_cast<float>(static_cast<double>(m_alreadyDownloaded + received) / static_cast<double>(totalLength));
}

engine::Routine DownloadScript::RunRequest(std::string url, uint64_t offset, SpeedAction speedFunc,
                                           std::shared_ptr<Attempt> attempt) {
  auto request = engine::WebRequest::Get(url);
  if (offset > 0) request->SetRequestHeader("Range", "bytes=" + std::to_string(offset) + "-");
  request->SetDownloadHandler(std::make_shared<PartialFileHandler>(PartialPathOf(path)));
  request->SendWebRequest();
  uint64_t lastReceived = 0;
  float lastReport = engine::Time::time();
  while (!request->IsDone()) {
    const uint64_t received = request->downloadedBytes();
    const float now = engine::Time::time();
    if (now - lastReport >= 1.0f) {
      lastReport = now;
      speed = received - lastReceived;
      lastReceived = received;
      if (speed != 0) {
        const uint64_t counted = m_alreadyDownloaded + received;
        leftTime = counted >= totalLength ? 0 : (totalLength - counted) / speed;
        speedFunc(*this);
      }
    }
    UpdateProgress(received);
    co_await engine::NextFrame{};
  }
  attempt->result = request->result();
  attempt->status = request->responseCode();
  attempt->error = RequestError(*request);
  attempt->contentRange = request->GetResponseHeader("Content-Range");
  attempt->contentLength = request->GetResponseHeader("Content-Length");
}

engine::Routine DownloadScript::DownloadFile(std::string url, std::string path, ProgressAction onProgressChange,
                                             SuccessAction onDownloadSuccess, FailAction onDownloadFail,
                                             SpeedAction speedFunc) {
  this->path = path;
  const fs::path target(path);
  const fs::path partial = PartialPathOf(target);
  auto fail = [&](const std::string& error) {
    engine::Debug::LogError(error);
    onDownloadFail(error);
  };

  if (std::optional<uint64_t> done = FileLength(target)) {
    if (totalLength == m_alreadyDownloaded) {
      engine::Debug::LogError("文件已下载完成，已下载" + std::to_string(*done));
      onDownloadSuccess();
      co_return;
    }
    // Only complete files are ever renamed into place, so one that is not of the expected size is not
    // ours to resume: it goes, and the download continues from the partial file if there is one.
    if (m_alreadyDownloaded > totalLength)
      engine::Debug::LogError("已下载部分异常过大，重新下载" + std::to_string(m_alreadyDownloaded) + "   " +
                              std::to_string(totalLength) + "   " + url);
    RemoveFile(target);
    m_alreadyDownloaded = FileLength(partial).value_or(0);
  } else if (totalLength > 0 && totalLength == m_alreadyDownloaded && FileLength(partial) == totalLength) {
    // Complete, but not yet renamed when the last attempt ended.
    std::error_code ec;
    fs::rename(partial, target, ec);
    if (ec) {
      fail("cannot move " + partial.string() + " to " + path + ": " + ec.message());
      co_return;
    }
    engine::Debug::LogError("文件已下载完成，已下载" + std::to_string(totalLength));
    onDownloadSuccess();
    co_return;
  }

  if (m_alreadyDownloaded > totalLength) {
    engine::Debug::LogError("已下载部分异常过大，重新下载" + std::to_string(m_alreadyDownloaded) + "   " +
                            std::to_string(totalLength) + "   " + url);
    RemoveFile(partial);
    m_alreadyDownloaded = 0;
  }
  uint64_t offset = FileLength(partial).value_or(0);
  if (totalLength > 0 && offset > totalLength) {
    RemoveFile(partial);
    offset = 0;
    m_alreadyDownloaded = 0;
  }

  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    fail("cannot create the folder of " + path + ": " + ec.message());
    co_return;
  }

  // A server that answers the range with the wrong part (or a range with the end of a file that is not
  // ours) gets one more chance at the whole file; a second odd answer is a failure.
  for (int round = 0; round < 2; ++round) {
    auto attempt = std::make_shared<Attempt>();
    co_await RunRequest(url, offset, speedFunc, attempt);
    co_await engine::NextFrame{};

    uint64_t expected = totalLength;
    bool restart = false;
    if (attempt->status == 416 && offset > 0) {
      // The range starts at the end: the partial file is complete only if it has the expected length.
      uint64_t first = 0, total = 0;
      bool totalKnown = false;
      if (expected == 0 && ParseContentRange(attempt->contentRange, first, total, totalKnown) && totalKnown)
        expected = total;
      restart = expected == 0 || offset != expected;
    } else if (attempt->result != engine::WebRequestResult::Success) {
      fail(attempt->error);
      co_return;
    } else if (attempt->status == 206) {
      uint64_t first = 0, total = 0;
      bool totalKnown = false;
      if (!ParseContentRange(attempt->contentRange, first, total, totalKnown) || first != offset) {
        restart = true;
      } else if (expected == 0 && totalKnown) {
        expected = total;
      }
    } else {
      uint64_t whole = 0;
      if (expected == 0 && ParseUnsigned(attempt->contentLength, whole)) expected = whole;
    }
    if (restart) {
      RemoveFile(partial);
      offset = 0;
      m_alreadyDownloaded = 0;
      continue;
    }

    const uint64_t length = FileLength(partial).value_or(0);
    if (expected != 0 && length != expected) {
      // The answer came whole and still does not make the file: the server's file is not the one the
      // probe measured, or the server cut its answer short, so no later range could make this right.
      RemoveFile(partial);
      fail("downloaded " + std::to_string(length) + " bytes of " + std::to_string(expected) + " from " + url);
      co_return;
    }
    fs::rename(partial, target, ec);
    if (ec) {
      fail("cannot move " + partial.string() + " to " + path + ": " + ec.message());
      co_return;
    }
    progress = 1.0f;
    speedFunc(*this);
    onDownloadSuccess();
    engine::Debug::Log("File successfully downloaded" + url);
    co_return;
  }
  fail("the server answered the range request of " + url + " with another part of the file");
}

void DownloadScript::DownloadFileAsync(std::string url, std::string path, ProgressAction onProgressChange,
                                       SuccessAction onDownloadSuccess, FailAction onDownloadFail,
                                       SpeedAction speedFunc) {
  auto self = weak_from_this().lock();
  CoroutineHelper::Instance()->StartCoroutine([](std::shared_ptr<DownloadScript> keep, DownloadScript* script,
                                                 std::string url, std::string path, ProgressAction progress,
                                                 SuccessAction success, FailAction failed,
                                                 SpeedAction speed) -> engine::Routine {
    co_await script->DownloadFile(std::move(url), std::move(path), std::move(progress), std::move(success),
                                  std::move(failed), std::move(speed));
  }(self, this, std::move(url), std::move(path), std::move(onProgressChange), std::move(onDownloadSuccess),
                                                                    std::move(onDownloadFail), std::move(speedFunc)));
}

}  // namespace HttpNet
