/*
 * Compares two packed data folders file by file and writes what leads from the old one to the new
 * one. MakePatch reads both version texts through ReadVersion and checks both bundle folders
 * first, so a refused pair leaves nothing written. It then collects new and changed files in a
 * ZipWriter and the names of vanished ones in a list, which becomes the last entry. The archive is
 * complete in memory before the first write.
 */
#include "tools/bundle-pack/Patcher.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"
#include "tools/bundle-pack/ZipWriter.h"

namespace bundlepack {
namespace {

struct Version {
  std::string md5;
  int number = 0;
};

Version ReadVersion(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = DataLayout::PlatformFolder(dataFolder) / DataLayout::kUpdateVersion;
  const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  // The first '&' divides the text: "ab12&7" gives the MD5 "ab12" and the number 7. Without one,
  // the throw at the end is reached.
  const size_t amp = text.find('&');
  Version version;
  if (amp != std::string::npos) {
    version.md5 = text.substr(0, amp);
    const char* begin = text.data() + amp + 1;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), version.number);
    // The number must fill the rest of the text, so "ab12&", "ab12&7x", a line break after the 7
    // and a number too large for int are all refused.
    if (error == std::errc() && end == text.data() + text.size()) return version;
  }
  throw PackError(file.string(), "", "not a version text \"<md5>&<number>\": \"" + text + "\"");
}

}  // namespace

PatchResult MakePatch(const PatchOptions& options) {
  const Version from = ReadVersion(options.oldData);
  const Version to = ReadVersion(options.newData);
  // Both parts must move on: 5 to 5 is refused even with another MD5, and 5 to 6 is refused when
  // the MD5 stayed the same.
  if (from.md5 == to.md5 || to.number <= from.number)
    throw PackError(options.newData.string(), "",
                    "the new version " + to.md5 + "&" + std::to_string(to.number) + " is not newer than " + from.md5 +
                        "&" + std::to_string(from.number) + ": no client would fetch this patch");
  const std::filesystem::path oldBundles = DataLayout::BundleFolder(options.oldData);
  const std::filesystem::path newBundles = DataLayout::BundleFolder(options.newData);
  for (const auto& folder : {oldBundles, newBundles})
    if (!std::filesystem::is_directory(folder)) throw PackError(folder.string(), "", "no bundle folder");

  PatchResult result;
  result.fromMd5 = from.md5;
  result.toMd5 = to.md5;
  result.toVersion = to.number;
  const std::vector<std::string> oldFiles = ListFiles(oldBundles);
  const std::vector<std::string> newFiles = ListFiles(newBundles);
  const std::set<std::string> newSet(newFiles.begin(), newFiles.end());
  const std::set<std::string> oldSet(oldFiles.begin(), oldFiles.end());

  ZipWriter writer;
  for (const std::string& file : newFiles) {
    std::vector<std::uint8_t> bytes = ReadFileBytes(newBundles / file);
    // With old files a, b, c and new files a, c, d, where c has other bytes, a is skipped, c and d
    // are packed and b goes to `deleted`. The set is asked first, so a file that is new is never
    // looked for in the old folder.
    if (oldSet.contains(file) && ReadFileBytes(oldBundles / file) == bytes) continue;
    result.changed.push_back(file);
    writer.Add(file, std::move(bytes));
  }
  for (const std::string& file : oldFiles)
    if (!newSet.contains(file)) result.deleted.push_back(file);
  if (!result.deleted.empty()) {
    std::string list;
    for (const std::string& file : result.deleted) list += file + "\n";
    writer.Add("delete.txt", std::vector<std::uint8_t>(list.begin(), list.end()));
  }

  const std::filesystem::path folder =
      options.serverRoot / DataLayout::kPlatform / std::to_string(options.channel) / std::to_string(options.appVersion);
  // For channel 0 and application version 902 this is <serverRoot>/Android/0/902/<new md5>/<old
  // md5>-<new md5>.zip.
  result.archive = folder / to.md5 / (from.md5 + "-" + to.md5 + ".zip");
  result.versionFile = folder / DataLayout::kUpdateVersion;
  // The version text announces the archive, so it must come second: a client that reads the new
  // text can then already fetch the patch.
  WriteFileAtomically(result.archive, writer.Finish());
  WriteFileAtomically(result.versionFile, to.md5 + "&" + std::to_string(to.number));
  return result;
}

}  // namespace bundlepack
