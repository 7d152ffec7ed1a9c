/*
 * Computes MD5 hex text by running bytes through a Digest that lives for one call: construct,
 * Update any number of times, then HexText once. OfFile feeds it block by block, so a large file
 * is never held whole in memory. OpenSSL failures surface as std::runtime_error and file failures
 * as std::system_error; the context and the descriptor have owning wrappers, so both are released
 * when either is thrown.
 */
#include "framework/core/MD5Text.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

// Owns one descriptor; copying is deleted because two owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

// Large enough that the system calls vanish next to the hashing, small enough to stay in the cache.
constexpr std::size_t kReadBlock = 1 << 18;

[[noreturn]] void ThrowDigestError() { throw std::runtime_error("MD5: OpenSSL could not compute the digest"); }

class Digest {
 public:
  Digest() : m_context(EVP_MD_CTX_new()) {
    if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr) != 1) ThrowDigestError();
  }
  void Update(const void* data, std::size_t size) {
    // Empty input is skipped, as an empty span may carry a null pointer; the digest is then that
    // of zero bytes.
    if (size != 0 && EVP_DigestUpdate(m_context.get(), data, size) != 1) ThrowDigestError();
  }
  // Finalises the context, so it must be the last call on this Digest.
  std::string HexText() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1) ThrowDigestError();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
      // High half first: byte 0xa7 gives "a7".
      text.push_back(kDigits[digest[i] >> 4]);
      text.push_back(kDigits[digest[i] & 0x0f]);
    }
    // An MD5 digest is always 16 bytes, so the left padding to 32 digits never adds anything.
    return text;
  }

 private:
  DigestContext m_context;
};

}  // namespace

std::string MD5Text::OfBytes(std::span<const std::uint8_t> bytes) {
  Digest digest;
  digest.Update(bytes.data(), bytes.size());
  return digest.HexText();
}

std::string MD5Text::OfText(std::string_view bytes) {
  Digest digest;
  digest.Update(bytes.data(), bytes.size());
  return digest.HexText();
}

std::string MD5Text::OfFile(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  Digest digest;
  std::vector<char> block(kReadBlock);
  for (;;) {
    const ssize_t got = ::read(file.Get(), block.data(), block.size());
    if (got < 0) {
      // A signal interrupted the read before any data arrived, so it is simply tried again.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
    }
    if (got == 0) break;
    // Only the bytes actually read are hashed; a short read leaves older data in the rest of the
    // block.
    digest.Update(block.data(), static_cast<std::size_t>(got));
  }
  return digest.HexText();
}
