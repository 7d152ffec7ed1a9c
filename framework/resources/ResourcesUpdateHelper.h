// The content updater's static helpers: reading version texts, comparing MD5 tables and applying a
// patch archive to a bundle folder. Exported to the scripts.
// Main thread only; the extraction, the bundle check and the placing inside an apply run on the thread
// pool (CheckIncomingBundles, PlaceIncoming and CheckAndPlace run on the calling thread, the check with
// pool helpers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/InsertionOrderedMap.h"

class PatchStream;

class ResourcesUpdateHelper {
 public:
  using Md5Table = InsertionOrderedMap<std::string>;
  // Told whether the apply went through, and why not.
  using ApplyDone = std::function<void(bool ok, const std::string& error)>;

  // "<md5>&<number>": the MD5 text as it stands and the number as ParseDecimalInt reads it (a signed
  // 32-bit decimal, white space around it allowed), further "&" pieces ignored. Any failure gives ""
  // and 0 together.
  static std::pair<std::string, int> parseVersion(std::string_view text);

  // Walks `newDic` in its order: new keys and keys whose MD5 changed go to `toUpdate`; `toDelete` gets
  // the keys of `oldDic`, in its order, that `newDic` lacks. A missing or empty old table updates all.
  static void CalculateVersionDiff(const Md5Table* oldDic, const Md5Table& newDic, std::vector<std::string>& toUpdate,
                                   std::vector<std::string>& toDelete);

  // Applies `zipPath` to `resPath`: ApplyPatch without removing the archive or a completion handler.
  static void ProcessDiff(const std::string& zipPath, const std::string& resPath, const std::string& version);

  // Extracts the archive through the shared extractor into the incoming folder beside `resPath`, opens
  // every bundle it brings (a patch that would leave the client unable to start must never be
  // installed), and only then renames its files over those of `resPath`; once that has finished, applies
  // and removes "delete.txt"; removes the archive when `removeArchive` is set (once it is extracted, on
  // a pool thread, and always before the version is written, so that no stop leaves it behind once the
  // content is current); and last writes `version`
  // to the version file beside `resPath`, through a temporary file and a rename. An extraction or a
  // bundle that fails writes no version and replaces nothing, so the installed version stays and the
  // next check applies the patch again; it is logged and reported through `done`, never as done.
  // With `stream`, the archive was unpacked into the incoming folder while it downloaded: once the
  // archive's directory agrees with what the stream unpacked, the extraction and the bundle check are
  // done; otherwise the archive is extracted and checked as without one.
  static void ApplyPatch(const std::string& zipPath, const std::string& resPath, const std::string& version,
                         bool removeArchive, ApplyDone done, std::shared_ptr<PatchStream> stream = nullptr);
  // The check CheckIncomingBundles makes of one file, for a stream to make as it unpacks: "" or why the
  // file named `name` (relative to the patch) is refused. Any thread.
  static std::string CheckPatchFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                    const std::filesystem::path& file);

  // The delete list of `resPath` ("delete.txt", one relative path per line), applied and then removed.
  // Lines are trimmed of a byte-order mark, CR and blanks; empty lines, folders and missing files
  // delete nothing, and a line that could leave `resPath` is skipped and logged. Returns the files
  // deleted.
  static std::vector<std::string> ApplyDeleteList(const std::string& resPath);

  // Where ApplyPatch extracts the archive before anything of `resPath` is replaced: beside it, so that
  // its files are renamed into place on the same file system, and outside it, so that no bundle name
  // can reach into it.
  static std::string IncomingFolderFor(const std::string& resPath);
  // Opens every file of the extracted patch but its delete list as a bundle (archive, index, and a
  // manifest it holds), on the calling thread and pool helpers; throws std::runtime_error naming the
  // first that does not open.
  static void CheckIncomingBundles(const std::string& incoming);
  // Renames every file of the extracted patch over its place in `resPath`, the manifest bundle last,
  // then removes the incoming folder. A folder `resPath` lacks goes in whole, with one rename. Throws
  // std::runtime_error.
  static void PlaceIncoming(const std::string& incoming, const std::string& resPath);
  // Both, over one listing of the incoming folder.
  static void CheckAndPlace(const std::string& incoming, const std::string& resPath);

  // "UpdateVersion.txt" in the folder that contains `resPath`.
  static std::string VersionFileFor(const std::string& resPath);
  // Writes `text` (no line end, no byte-order mark) beside `path` and renames it over `path`. Throws
  // std::runtime_error.
  static void WriteVersionFile(const std::string& path, std::string_view text);

  // Why an MD5 text of a version file cannot be put into an address or a file name ("" when it can): it
  // must be one name by the containment rule (ContainedPath), no longer than kMaxMd5Length, and letters,
  // digits, "-", "_" and "." only, with no "..", not dots only, and not empty.
  static std::string UnsafeMd5Reason(std::string_view md5);
  // An MD5 is 32 hexadecimal characters; the cap leaves room for a longer digest and for a channel's
  // own naming, and refuses a text that would only cost memory in every address and log line.
  static constexpr std::size_t kMaxMd5Length = 64;

  static constexpr const char* kDeleteList = "delete.txt";
};
