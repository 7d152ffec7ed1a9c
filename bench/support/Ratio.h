// Runs the registered benchmarks and prints, as the program's last line, `<id>: <ratio>`: the time
// per iteration of one benchmark over that of its peer (or the inverse, for a throughput), both
// measured in this same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/entry/Framework.h"

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // No colours: the ratio line must read `<id>: <ratio>` to whatever parses it.
  RecordingReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration)
        m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
      else if (run.aggregate_name == "median")
        m_medians[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // A benchmark run with repetitions answers its median, which a noisy neighbour moves least.
  double Time(const std::string& name) const {
    if (auto it = m_medians.find(name); it != m_medians.end()) return it->second;
    auto it = m_seconds.find(name);
    return it == m_seconds.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_seconds;
  std::map<std::string, double> m_medians;
};

// What the printed ratio compares: time per iteration (lower is better), or throughput, the inverse
// (higher is better), for goals stated as "at least x of the peer's rate".
enum class RatioOf { Time, Throughput };

// `measured` and `peer` are benchmark names as Google Benchmark prints them.
// Runs the benchmarks the command line names, with their repetitions interleaved (so that a spell of load
// on the machine falls on both medians instead of on one of them) and the framework registered as the
// client registers it.
inline void RunInterleaved(int argc, char** argv, RecordingReporter& reporter) {
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RegisterFrameworkComponents();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

inline int RunWithRatio(int argc, char** argv, const char* id, const std::string& measured, const std::string& peer,
                        RatioOf ratioOf = RatioOf::Time) {
  RecordingReporter reporter;
  RunInterleaved(argc, argv, reporter);
  const double a = reporter.Time(measured), b = reporter.Time(peer);
  if (a <= 0.0 || b <= 0.0) {
    std::fprintf(stderr, "%s: %s or %s did not run\n", id, measured.c_str(), peer.c_str());
    return 1;
  }
  std::printf("%s: %.2f\n", id, ratioOf == RatioOf::Time ? a / b : b / a);
  return 0;
}

// The same run, for a goal that holds for each of several measured benchmarks against one peer (time
// per iteration): prints each one's ratio, then, last, `<id>: <ratio>` for the worst of them.
inline int RunWithWorstRatio(int argc, char** argv, const char* id, const std::vector<std::string>& measured,
                             const std::string& peer) {
  RecordingReporter reporter;
  RunInterleaved(argc, argv, reporter);
  const double b = reporter.Time(peer);
  double worst = 0.0;
  for (const std::string& name : measured) {
    const double a = reporter.Time(name);
    if (a <= 0.0 || b <= 0.0) {
      std::fprintf(stderr, "%s: %s or %s did not run\n", id, name.c_str(), peer.c_str());
      return 1;
    }
    std::printf("%s: %.2f of %s\n", name.c_str(), a / b, peer.c_str());
    if (a / b > worst) worst = a / b;
  }
  std::printf("%s: %.2f\n", id, worst);
  return 0;
}

}  // namespace bench
