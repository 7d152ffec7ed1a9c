// Threads: PartialFileHandler's hooks run on the web thread while a request runs; everything else runs on
// the main thread.
#include "framework/resources/DownloadScript.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebHeaders.h"
#include "engine/web/WebRequest.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/DownloadScriptSteps.h"

namespace fs = std::filesystem;

namespace HttpNet {
namespace {

// A validator goes back to the server in a header, so it must be one that fits there.
bool UsableValidator(std::string_view value) {
  if (value.empty() || value.size() > DownloadSteps::kMaxValidator) return false;
  for (const char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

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

// The validator file: one line of text, ours, but read like anything on disk that a crash or a hand may
// have changed.
std::string ReadValidator(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text(DownloadSteps::kMaxValidator + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  // Held to the rules of a validator from a header: an edited file may hold anything.
  return UsableValidator(text) ? text : std::string();
}

// Without it the partial file is merely not resumed, so a failed write is no reason to stop.
void WriteValidator(const fs::path& file, const std::string& validator) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(validator.data(), static_cast<std::streamsize>(validator.size()));
  out.close();
  if (!out) RemoveFile(file);
}

std::string HeaderOf(const engine::WebHeaders& headers, std::string_view name) {
  const std::string* value = engine::FindHeader(headers, name);
  return value ? *value : std::string();
}

// Writes a successful answer to the partial file. A 206 continues it, and only when it comes from the
// version the partial file was begun with (`expected`, sent as "If-Range"); any other 2xx answer is the
// whole file and starts it again from empty, under the answer's own validator, so a server that ignores
// the range never doubles the start of the file. Nothing of an error answer is written.
class PartialFileHandler final : public engine::DownloadHandler {
 public:
  static constexpr size_t kWriteBuffer = 1 << 20;

  PartialFileHandler(fs::path file, fs::path validatorFile, std::string expected)
      : m_path(std::move(file)), m_validatorPath(std::move(validatorFile)), m_expected(std::move(expected)) {}
  ~PartialFileHandler() override {
    if (m_file) std::fclose(m_file);
  }

 protected:
  bool BeginBody(long statusCode, const engine::WebHeaders& headers, std::string& error) override {
    if (statusCode < 200 || statusCode >= 300) return true;
    const std::string validator =
        DownloadSteps::ValidatorOf(HeaderOf(headers, "ETag"), HeaderOf(headers, "Last-Modified"));
    if (statusCode == 206 && !m_expected.empty()) {
      if (validator != m_expected) {
        error = "the answer continues another version of the file (validator " + ContainedPath::Quoted(validator) +
                ", the partial file's " + ContainedPath::Quoted(m_expected) + ")";
        return false;
      }
      m_file = std::fopen(m_path.c_str(), "ab");
    } else {
      // The old validator goes first: no stop may leave it beside bytes of another version.
      RemoveFile(m_validatorPath);
      m_file = std::fopen(m_path.c_str(), "wb");
      if (m_file && !validator.empty()) WriteValidator(m_validatorPath, validator);
    }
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
  fs::path m_validatorPath;
  std::string m_expected;
  std::FILE* m_file = nullptr;
};

std::string RequestError(const engine::WebRequest& request) {
  if (!request.error().empty()) return request.error();
  return "HTTP error " + std::to_string(request.responseCode());
}

// The commit: the complete partial file takes the final name. "" once it stands there, else the error.
std::string Commit(const fs::path& partial, const std::string& target) {
  std::error_code ec;
  fs::rename(partial, target, ec);
  if (!ec) return {};
  return "cannot move " + partial.string() + " to " + target + ": " + ec.message();
}

}  // namespace

namespace DownloadSteps {

std::string ValidatorOf(std::string_view etag, std::string_view lastModified) {
  if (!etag.starts_with("W/") && UsableValidator(etag)) return std::string(etag);
  if (UsableValidator(lastModified)) return std::string(lastModified);
  return {};
}

Reconciled ReconcileLocalFiles(const LocalFiles& files) {
  Reconciled local;
  local.alreadyDownloaded = files.alreadyDownloaded;
  if (files.target && files.totalLength == files.alreadyDownloaded) {
    local.action = Reconciled::Action::Finished;
    return local;
  }
  std::optional<uint64_t> partial = files.partial;
  if (partial && files.validator.empty()) {
    // Bytes of no known version: neither continued nor taken for complete.
    local.unvalidated = true;
    local.removePartial = true;
    partial.reset();
    if (!files.target) local.alreadyDownloaded = 0;
  }
  if (files.target) {
    // Only complete files are ever renamed into place, so one that is not of the expected size is not
    // ours to resume: it goes, and the download continues from the partial file if there is one.
    if (files.alreadyDownloaded > files.totalLength) local.oversized.push_back(files.alreadyDownloaded);
    local.removeTarget = true;
    local.alreadyDownloaded = partial.value_or(0);
  } else if (files.totalLength > 0 && files.totalLength == files.alreadyDownloaded && partial == files.totalLength) {
    // Complete, but not yet renamed when the last attempt ended.
    local.action = Reconciled::Action::CommitPartial;
    local.removeValidator = true;
    return local;
  }
  if (local.alreadyDownloaded > files.totalLength) {
    local.oversized.push_back(local.alreadyDownloaded);
    local.removePartial = true;
    partial.reset();
    local.alreadyDownloaded = 0;
  }
  // The partial file as it is now, which may have grown since the probe measured it.
  local.offset = partial.value_or(0);
  if (files.totalLength > 0 && local.offset > files.totalLength) {
    local.removePartial = true;
    partial.reset();
    local.offset = 0;
    local.alreadyDownloaded = 0;
  }
  if (local.offset > 0) local.ifRange = files.validator;
  // A validator vouches only for the partial file beside it.
  local.removeValidator = !files.validator.empty() && !partial;
  local.action = Reconciled::Action::Fetch;
  return local;
}

Verdict ReadAnswer(const Answer& answer, uint64_t offset, std::string_view ifRange, uint64_t totalLength,
                   uint64_t partialLength) {
  Verdict verdict;
  verdict.expected = totalLength;
  verdict.length = partialLength;
  // A part must come from the version the partial file holds; the handler wrote none of another. An
  // answer of no part (416) need not name one, but one that names another version is not believed.
  if (offset > 0 && ((answer.status == 206 && (answer.validator.empty() || answer.validator != ifRange)) ||
                     (answer.status == 416 && !answer.validator.empty() && answer.validator != ifRange))) {
    verdict.kind = Verdict::Kind::Restart;
    verdict.reason = "the server's file is not the version the partial file was begun with";
    return verdict;
  }
  if (answer.status == 416 && offset > 0) {
    // The range starts at the end: the partial file is complete only if it has the expected length.
    uint64_t first = 0, total = 0;
    bool totalKnown = false;
    if (verdict.expected == 0 && ParseContentRange(answer.contentRange, first, total, totalKnown) && totalKnown)
      verdict.expected = total;
    if (verdict.expected == 0 || offset != verdict.expected) {
      verdict.kind = Verdict::Kind::Restart;
      verdict.reason = "the range at the end of the partial file is not the end of the server's file";
      return verdict;
    }
  } else if (answer.result != engine::WebRequestResult::Success || answer.status < 200 || answer.status >= 300) {
    // The partial file handler writes no answer but a 2xx one: any other leaves the partial file as it
    // was, which is no reason to call it complete, nor to drop it.
    verdict.kind = Verdict::Kind::Failed;
    return verdict;
  } else if (answer.status == 206) {
    uint64_t first = 0, total = 0;
    bool totalKnown = false;
    if (!ParseContentRange(answer.contentRange, first, total, totalKnown) || first != offset) {
      verdict.kind = Verdict::Kind::Restart;
      verdict.reason = "the server answered with another part of the file than the one asked for";
      return verdict;
    }
    if (verdict.expected == 0 && totalKnown) verdict.expected = total;
  } else {
    // Any other 2xx answer is the whole file, written from the start.
    uint64_t whole = 0;
    if (verdict.expected == 0 && ParseUnsigned(answer.contentLength, whole)) verdict.expected = whole;
  }
  // The answer came whole and still does not make the file: the server's file is not the one the probe
  // measured, or the server cut its answer short.
  verdict.kind =
      verdict.expected != 0 && partialLength != verdict.expected ? Verdict::Kind::Incomplete : Verdict::Kind::Complete;
  return verdict;
}

}  // namespace DownloadSteps

fs::path DownloadScript::PartialPathOf(const fs::path& target) {
  fs::path partial = target;
  partial += ".part";
  return partial;
}

fs::path DownloadScript::ValidatorPathOf(const fs::path& target) {
  fs::path validator = PartialPathOf(target);
  validator += ".validator";
  return validator;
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

engine::Routine DownloadScript::RunRequest(std::string url, uint64_t offset, std::string ifRange, SpeedAction speedFunc,
                                           std::shared_ptr<DownloadSteps::Answer> answer) {
  auto request = engine::WebRequest::Get(url);
  if (offset > 0) {
    request->SetRequestHeader("Range", "bytes=" + std::to_string(offset) + "-");
    request->SetRequestHeader("If-Range", ifRange);
  }
  request->SetDownloadHandler(
      std::make_shared<PartialFileHandler>(PartialPathOf(path), ValidatorPathOf(path), offset > 0 ? ifRange : ""));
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
  answer->result = request->result();
  answer->status = request->responseCode();
  answer->error = RequestError(*request);
  answer->contentRange = request->GetResponseHeader("Content-Range");
  answer->contentLength = request->GetResponseHeader("Content-Length");
  answer->validator =
      DownloadSteps::ValidatorOf(request->GetResponseHeader("ETag"), request->GetResponseHeader("Last-Modified"));
}

engine::Routine DownloadScript::DownloadFile(std::string url, std::string path, ProgressAction onProgressChange,
                                             SuccessAction onDownloadSuccess, FailAction onDownloadFail,
                                             SpeedAction speedFunc) {
  using DownloadSteps::Reconciled;
  using DownloadSteps::Verdict;
  this->path = path;
  const fs::path target(path);
  const fs::path partial = PartialPathOf(target);
  const fs::path validator = ValidatorPathOf(target);
  auto fail = [&](const std::string& error) {
    engine::Debug::LogError(error);
    onDownloadFail(error);
  };

  const std::optional<uint64_t> done = FileLength(target);
  const Reconciled local = DownloadSteps::ReconcileLocalFiles(
      {totalLength, m_alreadyDownloaded, done, FileLength(partial), ReadValidator(validator)});
  for (const uint64_t length : local.oversized)
    engine::Debug::LogError("已下载部分异常过大，重新下载" + std::to_string(length) + "   " +
                            std::to_string(totalLength) + "   " + url);
  if (local.unvalidated)
    engine::Debug::LogError("DownloadScript: " + partial.string() +
                            " has no validator of the version it came from, so it is not continued: " + url +
                            " is downloaded from the start");
  switch (local.action) {
    case Reconciled::Action::Finished:
      engine::Debug::LogError("文件已下载完成，已下载" + std::to_string(*done));
      onDownloadSuccess();
      co_return;
    case Reconciled::Action::CommitPartial:
      if (const std::string error = Commit(partial, path); !error.empty()) {
        fail(error);
        co_return;
      }
      RemoveFile(validator);
      engine::Debug::LogError("文件已下载完成，已下载" + std::to_string(totalLength));
      onDownloadSuccess();
      co_return;
    case Reconciled::Action::Fetch: break;
  }
  if (local.removeTarget) RemoveFile(target);
  if (local.removePartial) RemoveFile(partial);
  if (local.removeValidator) RemoveFile(validator);
  m_alreadyDownloaded = local.alreadyDownloaded;
  uint64_t offset = local.offset;
  std::string ifRange = local.ifRange;

  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    fail("cannot create the folder of " + path + ": " + ec.message());
    co_return;
  }

  // A server that answers the range with the wrong part (or a range with the end of a file that is not
  // ours) gets one more chance at the whole file; a second odd answer is a failure.
  for (int round = 0; round < 2; ++round) {
    auto answer = std::make_shared<DownloadSteps::Answer>();
    co_await RunRequest(url, offset, ifRange, speedFunc, answer);
    co_await engine::NextFrame{};
    const Verdict verdict =
        DownloadSteps::ReadAnswer(*answer, offset, ifRange, totalLength, FileLength(partial).value_or(0));
    switch (verdict.kind) {
      case Verdict::Kind::Failed: fail(answer->error); co_return;
      case Verdict::Kind::Restart:
        engine::Debug::LogError("DownloadScript: " + url + ": " + verdict.reason + "; it is downloaded from the start");
        RemoveFile(partial);
        RemoveFile(validator);
        offset = 0;
        ifRange.clear();
        m_alreadyDownloaded = 0;
        continue;
      case Verdict::Kind::Incomplete:
        // No later range could make this file right, so nothing of it is kept.
        RemoveFile(partial);
        RemoveFile(validator);
        fail("downloaded " + std::to_string(verdict.length) + " bytes of " + std::to_string(verdict.expected) +
             " from " + url);
        co_return;
      case Verdict::Kind::Complete:
        if (const std::string error = Commit(partial, path); !error.empty()) {
          fail(error);
          co_return;
        }
        RemoveFile(validator);
        progress = 1.0f;
        speedFunc(*this);
        onDownloadSuccess();
        engine::Debug::Log("File successfully downloaded" + url);
        co_return;
    }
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
