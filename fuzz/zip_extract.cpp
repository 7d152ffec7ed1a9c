// The bytes as a patch archive, extracted into a fresh folder that already holds one file, under small
// limits; the same bytes unpacked as a downloading patch is (PatchStream); and the same bytes as a gzip
// stream. Whatever the archive, nothing appears outside the target folder, no symbolic link appears
// inside it, the staging folder is gone afterwards and the limits hold. An extraction that fails leaves
// the target as it was. A stream writes only inside its folder, and one whose result the archive's
// directory confirms holds exactly what the extractor makes of the archive in an empty folder. A gzip
// stream that inflates stays within its cap and packs and unpacks to itself again.
// Threads: the target runs on libFuzzer's thread; the extraction it calls stages entries on the pool,
// where the stream unpacks too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/resources/CompressionHelper.h"
#include "framework/resources/PatchStream.h"
#include "framework/resources/ZipFileCompression.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kEntryCap = std::uint64_t{1} << 20;
constexpr std::uint64_t kArchiveCap = std::uint64_t{4} << 20;
constexpr std::uint64_t kEntriesCap = 64;
constexpr const char* kKept = "kept/old.txt";
constexpr const char* kKeptText = "shipped";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Tree {
  std::vector<std::string> files;
  std::uint64_t bytes = 0;
};

// Every file under `target`; fails on a link or the staging folder.
Tree Walk(const fs::path& target) {
  Tree tree;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(target, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    const std::string name = it->path().lexically_relative(target).generic_string();
    fuzz::Check(!fs::is_symlink(status), "the extraction made a symbolic link: " + name);
    fuzz::Check(name != ZipFileCompression::kStagingFolder &&
                    !name.starts_with(std::string(ZipFileCompression::kStagingFolder) + "/"),
                "the staging folder was left behind");
    if (fs::is_directory(status)) continue;
    fuzz::Check(fs::is_regular_file(status), "the extraction made something that is no file: " + name);
    const std::uint64_t size = fs::file_size(it->path(), ec);
    fuzz::Check(size <= kEntryCap, "a file beyond the entry limit: " + name);
    tree.files.push_back(name);
    tree.bytes += size;
  }
  fuzz::Check(!ec, "cannot walk the target: " + ec.message());
  return tree;
}

ExtractionLimits Limits() {
  ExtractionLimits limits;
  limits.maxEntrySize = kEntryCap;
  limits.maxArchiveSize = kArchiveCap;
  limits.maxEntries = kEntriesCap;
  return limits;
}

// Beside `folder` in `parent` stands only the archive, unchanged.
void CheckOutside(const fs::path& parent, const std::string& folder, std::string_view bytes, const std::string& who) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    fuzz::Check(name == "patch.zip" || name == folder, who + " wrote outside its folder: " + name);
  }
  fuzz::Check(ReadFile(parent / "patch.zip") == bytes, who + " changed its archive");
}

void Extract(const fs::path& parent, std::string_view bytes) {
  const fs::path archive = parent / "patch.zip";
  const fs::path target = parent / "target";
  fuzz::EmptyFolder(parent);
  fuzz::WriteFile(archive, bytes);
  fs::create_directories(target / "kept");
  fuzz::WriteFile(target / kKept, kKeptText);

  ZipFileCompression extractor;
  extractor.limits = Limits();
  bool extracted = true;
  try {
    extractor.DeCompressSync(archive.string(), target.string(), true, nullptr);
  } catch (const std::runtime_error&) {
    extracted = false;
  }

  CheckOutside(parent, "target", bytes, "the extraction");
  const Tree tree = Walk(target);
  fuzz::Check(tree.files.size() <= kEntriesCap + 1, "more files than the entry count limit");
  fuzz::Check(tree.bytes <= kArchiveCap + std::char_traits<char>::length(kKeptText),
              "more bytes than the archive limit");
  if (!extracted) {
    fuzz::Check(tree.files == std::vector<std::string>{kKept} && ReadFile(target / kKept) == kKeptText,
                "a failed extraction changed the target");
  }
}

// Every file under `folder` with its bytes.
std::vector<std::pair<std::string, std::string>> Contents(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  // An archive without files may leave no folder at all.
  if (!fs::exists(folder)) return files;
  for (const std::string& name : Walk(folder).files) files.emplace_back(name, ReadFile(folder / name));
  std::sort(files.begin(), files.end());
  return files;
}

void Stream(const fs::path& parent, std::string_view bytes) {
  const fs::path archive = parent / "patch.zip";
  const fs::path folder = parent / "incoming";
  fuzz::EmptyFolder(parent);
  fuzz::WriteFile(archive, bytes);
  auto stream = PatchStream::Start(parent / "patch.zip.part", archive, folder, Limits(), {});
  stream->Finish();
  const PatchStream::Result& result = stream->Wait();
  CheckOutside(parent, "incoming", bytes, "the stream");
  const auto streamed = Contents(folder);
  if (!result.complete || !PatchStream::DirectoryDiffers(archive, result.entries).empty()) return;
  const fs::path fresh = parent / "fresh";
  ZipFileCompression extractor;
  extractor.limits = Limits();
  try {
    extractor.DeCompressSync(archive.string(), fresh.string(), true, nullptr);
  } catch (const std::runtime_error& e) {
    fuzz::Fail(std::string("the directory confirmed a stream of an archive the extractor refuses: ") + e.what());
  }
  fuzz::Check(Contents(fresh) == streamed, "the stream and the extractor made different files of one archive");
}

void Inflate(std::string_view bytes) {
  CompressionHelper::maxDecompressedSize = kArchiveCap;
  CompressionHelper::Bytes data;
  try {
    data = CompressionHelper::Decompress(CompressionHelper::Bytes(bytes.begin(), bytes.end()));
  } catch (const std::runtime_error&) {
    return;
  }
  fuzz::Check(data.size() <= kArchiveCap, "a gzip stream inflated beyond its cap");
  fuzz::Check(CompressionHelper::Decompress(CompressionHelper::Compress(data)) == data,
              "inflated data does not survive packing and unpacking");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::Silence(), true);
  (void)ready;
  const std::string_view bytes = fuzz::Text(data, size);
  Extract(fuzz::ScratchFolder() / "zip", bytes);
  Stream(fuzz::ScratchFolder() / "stream", bytes);
  Inflate(bytes);
  return 0;
}
