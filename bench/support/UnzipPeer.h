// What the extraction and update benchmarks' peers share: `unzip` run as N processes at once over
// disjoint, contiguous groups of an archive's entries (each process extracts only the names it is
// given), so that the peer uses as many threads as the extractor does; and the check that two
// extractions left the same files with the same bytes.
#pragma once

#include <stdlib.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

// Every file entry's name, in archive order.
inline std::vector<std::string> EntryNames(const std::filesystem::path& archive) {
  int code = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  if (!zip) throw std::runtime_error("cannot open " + archive.string());
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    if (!name.empty() && name.back() != '/') names.push_back(name);
  }
  zip_discard(zip);
  return names;
}

// A command for the shell that runs `processes` unzips at once and fails when one of them does. Contiguous
// groups keep the entries' mix of sizes and kinds alike in every group. One process is given no names:
// it extracts everything. The names of the archives the benchmarks build need no quoting beyond single
// quotes.
inline std::string ParallelUnzip(const std::filesystem::path& archive, const std::vector<std::string>& names,
                                 const std::filesystem::path& target, int processes) {
  if (processes <= 1) return "unzip -o -q '" + archive.string() + "' -d '" + target.string() + "'";
  std::string command = "status=0; pids=''; ";
  const std::size_t per = (names.size() + processes - 1) / processes;
  for (int p = 0; p < processes; ++p) {
    const std::size_t begin = p * per, end = std::min(names.size(), begin + per);
    if (begin >= end) break;
    command += "unzip -o -q '" + archive.string() + "'";
    for (std::size_t i = begin; i < end; ++i) command += " '" + names[i] + "'";
    command += " -d '" + target.string() + "' & pids=\"$pids $!\"; ";
  }
  command += "for pid in $pids; do wait $pid || status=1; done; exit $status";
  return command;
}

// Unzips running at once race to make the same folders, and one that loses fails, so the peer's
// target and the entries' folders are made before it runs (untimed: a small gift to the peer).
inline void MakeFolders(const std::filesystem::path& target, const std::vector<std::string>& names) {
  std::filesystem::create_directories(target);
  for (const std::string& name : names) std::filesystem::create_directories((target / name).parent_path());
}

// Runs a command through the shell. A long one (thousands of names) is too long for one argument, so
// it goes through a script file of its own, removed again.
inline bool Run(const std::string& command) {
  if (command.size() < 16384) return std::system(command.c_str()) == 0;
  std::string path = (std::filesystem::temp_directory_path() / "bench-command-XXXXXX").string();
  const int fd = mkstemp(path.data());
  if (fd < 0) return false;
  close(fd);
  std::ofstream(path) << command << "\n";
  const bool ok = std::system(("sh '" + path + "'").c_str()) == 0;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return ok;
}

// Every regular file under `root`, by its path relative to it, with its bytes.
inline std::map<std::string, std::string> ReadTree(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().lexically_relative(root).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// "" when both trees hold the same files with the same bytes, else the first difference.
inline std::string TreeDifference(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto left = ReadTree(a), right = ReadTree(b);
  for (const auto& [name, bytes] : left) {
    auto it = right.find(name);
    if (it == right.end()) return name + " is only in " + a.string();
    if (it->second != bytes) return name + " differs";
  }
  for (const auto& [name, bytes] : right)
    if (!left.count(name)) return name + " is only in " + b.string();
  return {};
}

}  // namespace bench
