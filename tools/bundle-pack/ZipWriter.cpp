/*
 * Collects entries in memory and turns them into a zip archive in one go. Add and AddSymlink only
 * append to m_entries; libzip comes in with Finish, which writes the archive into a memory buffer
 * and reads that buffer back. Finish leaves the entries as they are, so the entry order alone
 * decides the order in the archive.
 */
#include "tools/bundle-pack/ZipWriter.h"

#include <zip.h>

#include <stdexcept>

namespace bundlepack {
namespace {

// The MS-DOS date of 1980-01-01 (year 0, month 1, day 1) and the time 00:00:00.
constexpr zip_uint16_t kDosDate = (0u << 9) | (1u << 5) | 1u;
constexpr zip_uint16_t kDosTime = 0;
// A plain rw-r--r-- file.
constexpr zip_uint32_t kUnixAttributes = 0100644u << 16;
// The upper 16 bits hold the Unix mode; the type bits 0120000 mark a symbolic link, where 0100000
// marks a plain file.
constexpr zip_uint32_t kUnixLinkAttributes = 0120777u << 16;

// `error` may be null where no libzip error object is at hand; the text is then "unknown error".
[[noreturn]] void Fail(const std::string& what, zip_error_t* error) {
  const std::string why = error ? zip_error_strerror(error) : "unknown error";
  throw std::runtime_error("bundle-pack: libzip cannot " + what + ": " + why);
}

}  // namespace

void ZipWriter::Add(std::string name, std::vector<std::uint8_t> bytes, bool compress) {
  m_entries.push_back(Entry{std::move(name), std::move(bytes), compress});
}

void ZipWriter::AddSymlink(std::string name, std::string target) {
  // A zip stores a link as an entry whose content is the target path; the attributes set in Finish
  // make it a link.
  m_entries.push_back(Entry{std::move(name), std::vector<std::uint8_t>(target.begin(), target.end()), false, true});
}

std::vector<std::uint8_t> ZipWriter::Finish() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) Fail("make a buffer", &error);
  // Kept past zip_close, which is when the archive's bytes land in it.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    Fail("start an archive", &error);
  }
  for (const Entry& entry : m_entries) {
    // The last argument 0 leaves the bytes with the entry: libzip reads them only in zip_close, so
    // m_entries must not change before that.
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index = data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive takes over `data` only when zip_file_add succeeds; after a failure it must be
      // freed here.
      if (data) zip_source_free(data);
      // The message belongs to the archive, so it is copied before zip_discard destroys it.
      const std::string why = zip_strerror(archive);
      zip_discard(archive);
      zip_source_free(buffer);
      throw std::runtime_error("bundle-pack: libzip cannot add " + entry.name + ": " + why);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    // Without a fixed stamp the entry would carry the time of packing, and equal entries would
    // give different bytes.
    zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0);
    zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                     entry.symlink ? kUnixLinkAttributes : kUnixAttributes);
    zip_set_file_compression(archive, at, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  // A successful close frees the archive and its hold on the buffer; the reference kept above is
  // what still allows reading it. After a failure the archive lives on and must be discarded.
  if (zip_close(archive) != 0) {
    const std::string why = zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    throw std::runtime_error("bundle-pack: libzip cannot finish the archive: " + why);
  }

  zip_stat_t stat;
  zip_stat_init(&stat);
  std::vector<std::uint8_t> bytes;
  if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
    zip_source_free(buffer);
    Fail("read the archive back", nullptr);
  }
  bytes.resize(static_cast<size_t>(stat.size));
  const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  // A short read is treated as a failure, so a truncated archive is never returned.
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) Fail("read the archive back", nullptr);
  return bytes;
}

}  // namespace bundlepack
