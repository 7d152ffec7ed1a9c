// The points of an update at which the files on disk change: after each of them the content must
// still come out right at the next start, whatever stops the process there. The observer lets a test
// stop the process at exactly one of them. Any thread calls Reached (the extractor's renames run on a
// pool thread); the observer is set before an apply starts and only read afterwards.
#pragma once

#include <functional>
#include <string_view>

namespace UpdateSteps {

inline constexpr std::string_view kShippedVersionCopied = "shipped-version-copied";
inline constexpr std::string_view kDownloadStarted = "download-started";
inline constexpr std::string_view kDownloaded = "downloaded";
inline constexpr std::string_view kStaged = "staged";
inline constexpr std::string_view kRenamed = "renamed";
inline constexpr std::string_view kPlaced = "placed";
inline constexpr std::string_view kExtracted = "extracted";
inline constexpr std::string_view kDeleteListApplied = "delete-list-applied";
inline constexpr std::string_view kArchiveRemoved = "archive-removed";
inline constexpr std::string_view kVersionStaged = "version-staged";
inline constexpr std::string_view kVersionWritten = "version-written";

inline std::function<void(std::string_view step)> observer;

inline void Reached(std::string_view step) {
  if (observer) observer(step);
}

}  // namespace UpdateSteps
