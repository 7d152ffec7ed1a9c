// The two extraction benchmarks: ZipFileCompression::DeCompressSync of the shared patch archive
// (support/PatchArchive.h) into a fresh folder each round, staging, size and CRC checks and the renames
// inside the timed part, against `unzip`. The archive is read once before timing, so both sides read it
// from the page cache; the fresh folders are removed outside the timing, and the peer's entry folders
// made there too.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/ThreadPool.h"
#include "framework/resources/ZipFileCompression.h"
#include "support/PatchArchive.h"
#include "support/Ratio.h"
#include "support/UnzipPeer.h"

namespace bench {

inline PatchArchive& ExtractArchive() {
  static PatchArchive archive;
  return archive;
}

// The extractor's participants: the calling thread and the pool's helpers.
inline int ExtractorThreads() { return static_cast<int>(engine::ThreadPool::WorkerCount()); }

// How many unzip processes the peer runs at once; set before the benchmarks run.
inline int g_unzipProcesses = 1;

inline const std::vector<std::string>& ArchiveNames() {
  static const std::vector<std::string> names = EntryNames(ExtractArchive().archive());
  return names;
}

inline std::string PeerCommand(const std::filesystem::path& target) {
  return ParallelUnzip(ExtractArchive().archive(), ArchiveNames(), target, g_unzipProcesses);
}

// A fresh folder for the peer, with the entries' folders made.
inline std::filesystem::path FreshPeerFolder() {
  const std::filesystem::path target = ExtractArchive().Fresh("peer");
  MakeFolders(target, ArchiveNames());
  return target;
}

inline void ExtractOurs(benchmark::State& state) {
  ZipFileCompression zip;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path target = ExtractArchive().Fresh("ours");
    state.ResumeTiming();
    zip.DeCompressSync(ExtractArchive().archive().string(), target.string(), true, {});
  }
}

inline void ExtractPeer(benchmark::State& state) {
  const std::string command = PeerCommand(ExtractArchive().root() / "peer");
  for (auto _ : state) {
    state.PauseTiming();
    FreshPeerFolder();
    state.ResumeTiming();
    if (!Run(command)) {
      state.SkipWithError("unzip failed");
      break;
    }
  }
}

// Both sides once, untimed: they must leave the same files with the same bytes.
inline bool ExtractionsAgree(const char* id) {
  const std::filesystem::path ours = ExtractArchive().Fresh("ours"), peer = FreshPeerFolder();
  ZipFileCompression().DeCompressSync(ExtractArchive().archive().string(), ours.string(), true, {});
  if (!Run(PeerCommand(peer))) {
    std::fprintf(stderr, "%s: unzip failed\n", id);
    return false;
  }
  const std::string difference = TreeDifference(ours, peer);
  if (!difference.empty()) std::fprintf(stderr, "%s: the extractions differ: %s\n", id, difference.c_str());
  return difference.empty();
}

inline int RunExtraction(int argc, char** argv, const char* id, int unzipProcesses) {
  g_unzipProcesses = unzipProcesses;
  // The extractor's success line per round is not what is measured.
  engine::Debug::SetMinimumLevel(engine::LogType::Error);
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  if (!ExtractionsAgree(id)) return 1;
  return RunWithRatio(argc, argv, id, "BM_Extract/iterations:2/repeats:5/real_time",
                      "BM_Unzip/iterations:2/repeats:5/real_time", RatioOf::Throughput);
}

}  // namespace bench
