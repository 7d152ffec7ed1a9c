// What every fuzz target shares: a silent log, a scratch folder of the process, and the oracle's
// failure, which stops the run so that libFuzzer keeps the input that caused it.
// Main thread only (the targets run their inputs on libFuzzer's thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Drops every line of the engine's console log, and with it the system's log, which writes there: a
// target's inputs are bad on purpose, and millions of error lines would cost more than the code under test.
void Silence();

// Prints what the oracle saw and aborts.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool ok, std::string_view what) {
  if (!ok) Fail(what);
}

// A folder of this process under the system's temporary folder, made on first use and removed when the
// process exits normally.
const std::filesystem::path& ScratchFolder();

// Makes `folder` (under the scratch folder) empty, creating it when needed.
void EmptyFolder(const std::filesystem::path& folder);
// Writes `bytes` to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The bytes with everything outside printable ASCII as \xNN, for the oracle's messages.
std::string Printable(std::string_view bytes);

// A small generator, so that what a target derives from its input's first bytes is the same on every
// platform and every run.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next();
  // In [0, bound); 0 for a bound of 0.
  std::uint64_t Below(std::uint64_t bound) { return bound == 0 ? 0 : Next() % bound; }

 private:
  std::uint64_t m_state;
};

}  // namespace fuzz
