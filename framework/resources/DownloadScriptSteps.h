// The decisions of a resumable download (DownloadScript::DownloadFile), kept apart from the requests
// and the file operations that carry them out, so that each can be checked on its own. They read and
// write plain values only. Internal to the resources folder; main thread, like the download.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/WebRequest.h"

namespace HttpNet::DownloadSteps {

// Longer validators are taken for none: no server sends one of that size, and it goes into a header.
inline constexpr std::size_t kMaxValidator = 1024;

// What ties the bytes of a partial file to one version of the server's file: the answer's strong ETag,
// else its Last-Modified; "" when it has neither (a weak ETag cannot vouch for bytes, and a value too
// long or holding control characters cannot go into a header). A partial file without one is never
// resumed: a range of another version would stitch two files into one that no server ever had.
std::string ValidatorOf(std::string_view etag, std::string_view lastModified);

// What is on disk before a download, and what the size probe found.
struct LocalFiles {
  // From the probe (0 when there was none, or the server's file is empty).
  uint64_t totalLength = 0;
  // Length of what the probe found on disk: the complete file, else the partial one.
  uint64_t alreadyDownloaded = 0;
  // Lengths of the complete file and of the partial file as they are now; empty when absent.
  std::optional<uint64_t> target;
  std::optional<uint64_t> partial;
  // The validator kept beside the partial file; empty when there is none.
  std::string validator = {};
};

struct Reconciled {
  enum class Action {
    Finished,       // the complete file is in place: nothing to fetch
    CommitPartial,  // the partial file is complete and only needs its final name
    Fetch,          // request the file from `offset`
  };
  Action action = Action::Fetch;
  bool removeTarget = false;
  bool removePartial = false;
  // The validator file goes with its partial file, and alone when the partial file is gone.
  bool removeValidator = false;
  // A partial file was dropped for want of a validator.
  bool unvalidated = false;
  // Where the range starts; 0 asks for the whole file.
  uint64_t offset = 0;
  // Sent as "If-Range" with a range: the server answers the whole file when its own has changed.
  std::string ifRange;
  // What counts as present for progress and time left.
  uint64_t alreadyDownloaded = 0;
  // Lengths found larger than the server's file, in the order they are logged.
  std::vector<uint64_t> oversized;
};

// Decides what of the local files can stand and where the request starts.
Reconciled ReconcileLocalFiles(const LocalFiles& files);

// The answer to one GET, as the request left it.
struct Answer {
  engine::WebRequestResult result = engine::WebRequestResult::InProgress;
  long status = 0;
  // The request's error, or "HTTP error <status>".
  std::string error;
  std::string contentRange;
  std::string contentLength;
  // ValidatorOf the answer's headers.
  std::string validator = {};
};

struct Verdict {
  enum class Kind {
    Failed,      // report the answer's error; the partial file stays for the next attempt
    Restart,     // the answer does not continue the partial file: drop it and ask for the whole file
    Incomplete,  // the answer came whole and still does not make the file
    Complete,    // the partial file is the file
  };
  Kind kind = Kind::Failed;
  // The length the file must have (0 when nobody said), and the partial file's length.
  uint64_t expected = 0;
  uint64_t length = 0;
  // Why the file starts again, for the log.
  std::string reason;
};

// Reads the answer to a request that started at `offset` with `ifRange`, with the partial file now
// `partialLength` long and the probe's `totalLength`. A part of another version than the partial file's
// (a server that ignores "If-Range") starts the file again.
Verdict ReadAnswer(const Answer& answer, uint64_t offset, std::string_view ifRange, uint64_t totalLength,
                   uint64_t partialLength);

}  // namespace HttpNet::DownloadSteps
