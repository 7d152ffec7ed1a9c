// The archive extractor the content updater and the scripts hold: extraction into a folder (on the
// thread pool or on the calling thread), its progress, and packing a folder into an archive.
// Exported to the scripts. Which thread may call what is said by each implementation.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ThreadPool.h"

class ICompression {
 public:
  using ProgressAction = std::function<void(float)>;
  using Task = std::shared_ptr<engine::TaskOperation<void>>;

  virtual ~ICompression() = default;

  // Share of the entries handled by the running or last extraction, 0 to 1.
  virtual float GetDecompressProgress() = 0;
  virtual void Compress(const std::string& sourceDirectoryName, const std::string& destinationArchiveFileName) = 0;
  // The extraction on a thread-pool task; the task completes on the main thread once it has ended and
  // fails with the extraction's error.
  virtual Task DeCompress(const std::string& sourceArchiveFileName, const std::string& destinationDirectoryName,
                          bool overwrite, ProgressAction progressFunc) = 0;
  // The same extraction on the calling thread; throws on failure.
  virtual void DeCompressSync(const std::string& sourceArchiveFileName, const std::string& destinationDirectoryName,
                              bool overwrite, ProgressAction progressFunc) = 0;

 protected:
  ICompression() = default;
  ICompression(const ICompression&) = default;
  ICompression& operator=(const ICompression&) = default;
};
