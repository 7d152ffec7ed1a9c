// Ours: the client process on the packed demo (packed by the packer's library into a temporary
// folder), from its start to the first frame after Game.StartUp: it starts the engine and the
// framework, loads the start scene before its first frame (firstScene set to it, so the splash's wait
// is not counted), whose entry behaviour runs Game.Init and the scripts' StartUp, and runs that first
// frame on the real clock; the time is taken when its log shows the frame ("[frame 1,", a demo
// behaviour's Start).
// Its update check and server list go to a loopback server of this program that has no routes. Peer:
// cold_start_peer (bench/peers), a program linking the same libraries, that reads every file of the
// same data folder once and opens a Lua state, timed from its start to its "peer: ready" line. Fair:
// the same machine state, data folder and libraries, both started the same way; ours does the
// client's real start-up. Both are checked to reach their lines first. Goal: at most 3x the peer's time.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/LoopbackHttp.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"
#include "tools/bundle-pack/Packer.h"

extern char** environ;

namespace {

struct Demo {
  bench::TempDataFolder folder{"cold-start"};
  std::filesystem::path data;
  bench::LoopbackHttp http;

  Demo() {
    data = bundlepack::Pack(bundlepack::PackOptions{BENCH_DEMO_SOURCE, {}, folder.path() / "data"}).dataFolder;
    http.Start();
  }
};

Demo* g_demo = nullptr;

// Starts `arguments`, reads its output (both streams) until a line holding `marker` and then to its end; the seconds
// from the start to that line, or a negative number when it never came or the program failed.
double SecondsToLine(const std::vector<std::string>& arguments, const std::string& marker) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The console log goes to stderr: both streams are read.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double seconds = -1;
  std::string pending;
  char chunk[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], chunk, sizeof chunk)) > 0;) {
    if (seconds >= 0) continue;
    pending.append(chunk, static_cast<std::size_t>(n));
    if (pending.find(marker) != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Client() {
  return SecondsToLine({BENCH_CLIENT, "--data", g_demo->data.string(), "--set", "firstScene=Scenes/Start", "--set",
                        "demo.updateUrl=" + g_demo->http.Base(), "--frames", "1"},
                       "[frame 1,");
}

double Peer() { return SecondsToLine({BENCH_COLD_START_PEER, g_demo->data.string()}, "peer: ready"); }

template <double (*Run)()>
void Measure(benchmark::State& state) {
  for (auto _ : state) {
    const double seconds = Run();
    if (seconds < 0) {
      state.SkipWithError("the program did not reach its line");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_ClientColdStart(benchmark::State& state) { Measure<&Client>(state); }
BENCHMARK(BM_ClientColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Repetitions(5);

void BM_ReadFilesOpenLua(benchmark::State& state) { Measure<&Peer>(state); }
BENCHMARK(BM_ReadFilesOpenLua)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  Demo demo;
  g_demo = &demo;
  if (Client() < 0 || Peer() < 0) {
    std::fprintf(stderr, "client_cold_start: the client or its peer did not reach its line\n");
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "client_cold_start", "BM_ClientColdStart/iterations:10/repeats:5/manual_time",
                             "BM_ReadFilesOpenLua/iterations:10/repeats:5/manual_time");
}
