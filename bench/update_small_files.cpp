// Ours: a whole content update through ResourcesUpdateManager, frames paced at 45 fps, of the packer's
// patch of 20,000 bundles of 1 to 10 KB whose delete list removes 3,000 installed bundles: the version
// answer, the download over loopback with its entries unpacked and checked on the pool threads as they
// arrive, the check of the archive's directory, the placing, the delete list, the version write. Peer: `curl -o` of the same archive, as many
// `unzip` processes as the extractor has threads over disjoint groups of the entries, then `rm` of the
// 3,000 files and of the list. Fair: the same server, the same installed files, the same threads for
// the extraction; ours also asks for the version, waits for its frames, checks and renames.
// Both end with the same files, checked first. This is the figure of an update whose cost is per file,
// not per byte. See support/UpdateBench.h. Goal: at most 1.0x the peer's time.
#include "support/UpdateBench.h"

namespace {

const bench::UpdateServer* g_server = nullptr;

void BM_Update(benchmark::State& state) { bench::UpdateOurs(state, *g_server); }
void BM_CurlUnzip(benchmark::State& state) { bench::UpdatePeer(state, *g_server); }

BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);
BENCHMARK(BM_CurlUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  const bench::UpdateServer server(bench::UpdateSpec{20000, 1000, 10000, 3000, "small-files"});
  g_server = &server;
  return bench::RunUpdate(argc, argv, "update_small_files", server);
}
