/*
 * Failures to create a folder or write a file end in Fail, which prints one line and aborts, so
 * callers get no error to handle. ScratchFolder makes its directory once per process, while
 * EmptyFolder and WriteFile act on whatever path they are given. Printable and Rng::Next touch no
 * files and depend only on their input or the generator's state.
 */
#include "fuzz/support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Debug.h"
#include "framework/core/DebugHelper.h"

namespace fuzz {
namespace {

// Removes the folder when the process ends normally (libFuzzer returns from main after -runs or
// -max_total_time); after a crash the folder stays for whoever looks into it.
class Scratch {
 public:
  Scratch() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "client-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // name afterwards.
    if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder under " + base.string());
    m_path = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace

void Silence() {
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  GameCommon::DebugTools::DebugHelper::m_showInWindow = false;
}

void Fail(std::string_view what) {
  // A string_view need not end in a zero byte, so the precision bounds the read.
  std::fprintf(stderr, "fuzz oracle: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

const std::filesystem::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.Path();
}

void EmptyFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  if (ec) Fail("cannot make " + folder.string() + ": " + ec.message());
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also catches a write that fails only then.
  out.close();
  if (!out) Fail("cannot write " + file.string());
}

std::string Printable(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, as \x5c, so an escape in the output cannot be mistaken for
    // input text; byte 0xe9 gives \xe9.
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      shown += c;
    } else {
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 15];
    }
  }
  return shown;
}

std::uint64_t Rng::Next() {
  // splitmix64
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace fuzz
