// The safe-area test against boost::geometry on the same shapes: 1,000 random convex quadrilaterals on
// the ground plane and 1,000,000 queries (fixed seed), query i asking quadrilateral i mod 1,000 about
// a point drawn uniformly from that quadrilateral's bounding rectangle, so that some 44% of the
// answers are yes. Ours goes through XmlConfigMapData::IsIn with a one-area config per
// quadrilateral; the peer is boost::geometry::covered_by (boundary inclusive, like ours). Goal: at
// most 1.0x the peer's time.
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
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

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;

constexpr int kShapes = 1000;
constexpr int kQueries = 1000000;

struct Fixture {
  std::vector<std::shared_ptr<SafeAreaXmlConfig>> configs;
  std::vector<BoostPolygon> polygons;
  std::vector<engine::Vector3> queries;
  std::vector<BoostPoint> boostQueries;

  Fixture() {
    std::mt19937 random(20261230);
    std::uniform_real_distribution<float> centre(0.0f, 1000.0f), radius(5.0f, 40.0f), stretch(0.5f, 2.0f),
        unit(0.0f, 1.0f);
    for (int shape = 0; shape < kShapes; ++shape) {
      // Four corners on an ellipse, in angle order: always convex.
      std::vector<float> angles;
      for (int i = 0; i < 4; ++i) angles.push_back(unit(random) * 6.2831853f);
      std::sort(angles.begin(), angles.end());
      const float cx = centre(random), cz = centre(random), r = radius(random), sx = stretch(random);
      auto area = std::make_shared<SafeAreaInfo>();
      BoostPolygon polygon;
      for (float angle : angles) {
        const engine::Vector3 corner(cx + r * sx * std::cos(angle), 0.0f, cz + r * std::sin(angle));
        area->safeArea.push_back(corner);
        bg::append(polygon.outer(), BoostPoint(corner.x, corner.z));
      }
      bg::append(polygon.outer(), BoostPoint(area->safeArea[0].x, area->safeArea[0].z));
      bg::correct(polygon);
      area->CalculateRect();
      auto config = std::make_shared<SafeAreaXmlConfig>();
      config->m_data.push_back(area);
      configs.push_back(config);
      polygons.push_back(polygon);
    }
    for (int i = 0; i < kQueries; ++i) {
      const engine::Rect& box = configs[i % kShapes]->m_data[0]->m_rect;
      const engine::Vector3 query(box.x + unit(random) * box.width, 0.0f, box.y + unit(random) * box.height);
      queries.push_back(query);
      boostQueries.emplace_back(query.x, query.z);
    }
  }
};

Fixture* g_fixture = nullptr;

void BM_IsIn(benchmark::State& state) {
  const XmlConfigMapData& data = XmlConfigMapData::Instance();
  std::int64_t inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (int i = 0; i < kQueries; ++i)
      inside += data.IsIn(g_fixture->queries[i], g_fixture->configs[i % kShapes].get());
    benchmark::DoNotOptimize(inside);
  }
  state.counters["inside"] = static_cast<double>(inside);
}
BENCHMARK(BM_IsIn)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_BoostCoveredBy(benchmark::State& state) {
  std::int64_t inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (int i = 0; i < kQueries; ++i)
      inside += bg::covered_by(g_fixture->boostQueries[i], g_fixture->polygons[i % kShapes]);
    benchmark::DoNotOptimize(inside);
  }
  state.counters["inside"] = static_cast<double>(inside);
}
BENCHMARK(BM_BoostCoveredBy)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  Fixture fixture;
  g_fixture = &fixture;
  // Both must give the same answers, or the race is not fair.
  int disagreements = 0;
  for (int i = 0; i < kQueries; ++i)
    disagreements += XmlConfigMapData::Instance().IsIn(fixture.queries[i], fixture.configs[i % kShapes].get()) !=
                     bg::covered_by(fixture.boostQueries[i], fixture.polygons[i % kShapes]);
  if (disagreements > kQueries / 10000) {
    std::fprintf(stderr, "isin_vs_geometry: %d answers differ from boost::geometry\n", disagreements);
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "isin_vs_geometry", "BM_IsIn/repeats:7", "BM_BoostCoveredBy/repeats:7");
}
