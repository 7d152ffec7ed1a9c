// The resumable file download: a HEAD request learns the full size, a ranged GET continues what an
// earlier attempt left, and progress, speed and time left reach the caller once a second. The asset-bundle
// manager fetches missing bundles with it, and the scripts use it directly. Exported to the scripts.
//
// Nothing but a complete file ever stands under the destination name: the body goes to a partial file
// beside it (PartialPathOf) and is renamed into place only once its length is the expected total. A
// failed or broken download leaves the partial file for the next attempt to resume. Beside it goes the
// validator of the answer that began it (ValidatorPathOf: its ETag, else its Last-Modified): a resume
// asks for the rest only "If-Range" the server's file is still that version, and a partial file without
// a validator, or an answer of another version, starts again from byte 0, so the bytes of one file never
// come from two versions of it.
//
// One object carries one download: GetFileSize runs to its end first, then DownloadFile on the same
// object, which counts from the size and offset the probe found. Both are routines that use the object,
// so it must outlive them; the Async forms keep it alive themselves when it is owned by a shared_ptr.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace HttpNet {

namespace DownloadSteps {
struct Answer;
}

class DownloadScript : public std::enable_shared_from_this<DownloadScript> {
 public:
  using LengthAction = std::function<void(uint64_t)>;
  using ProgressAction = std::function<void(float)>;
  using SuccessAction = std::function<void()>;
  using FailAction = std::function<void(const std::string&)>;
  using SpeedAction = std::function<void(DownloadScript&)>;

  // HEAD for `url`: notes the length of what is already at `path` (the complete file, else the partial
  // one) in alreadyDownloaded, then sets totalLength from "Content-Length" and calls onGetContentLength.
  // An answer that is no success, or has no length, ends the routine with a std::runtime_error and
  // leaves totalLength as it was.
  engine::Routine GetFileSize(std::string url, std::string path, LengthAction onGetContentLength);
  void GetFileSizeAsync(std::string url, std::string path, LengthAction onGetContentLength);

  // GET for `url` into `path`, resuming the partial file with a "Range" request. onProgressChange is
  // accepted and never called: progress reaches the caller through speedFunc and `progress`. The other
  // three callbacks are required.
  engine::Routine DownloadFile(std::string url, std::string path, ProgressAction onProgressChange,
                               SuccessAction onDownloadSuccess, FailAction onDownloadFail, SpeedAction speedFunc);
  void DownloadFileAsync(std::string url, std::string path, ProgressAction onProgressChange,
                         SuccessAction onDownloadSuccess, FailAction onDownloadFail, SpeedAction speedFunc);

  // Length of the file found by the size probe; readable by the scripts, not writable.
  uint64_t GetAlreadyDownloaded() const { return m_alreadyDownloaded; }

  // The file the body of a download into `path` goes to until it is complete.
  static std::filesystem::path PartialPathOf(const std::filesystem::path& path);
  // The file beside it that names the version of the server's file the partial file holds.
  static std::filesystem::path ValidatorPathOf(const std::filesystem::path& path);

  // Full size in bytes, from the HEAD answer.
  uint64_t totalLength = 0;
  // Bytes received between the last two speed reports.
  uint64_t speed = 0;
  // Destination of the running download.
  std::string path;
  // Report intervals (about seconds) still needed at the last speed.
  uint64_t leftTime = 0;
  // Share of the file present, 0 to 1.
  float progress = 0.0f;

 private:
  // One GET: sends it, reports speed and progress every frame until it is done and fills `answer`.
  engine::Routine RunRequest(std::string url, uint64_t offset, std::string ifRange, SpeedAction speedFunc,
                             std::shared_ptr<DownloadSteps::Answer> answer);
  void UpdateProgress(uint64_t received);

  uint64_t m_alreadyDownloaded = 0;
};

}  // namespace HttpNet
