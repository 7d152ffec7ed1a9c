// The decisions of a resumable download (DownloadScript::DownloadFile), kept apart from the requests
// and the file operations that carry them out, so that each can be checked on its own. They read and
// write plain values only. Internal to the resources folder; main thread, like the download.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"

namespace HttpNet::DownloadSteps {

// What is on disk before a download, and what the size probe found.
struct LocalFiles {
  // From the probe (0 when there was none, or the server's file is empty).
  uint64_t totalLength = 0;
  // Length of what the probe found on disk: the complete file, else the partial one.
  uint64_t alreadyDownloaded = 0;
  // Lengths of the complete file and of the partial file as they are now; empty when absent.
  std::optional<uint64_t> target;
  std::optional<uint64_t> partial;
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
  // Where the range starts; 0 asks for the whole file.
  uint64_t offset = 0;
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
};

// Reads the answer to a request that started at `offset`, with the partial file now `partialLength`
// long and the probe's `totalLength`.
Verdict ReadAnswer(const Answer& answer, uint64_t offset, uint64_t totalLength, uint64_t partialLength);

}  // namespace HttpNet::DownloadSteps
