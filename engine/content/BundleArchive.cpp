// Runs on the thread pool (Open, for asynchronous bundle opens) and on the main thread (Open, OpenMemory
// and Read).
#include "engine/content/BundleArchive.h"

#include <zip.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/content/ContentError.h"
#include "engine/core/JsonText.h"

namespace engine::detail {
namespace {

constexpr std::array<char, 4> kLocalHeader{'P', 'K', '\3', '\4'};

std::uint32_t Crc32Of(std::FILE* file) {
  std::array<char, 64 * 1024> buffer;
  uLong crc = crc32(0L, Z_NULL, 0);
  size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
  return static_cast<std::uint32_t>(crc);
}

std::string Describe(zip_error_t& error) {
  switch (zip_error_code_zip(&error)) {
    case ZIP_ER_NOZIP: return "no complete zip archive behind the offset: the file is truncated or damaged";
    case ZIP_ER_INCONS: return "the zip archive is inconsistent: the file is truncated or damaged";
    default: return std::string("libzip cannot open it: ") + zip_error_strerror(&error);
  }
}

// The size glibc would pick for a regular file; bundles are read in entries, not byte by byte.
constexpr size_t kStreamBuffer = 4096;

}  // namespace

BundleFile::BundleFile(const std::filesystem::path& path) {
  m_file = std::fopen(path.c_str(), "rb");
  if (!m_file) {
    m_error = errno;
    return;
  }
  struct stat info {};
  if (fstat(fileno(m_file), &info) == 0 && S_ISREG(info.st_mode)) {
    m_regular = true;
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_device = static_cast<std::uint64_t>(info.st_dev);
    m_inode = static_cast<std::uint64_t>(info.st_ino);
  }
  m_buffer.reset(new char[kStreamBuffer]);
  // Before any read, as setvbuf requires.
  std::setvbuf(m_file, m_buffer.get(), _IOFBF, kStreamBuffer);
}

BundleFile::~BundleFile() {
  if (m_file) std::fclose(m_file);
}

BundleFile::BundleFile(BundleFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)),
      m_error(other.m_error),
      m_regular(other.m_regular),
      m_size(other.m_size),
      m_device(other.m_device),
      m_inode(other.m_inode),
      m_buffer(std::move(other.m_buffer)) {}

std::optional<std::pair<std::uint64_t, std::uint64_t>> BundleFile::Identity() const {
  if (!m_file || !m_regular) return std::nullopt;
  return std::make_pair(m_device, m_inode);
}

BundleArchive::BundleArchive(zip* archive, std::unique_ptr<char[]> buffer)
    : m_archive(archive), m_buffer(std::move(buffer)) {}

BundleArchive::~BundleArchive() { zip_discard(m_archive); }

std::unique_ptr<BundleArchive> BundleArchive::Open(const std::filesystem::path& path, std::uint32_t crc,
                                                   std::uint64_t offset) {
  return Open(BundleFile(path), crc, offset);
}

std::unique_ptr<BundleArchive> BundleArchive::Open(BundleFile bundleFile, std::uint32_t crc, std::uint64_t offset) {
  // One open and one fstat: a cold open of many small bundles is dominated by system calls.
  if (!bundleFile.m_file)
    throw BundleOpenError(bundleFile.m_error == ENOENT
                              ? "there is no such file"
                              : std::string("cannot open it: ") + std::strerror(bundleFile.m_error));
  if (!bundleFile.m_regular) throw BundleOpenError("there is no such file");
  // The stream's buffer must outlive the stream, which libzip may close on any of the paths below.
  std::unique_ptr<char[]> buffer = std::move(bundleFile.m_buffer);
  std::FILE* file = std::exchange(bundleFile.m_file, nullptr);
  struct FileCloser {
    std::FILE*& file;
    ~FileCloser() {
      if (file) std::fclose(file);
    }
  } closer{file};
  const std::uint64_t size = bundleFile.m_size;
  if (size < offset + kLocalHeader.size())
    throw BundleOpenError("the file has " + std::to_string(size) + " bytes, too few for a bundle behind the offset " +
                          std::to_string(offset) + " (a wrong offset, or a truncated file)");

  // Checked here rather than left to libzip, so that a wrong offset says so instead of "damaged". Read
  // beside the stream, whose first read is then libzip's own.
  std::array<char, 4> start{};
  if (pread(fileno(file), start.data(), start.size(), static_cast<off_t>(offset)) != static_cast<ssize_t>(start.size()))
    throw BundleOpenError("cannot read the file");
  if (start != kLocalHeader)
    throw BundleOpenError("no zip archive starts at the byte offset " + std::to_string(offset) +
                          " (a wrong offset, or not a bundle)");
  if (crc != 0) {
    fseeko(file, static_cast<off_t>(offset), SEEK_SET);
    const std::uint32_t actual = Crc32Of(file);
    if (actual != crc)
      throw BundleOpenError("its CRC-32 is " + std::to_string(actual) + ", not the expected " + std::to_string(crc) +
                            " (an outdated or damaged file)");
  }

  zip_error_t error;
  zip_error_init(&error);
  // libzip takes the file over from here (it closes it with the source).
  zip_source_t* source = zip_source_filep_create(file, offset, -1, &error);
  if (!source) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw BundleOpenError("libzip cannot read it: " + why);
  }
  zip_error_fini(&error);
  file = nullptr;
  return OpenSource(source, std::move(buffer), {});
}

namespace {

zip_source_t* ViewSource(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kLocalHeader.size() || !std::equal(kLocalHeader.begin(), kLocalHeader.end(), bytes.begin()))
    throw BundleOpenError("its " + std::to_string(bytes.size()) + " bytes do not start a zip archive (not a bundle)");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw BundleOpenError("libzip cannot read it: " + why);
  }
  zip_error_fini(&error);
  return source;
}

}  // namespace

std::unique_ptr<BundleArchive> BundleArchive::OpenView(std::span<const std::uint8_t> bytes) {
  return OpenSource(ViewSource(bytes), nullptr, {});
}

std::unique_ptr<BundleArchive> BundleArchive::OpenMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc) {
  if (bytes.size() < kLocalHeader.size() || !std::equal(kLocalHeader.begin(), kLocalHeader.end(), bytes.begin()))
    throw BundleOpenError("its " + std::to_string(bytes.size()) + " bytes do not start a zip archive (not a bundle)");
  if (crc != 0) {
    const auto actual = static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    if (actual != crc)
      throw BundleOpenError("its CRC-32 is " + std::to_string(actual) + ", not the expected " + std::to_string(crc) +
                            " (an outdated or damaged copy)");
  }
  // The source reads the vector in place; the archive keeps the vector, whose heap block stays put.
  zip_source_t* source = ViewSource(bytes);
  return OpenSource(source, nullptr, std::move(bytes));
}

std::unique_ptr<BundleArchive> BundleArchive::OpenSource(zip_source_t* source, std::unique_ptr<char[]> buffer,
                                                         std::vector<std::uint8_t> memory) {
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(source);
    const std::string why = Describe(error);
    zip_error_fini(&error);
    throw BundleOpenError(why);
  }
  zip_error_fini(&error);
  std::unique_ptr<BundleArchive> opened(new BundleArchive(archive, std::move(buffer)));
  opened->m_memory = std::move(memory);

  std::vector<std::uint8_t> indexBytes;
  try {
    indexBytes = opened->ReadLocked(bundle::kIndexEntry);
  } catch (const std::exception& e) {
    const bool hasIndex = zip_name_locate(archive, std::string(bundle::kIndexEntry).c_str(), 0) >= 0;
    throw BundleOpenError(std::string(hasIndex ? "its index cannot be read: " : "not a bundle: ") + e.what());
  }
  try {
    opened->m_index =
        bundle::ParseIndex(std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()),
                           std::string(bundle::kIndexEntry));
  } catch (const JsonTextError& e) {
    throw BundleOpenError(std::string("its index is not JSON: ") + e.what());
  } catch (const ContentError& e) {
    throw BundleOpenError(std::string("its index is damaged: ") + e.what());
  }
  const auto has = [&](const std::string& entry) { return zip_name_locate(archive, entry.c_str(), 0) >= 0; };
  for (const bundle::IndexAsset& asset : opened->m_index.assets)
    if (!has(asset.path)) throw BundleOpenError("its index lists \"" + asset.path + "\", which the archive lacks");
  for (const std::string& scene : opened->m_index.scenePaths)
    if (!has(bundle::LowerAscii(scene)))
      throw BundleOpenError("its index lists the scene \"" + scene + "\", which the archive lacks");
  return opened;
}

std::vector<std::uint8_t> BundleArchive::Read(std::string_view entry) {
  std::lock_guard lock(m_mutex);
  return ReadLocked(entry);
}

std::vector<std::uint8_t> BundleArchive::ReadLocked(std::string_view entry) {
  const std::string name(entry);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(m_archive, name.c_str(), 0, &stat) != 0) throw std::runtime_error("no entry \"" + name + "\"");
  // The size is what the archive claims, not what it holds: a few hundred bytes may claim gigabytes.
  const zip_uint64_t declared = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
  if (declared > kMaxEntryBytes)
    throw std::runtime_error("the entry \"" + name + "\" declares " + std::to_string(declared) +
                             " bytes, more than the " + std::to_string(kMaxEntryBytes) +
                             " an entry may hold; it was not read");
  zip_file_t* file = zip_fopen_index(m_archive, stat.index, 0);
  if (!file) throw std::runtime_error("cannot read \"" + name + "\": " + zip_strerror(m_archive));
  // The buffer grows with what the entry yields, so it is never more than twice what was read (or the
  // first chunk); an entry as small as it claims is read into one buffer of its size.
  std::vector<std::uint8_t> bytes(static_cast<size_t>(std::min<zip_uint64_t>(declared, kFirstReadBytes)));
  zip_uint64_t done = 0;
  while (done < declared) {
    if (done == bytes.size()) bytes.resize(static_cast<size_t>(std::min<zip_uint64_t>(declared, done * 2)));
    const zip_int64_t got = zip_fread(file, bytes.data() + done, bytes.size() - done);
    if (got <= 0) {
      const std::string why = got < 0 ? zip_file_strerror(file)
                                      : "the entry ends after " + std::to_string(done) + " of the " +
                                            std::to_string(declared) + " bytes it declares";
      zip_fclose(file);
      throw std::runtime_error("cannot read \"" + name + "\": " + why);
    }
    done += static_cast<zip_uint64_t>(got);
  }
  // Closing checks the entry's CRC, which catches a file damaged after it was opened.
  if (const int closed = zip_fclose(file); closed != 0) {
    zip_error_t error;
    zip_error_init_with_code(&error, closed);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("cannot read \"" + name + "\": " + why);
  }
  return bytes;
}

}  // namespace engine::detail
