// Ours: SoftNormalsToVertexColor::SoftColors (grouping through a grid of cells) on a 30,000-vertex
// mesh of split normals: positions in groups of 1 to 6 vertices (fixed seed), each vertex with a normal
// of its own, method Simple. Peer: BM_FirstGroupScan, the same colours made by the plain grouping,
// each vertex compared with the first vertex of every group so far and joining the first at the same
// position, then the same sums and normalisation, one thread like ours. The colours are checked to be
// identical before anything is timed. Goal: at most 0.05x the peer's time.
#include <cmath>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "framework/presentation/MaterialHelpers.h"
#include "support/Ratio.h"

namespace {

using engine::Vector3;

constexpr int kVertices = 30000;

struct SplitMesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;

  SplitMesh() {
    std::mt19937 random(20270103);
    std::uniform_real_distribution<float> place(-10.0f, 10.0f), unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> size(1, 6);
    while (static_cast<int>(vertices.size()) < kVertices) {
      const Vector3 p(place(random), place(random), place(random));
      for (int i = size(random); i > 0 && static_cast<int>(vertices.size()) < kVertices; --i) {
        vertices.push_back(p);
        normals.push_back(Vector3(unit(random), unit(random), unit(random)).Normalized());
      }
    }
  }
};

const SplitMesh& Mesh() {
  static const SplitMesh mesh;
  return mesh;
}

std::vector<engine::Color> FirstGroupScan(const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals) {
  std::vector<std::size_t> groupOf(vertices.size());
  std::vector<std::size_t> firsts;
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    std::size_t found = firsts.size();
    for (std::size_t g = 0; g < firsts.size(); ++g)
      if ((vertices[firsts[g]] - vertices[v]).SqrMagnitude() < 1e-10f) {
        found = g;
        break;
      }
    if (found == firsts.size()) firsts.push_back(v);
    groupOf[v] = found;
  }
  std::vector<Vector3> sums(firsts.size(), Vector3::zero);
  for (std::size_t v = 0; v < vertices.size(); ++v) sums[groupOf[v]] += normals[v];
  std::vector<engine::Color> colors(vertices.size());
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    const Vector3 sum = sums[groupOf[v]];
    const float length = sum.Magnitude();
    const Vector3 a = length > 1e-12f && std::isfinite(length) ? sum / length : Vector3::zero;
    colors[v] = engine::Color(a.x, a.y, a.z, 1.0f);
  }
  return colors;
}

bool Agree() {
  const auto ours =
      SoftNormalsToVertexColor::SoftColors(Mesh().vertices, Mesh().normals, SoftNormalsToVertexColor::Method::Simple);
  const auto peer = FirstGroupScan(Mesh().vertices, Mesh().normals);
  if (ours.size() != peer.size()) return false;
  for (std::size_t v = 0; v < ours.size(); ++v)
    if (ours[v].r != peer[v].r || ours[v].g != peer[v].g || ours[v].b != peer[v].b || ours[v].a != peer[v].a)
      return false;
  return true;
}

void BM_GridGroups(benchmark::State& state) {
  if (!Agree()) state.SkipWithError("the colours differ from the first-group scan's");
  for (auto _ : state)
    benchmark::DoNotOptimize(SoftNormalsToVertexColor::SoftColors(Mesh().vertices, Mesh().normals,
                                                                  SoftNormalsToVertexColor::Method::Simple));
}
BENCHMARK(BM_GridGroups)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_FirstGroupScan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FirstGroupScan(Mesh().vertices, Mesh().normals));
}
BENCHMARK(BM_FirstGroupScan)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "soft_normals_vs_naive", "BM_GridGroups/repeats:5",
                             "BM_FirstGroupScan/repeats:5");
}
