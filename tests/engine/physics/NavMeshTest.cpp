// The navigation mesh: an L of three squares (A and B side by side, C above B with area 1) answers
// ray casts, closest edges, sampled positions and paths, an agent walks a path, a scene authors a
// mesh, and bad meshes are refused with the polygon named.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/NavMesh.h"
#include "support/PlayerFixture.h"

namespace {

using engine::NavMesh;
using engine::NavMeshData;
using engine::NavMeshHit;
using engine::Vector3;

// A query that finds nothing reports this as its position and distance.
constexpr float kInf = engine::Mathf::Infinity;
constexpr int kAll = NavMesh::AllAreas;
// A mask has one bit per area, so this one admits A and B and shuts out C, whose area is 1.
constexpr int kGround = 1 << 0;

//  z
//  4  7----6
//     | C  |        C: area 1
//  2  3----2----5
//     | A  | B  |
//  0  0----1----4
//     0    2    4  x
std::shared_ptr<const NavMeshData> LMesh() {
  // The vertices are given at height 0 and the last argument lifts the mesh, so the hits and path
  // corners expected below lie at y = 1.5 even though many query points are at 0.
  return std::make_shared<const NavMeshData>(
      std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {4, 0, 0}, {4, 0, 2}, {4, 0, 4}, {2, 0, 4}},
      // B is given clockwise: either winding is a polygon.
      std::vector<std::vector<int>>{{0, 1, 2, 3}, {2, 5, 4, 1}, {2, 5, 6, 7}}, std::vector<int>{0, 0, 1}, 1.5f);
}

class NavMeshTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // The current mesh is global state, so it is installed again before each test of this fixture.
    NavMesh::SetCurrent(LMesh());
  }
};

TEST_F(NavMeshTest, RaycastWalksUntilAnEdgeWithoutANeighbourInTheMask) {
  struct Case {
    const char* what;
    Vector3 from, to;
    int mask;
    bool stopped;
    Vector3 position, normal;
    float distance;
  };
  // The ray rises from z = 0.5 to 3.5 and meets A's top edge at z = 2, exactly halfway. There x is
  // 0.5 + 1.25 = 1.75, still left of C, so the ray stops at half its length.
  const float diagonal = std::sqrt(2.5f * 2.5f + 3.0f * 3.0f);
  const Case cases[] = {
      {"A to B", {0.5f, 0, 1}, {3.5f, 0, 1}, kAll, false, {3.5f, 1.5f, 1}, {0, 0, 0}, 3},
      {"out of B's far side", {0.5f, 0, 1}, {5, 0, 1}, kAll, true, {4, 1.5f, 1}, {-1, 0, 0}, 3.5f},
      {"across A's open top", {0.5f, 0, 0.5f}, {3, 0, 3.5f}, kAll, true, {1.75f, 1.5f, 2}, {0, 0, -1}, diagonal / 2},
      {"B into C", {3, 0, 1}, {3, 0, 3}, kAll, false, {3, 1.5f, 3}, {0, 0, 0}, 2},
      {"B into C masked out", {3, 0, 1}, {3, 0, 3}, kGround, true, {3, 1.5f, 2}, {0, 0, -1}, 1},
      {"standing still", {1, 0, 1}, {1, 0, 1}, kAll, false, {1, 1.5f, 1}, {0, 0, 0}, 0},
      {"from off the mesh", {-1, 0, -1}, {1, 0, 1}, kAll, true, {kInf, kInf, kInf}, {0, 0, 0}, kInf},
      {"from a masked-out area", {3, 0, 3}, {3, 0, 1}, kGround, true, {kInf, kInf, kInf}, {0, 0, 0}, kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    // The return value means "did not reach the end", so it is true for a blocked ray and also for
    // one whose start is not on the allowed mesh.
    EXPECT_EQ(NavMesh::Raycast(c.from, c.to, hit, c.mask), c.stopped);
    // The flag in the record is narrower: it is set only when a real edge stopped the ray, not
    // when the start was unusable.
    EXPECT_EQ(hit.hit, c.stopped && std::isfinite(c.distance));
    if (std::isfinite(c.position.x)) {
      EXPECT_TRUE(hit.position == c.position) << hit.position;
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    } else {
      // Infinite positions are checked by component, because a comparison based on differences
      // would subtract infinity from infinity and get NaN.
      EXPECT_EQ(hit.position.x, kInf);
      EXPECT_EQ(hit.position.z, kInf);
    }
    EXPECT_TRUE(hit.normal == c.normal) << hit.normal;
  }
}

TEST_F(NavMeshTest, ClosestEdgeAndSampledPositionFindTheNearestPointOfTheMask) {
  struct Case {
    const char* what;
    bool edge;  // FindClosestEdge, else SamplePosition
    Vector3 point;
    // Only SamplePosition takes a radius; the edge rows leave it at 0.
    float radius;
    int mask;
    bool found;
    // For an edge the normal points from the border into the mesh; for a sampled position it
    // points straight up.
    Vector3 position, normal;
    float distance;
  };
  // Edge distances are measured flat: a point at height 0 is 0.5 from A's left side although the
  // mesh lies 1.5 higher. Sampling measures in three dimensions, so the point (1, 0, 1) is 1.5
  // from the mesh directly above it and needs a radius of at least that.
  const Case cases[] = {
      {"edge: A's left side", true, {0.5f, 0, 1}, 0, kAll, true, {0, 1.5f, 1}, {1, 0, 0}, 0.5f},
      {"edge: B's top with C masked out", true, {3, 0, 1.8f}, 0, kGround, true, {3, 1.5f, 2}, {0, 0, -1}, 0.2f},
      {"edge: B's far side with C open", true, {3.9f, 0, 1.8f}, 0, kAll, true, {4, 1.5f, 1.8f}, {-1, 0, 0}, 0.1f},
      {"edge: off the mesh", true, {-1, 0, 1}, 0, kAll, false, {kInf, kInf, kInf}, {0, 0, 0}, kInf},
      {"sample: inside, at the mesh's height", false, {1, 0, 1}, 2, kAll, true, {1, 1.5f, 1}, {0, 1, 0}, 1.5f},
      {"sample: beside B", false, {5, 1.5f, 1}, 2, kAll, true, {4, 1.5f, 1}, {0, 1, 0}, 1},
      {"sample: beyond the radius", false, {5, 1.5f, 1}, 0.5f, kAll, false, {kInf, kInf, kInf}, {0, 0, 0}, kInf},
      {"sample: over C masked out", false, {3, 1.5f, 3}, 5, kGround, true, {3, 1.5f, 2}, {0, 1, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    const bool found = c.edge ? NavMesh::FindClosestEdge(c.point, hit, c.mask)
                              : NavMesh::SamplePosition(c.point, hit, c.radius, c.mask);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) {
      EXPECT_EQ(hit.position.x, kInf);
      continue;
    }
    EXPECT_TRUE(hit.position == c.position) << hit.position;
    EXPECT_TRUE(hit.normal == c.normal) << hit.normal;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  }
}

TEST_F(NavMeshTest, PathsTurnOnlyAtTheCornersTheyMust) {
  struct Case {
    const char* what;
    Vector3 from, to;
    int mask;
    std::vector<Vector3> corners;  // empty: no path
  };
  // A straight line from (0.5, 0.5) to (3, 3.5) would cross z = 2 at x = 1.75, outside C, whose
  // lower edge starts at x = 2. The path therefore has to bend at the corner (2, 2).
  const Case cases[] = {
      {"round the L's inner corner",
       {0.5f, 0, 0.5f},
       {3, 0, 3.5f},
       kAll,
       {{0.5f, 1.5f, 0.5f}, {2, 1.5f, 2}, {3, 1.5f, 3.5f}}},
      {"straight from A to B", {0.5f, 0, 1}, {3.5f, 0, 1.5f}, kAll, {{0.5f, 1.5f, 1}, {3.5f, 1.5f, 1.5f}}},
      {"within one polygon", {0.5f, 0, 1}, {1.5f, 0, 1}, kAll, {{0.5f, 1.5f, 1}, {1.5f, 1.5f, 1}}},
      {"into a masked-out area", {0.5f, 0, 1}, {3, 0, 3}, kGround, {}},
      {"from off the mesh", {-1, 0, 1}, {1, 0, 1}, kAll, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::NavMeshPath path;
    EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, c.mask, path), !c.corners.empty());
    EXPECT_EQ(path.status(),
              c.corners.empty() ? engine::NavMeshPathStatus::PathInvalid : engine::NavMeshPathStatus::PathComplete);
    // This must stop the test on a mismatch, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(path.corners().size(), c.corners.size());
    for (size_t i = 0; i < c.corners.size(); ++i) EXPECT_TRUE(path.corners()[i] == c.corners[i]) << i;
  }
}

TEST_F(NavMeshTest, AnAgentWalksItsCornersBySpeedTimesScaledTime) {
  engine::GameObject* walker = engine::GameObject::Create("walker");
  walker->transform()->SetPosition({0.5f, 1.5f, 0.5f});
  auto* agent = walker->AddComponent<engine::NavMeshAgent>();
  agent->speed = 1;
  ASSERT_TRUE(agent->SetDestination({3, 0, 3.5f}));
  // The corner (2, 2) is 1.5 * sqrt(2) = 2.1213 away. Short frames: a long one is clamped.
  player().RunFrames(4, 0.25f);
  // Four frames of 0.25 seconds at speed 1 cover one unit of the diagonal, which is 0.70711 on
  // each axis.
  EXPECT_TRUE(agent->nextPosition() == Vector3(0.5f + 0.70711f, 1.5f, 0.5f + 0.70711f)) << agent->nextPosition();
  // At half scale the next 12 frames count as 1.5 seconds instead of 3, making 2.5 units in total.
  engine::Time::SetTimeScale(0.5f);
  player().RunFrames(12, 0.25f);  // 1.5 more units: past the corner by 0.3787
  // The first leg uses up 2.12132 of the 2.5 units, and the remaining 0.37868 is spent along the
  // second leg, from (2, 2) towards (3, 3.5).
  const Vector3 beyond = Vector3(2, 1.5f, 2) + Vector3(1, 0, 1.5f).Normalized() * (2.5f - 2.12132f);
  EXPECT_TRUE(agent->nextPosition() == beyond) << agent->nextPosition();
  EXPECT_TRUE(walker->transform()->position() == beyond);
  engine::Time::SetTimeScale(1);
  // About 1.42 units are left and these frames allow 5, so the agent must stop at the end and drop
  // its path.
  player().RunFrames(20, 0.25f);
  EXPECT_TRUE(agent->nextPosition() == Vector3(3, 1.5f, 3.5f));
  EXPECT_FALSE(agent->hasPath());
  // The destination is off the mesh; refusing it must also leave no corners behind.
  EXPECT_FALSE(agent->SetDestination({-5, 0, 0}));
  EXPECT_TRUE(agent->path().corners().empty());
}

TEST_F(NavMeshTest, ASceneSurfaceInstallsItsMeshWhileEnabled) {
  // The fixture's mesh is removed first, so that a current mesh found later can only come from the
  // surface.
  NavMesh::SetCurrent(nullptr);
  engine::GameObject* ground = engine::GameObject::Create("ground");
  auto* surface = ground->AddComponent<engine::NavMeshSurface>();
  // Enabling is what installs the mesh, so the surface is switched off while its data is filled
  // in.
  surface->SetEnabled(false);
  surface->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  surface->polygons = {{0, 1, 2}};
  surface->SetEnabled(true);
  ASSERT_NE(NavMesh::Current(), nullptr);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0.2f, 0, 0.2f}, hit, 0.1f, kAll));
  surface->SetEnabled(false);
  EXPECT_EQ(NavMesh::Current(), nullptr);
  EXPECT_FALSE(NavMesh::SamplePosition({0.2f, 0, 0.2f}, hit, 0.1f, kAll));
  // Only the indices 0 to 2 exist. Enabling a surface with bad data does not throw; it logs the
  // reason with the object's name and leaves no mesh installed.
  surface->polygons = {{0, 1, 7}};
  surface->SetEnabled(true);
  EXPECT_EQ(NavMesh::Current(), nullptr);
  EXPECT_TRUE(log().Contains("NavMeshSurface on ground: navigation mesh polygon 0: vertex index 7 is out of range"));
}

TEST(NavMeshDataTest, BadPolygonsAreRefusedByName) {
  // The first four points are the corners of a square; the fifth lies inside it and the sixth on
  // the line through the first two.
  const std::vector<Vector3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0.2f}, {2, 0, 0}};
  struct Case {
    const char* what;
    std::vector<std::vector<int>> polygons;
    std::vector<int> areas;
    const char* message;
  };
  // Point 4 dents the quadrilateral inwards, and points 0, 1 and 5 are in one line and enclose
  // nothing. In the last row the edge between 0 and 1 is used three times, in both directions, and
  // the third polygon to use it is the one named.
  const Case cases[] = {
      {"index out of range", {{0, 1, 9}}, {}, "polygon 0: vertex index 9 is out of range"},
      {"two vertices", {{0, 1, 2}, {0, 1}}, {}, "polygon 1: needs at least three vertices"},
      {"not convex", {{0, 1, 4, 3}}, {}, "polygon 0: is not convex"},
      {"no area", {{0, 1, 5}}, {}, "polygon 0: has no area"},
      {"area 32", {{0, 1, 2}}, {32}, "polygon 0: area 32 is outside 0..31"},
      {"an edge of three", {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}}, {}, "polygon 2: shares an edge with two other polygons"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      NavMeshData mesh(square, c.polygons, c.areas);
      // Reached only when the constructor did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      // The text is searched for rather than compared whole, because the full message may carry a
      // prefix.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
