// Ours: a whole content update through ResourcesUpdateManager, frames paced at 45 fps: the version
// answer, the download over loopback of the packer's patch of 2,000 bundles of 100 KB and the manifest
// (about 101 MB; 200 MB unpacked) with its entries unpacked and checked on the pool threads as they
// arrive, the check of the archive's directory, the placing, the version write. Peer: `curl -o` of the
// same archive followed by as many `unzip` processes as the pool has threads, over disjoint groups of
// the entries. Fair: the same server, the same bytes, the same threads for the extraction; ours also
// asks for the version, waits for its frames, checks every bundle and renames. Both end with the same files, checked first. See
// support/UpdateBench.h. Goal: at most 1.0x the peer's time.
#include "support/UpdateBench.h"

namespace {

const bench::UpdateServer* g_server = nullptr;

void BM_Update(benchmark::State& state) { bench::UpdateOurs(state, *g_server); }
void BM_CurlUnzip(benchmark::State& state) { bench::UpdatePeer(state, *g_server); }

BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);
BENCHMARK(BM_CurlUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  const bench::UpdateServer server(bench::UpdateSpec{});
  g_server = &server;
  return bench::RunUpdate(argc, argv, "update_vs_curl_unzip8", server);
}
