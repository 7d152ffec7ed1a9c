// Ours: XmlConfigMapData::IsIn over 200 safe-area configs of 50 areas each, half of the areas concave
// (darts) and half convex (four corners on an ellipse), 100,000 queries (fixed seed); query i asks
// config i mod 200 about a point drawn uniformly from the bounding rectangle of one of its areas, so
// that most areas of a config answer no and IsIn walks them all. Peer: a plain float loop over the
// same corners laid out flat, 8 floats an area: the four corner cross products find a concave corner
// (the two triangles beside the diagonal from it are tested then), else the four edge cross products
// decide, boundary inclusive like ours. Fair: the same shapes, queries, answers and first-hit order,
// one thread; only ours reads the areas through the configs' own objects and works in double. The
// answers are checked to agree first (float rounding may flip a point on an edge: at most 1 in
// 10,000). Goal: at most 1.3x the peer's time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/math/Vector.h"
#include "framework/scene/SafeAreaXmlConfig.h"
#include "framework/scene/XmlConfigMapData.h"
#include "support/Ratio.h"

namespace {

constexpr int kConfigs = 200;
constexpr int kAreas = 50;
constexpr int kQueries = 100000;

struct Query {
  engine::Vector3 point;
  int config;
};

struct Fixture {
  std::vector<std::shared_ptr<SafeAreaXmlConfig>> configs;
  // Per config, kAreas areas of four corners (x, z).
  std::vector<std::vector<float>> flat;
  std::vector<Query> queries;

  Fixture() {
    std::mt19937 random(20261230);
    std::uniform_real_distribution<float> centre(0.0f, 1000.0f), radius(5.0f, 40.0f), stretch(0.5f, 2.0f),
        unit(0.0f, 1.0f);
    for (int c = 0; c < kConfigs; ++c) {
      auto config = std::make_shared<SafeAreaXmlConfig>();
      std::vector<float> corners;
      for (int a = 0; a < kAreas; ++a) {
        const float cx = centre(random), cz = centre(random), r = radius(random), sx = stretch(random);
        const float spin = unit(random) * 6.2831853f;
        std::vector<std::pair<float, float>> shape;
        if (a % 2 == 0) {
          std::vector<float> angles;
          for (int i = 0; i < 4; ++i) angles.push_back(unit(random) * 6.2831853f);
          std::sort(angles.begin(), angles.end());
          for (float angle : angles) shape.emplace_back(r * sx * std::cos(angle), r * std::sin(angle));
        } else {
          // A dart: the fourth corner lies inside the triangle of the other three.
          shape = {{-r * sx, 0.0f}, {0.0f, r}, {r * sx, 0.0f}, {0.0f, 0.3f * r}};
        }
        auto area = std::make_shared<SafeAreaInfo>();
        for (auto [x, z] : shape) {
          const float wx = cx + x * std::cos(spin) - z * std::sin(spin),
                      wz = cz + x * std::sin(spin) + z * std::cos(spin);
          area->safeArea.emplace_back(wx, 0.0f, wz);
          corners.push_back(wx);
          corners.push_back(wz);
        }
        area->CalculateRect();
        config->m_data.push_back(area);
      }
      configs.push_back(config);
      flat.push_back(corners);
    }
    for (int i = 0; i < kQueries; ++i) {
      const int c = i % kConfigs;
      const std::vector<engine::Vector3>& points = configs[c]->m_data[(i / kConfigs) % kAreas]->safeArea;
      float minX = points[0].x, maxX = minX, minZ = points[0].z, maxZ = minZ;
      for (const engine::Vector3& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
      }
      queries.push_back(
          {engine::Vector3(minX + unit(random) * (maxX - minX), 0.0f, minZ + unit(random) * (maxZ - minZ)), c});
    }
  }
};

Fixture* g_fixture = nullptr;

inline float Cross(float ax, float az, float bx, float bz, float px, float pz) {
  return (bx - ax) * (pz - az) - (bz - az) * (px - ax);
}

inline bool InTriangle(const float* a, const float* b, const float* c, float px, float pz) {
  const float s0 = Cross(a[0], a[1], b[0], b[1], px, pz), s1 = Cross(b[0], b[1], c[0], c[1], px, pz),
              s2 = Cross(c[0], c[1], a[0], a[1], px, pz);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// Corners q[0..7] as (x, z) pairs.
inline bool PeerInQuadrilateral(const float* q, float px, float pz) {
  float area = 0;
  for (int i = 0; i < 4; ++i) area += q[2 * i] * q[2 * ((i + 1) % 4) + 1] - q[2 * ((i + 1) % 4)] * q[2 * i + 1];
  for (int i = 0; i < 4; ++i) {
    const float *before = q + 2 * ((i + 3) % 4), *corner = q + 2 * i, *after = q + 2 * ((i + 1) % 4);
    const float turn = Cross(before[0], before[1], corner[0], corner[1], after[0], after[1]);
    if ((area > 0 && turn < 0) || (area < 0 && turn > 0)) {
      const float* opposite = q + 2 * ((i + 2) % 4);
      return InTriangle(corner, after, opposite, px, pz) || InTriangle(opposite, before, corner, px, pz);
    }
  }
  const float s0 = Cross(q[0], q[1], q[2], q[3], px, pz), s1 = Cross(q[2], q[3], q[4], q[5], px, pz),
              s2 = Cross(q[4], q[5], q[6], q[7], px, pz), s3 = Cross(q[6], q[7], q[0], q[1], px, pz);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0 && s3 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0 && s3 <= 0);
}

inline bool PeerIsIn(const std::vector<float>& areas, float px, float pz) {
  for (std::size_t a = 0; a < areas.size(); a += 8)
    if (PeerInQuadrilateral(areas.data() + a, px, pz)) return true;
  return false;
}

void BM_IsIn(benchmark::State& state) {
  const XmlConfigMapData& data = XmlConfigMapData::Instance();
  std::int64_t inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (const Query& query : g_fixture->queries)
      inside += data.IsIn(query.point, g_fixture->configs[query.config].get());
    benchmark::DoNotOptimize(inside);
  }
  state.counters["inside"] = static_cast<double>(inside);
}
BENCHMARK(BM_IsIn)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_FloatCross(benchmark::State& state) {
  std::int64_t inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (const Query& query : g_fixture->queries)
      inside += PeerIsIn(g_fixture->flat[query.config], query.point.x, query.point.z);
    benchmark::DoNotOptimize(inside);
  }
  state.counters["inside"] = static_cast<double>(inside);
}
BENCHMARK(BM_FloatCross)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  Fixture fixture;
  g_fixture = &fixture;
  // Both must give the same answers, or the race is not fair.
  int disagreements = 0, inside = 0;
  for (const Query& query : fixture.queries) {
    const bool ours = XmlConfigMapData::Instance().IsIn(query.point, fixture.configs[query.config].get());
    disagreements += ours != PeerIsIn(fixture.flat[query.config], query.point.x, query.point.z);
    inside += ours;
  }
  if (disagreements > kQueries / 10000) {
    std::fprintf(stderr, "isin_vs_cross: %d answers differ from the peer's\n", disagreements);
    return 1;
  }
  std::printf("isin_vs_cross: %d of %d queries inside, %d answers differ\n", inside, kQueries, disagreements);
  return bench::RunWithRatio(argc, argv, "isin_vs_cross", "BM_IsIn/repeats:7", "BM_FloatCross/repeats:7");
}
