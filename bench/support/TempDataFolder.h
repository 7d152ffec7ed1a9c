// A data folder of the benchmark's own under the system's temporary folder, removed with the object,
// so that a Player the benchmark runs writes nothing where the benchmark was started.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Player.h"

namespace bench {

class TempDataFolder {
 public:
  explicit TempDataFolder(std::string_view prefix = "bench-data") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
    m_path = pattern;
  }
  ~TempDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  engine::PlayerOptions PlayerOptions() const { return engine::PlayerOptions{m_path}; }

 private:
  std::filesystem::path m_path;
};

}  // namespace bench
