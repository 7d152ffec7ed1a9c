/*
 * Two stateless helpers: one loops over write until the buffer is out, the other reads an entry's
 * link mode through libzip.
 */
#include "framework/resources/ZipFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>

namespace ZipFiles {

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or the loop could spin without progress.
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool IsSymbolicLink(zip* archive, std::uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  // The Unix mode sits in the high 16 bits: 0xA1FF0000 gives 0120777, a link.
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

}  // namespace ZipFiles
