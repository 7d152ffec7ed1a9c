// Runs the registered benchmarks and prints, as the program's last line, `<id>: <ratio>`: the time
// per iteration of one benchmark over that of its peer, both measured in this same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto it = m_seconds.find(name);
    return it == m_seconds.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_seconds;
};

// `measured` and `peer` are benchmark names as Google Benchmark prints them.
inline int RunWithRatio(int argc, char** argv, const char* id, const std::string& measured, const std::string& peer) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double a = reporter.Time(measured), b = reporter.Time(peer);
  if (a <= 0.0 || b <= 0.0) {
    std::fprintf(stderr, "%s: %s or %s did not run\n", id, measured.c_str(), peer.c_str());
    return 1;
  }
  std::printf("%s: %.2f\n", id, a / b);
  return 0;
}

}  // namespace bench
