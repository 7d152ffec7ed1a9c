// A mesh as the headless engine keeps one: vertex streams, four bone weights a vertex, the bind poses
// of its bones, triangles (three indices each) and its local bounds. Nothing is drawn; what combines
// meshes (engine/meshbake) works on these arrays. Assets are shared (std::shared_ptr). Main thread once
// handed out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine {

// Up to four bones move a vertex; unused slots weigh 0.
struct BoneWeight {
  std::array<int, 4> boneIndex{0, 0, 0, 0};
  std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const BoneWeight&) const = default;
};

class Mesh final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "Mesh";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  explicit Mesh(std::string name = "Mesh");

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Empties every stream and the bounds; the name stays.
  void Clear();
  // The box around every vertex (the zero box without vertices).
  void RecalculateBounds();

  // Streams other than `vertices` are empty or as long as it.
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<BoneWeight> boneWeights;
  std::vector<Matrix4x4> bindposes;
  std::vector<int> triangles;
  Bounds bounds;
};

}  // namespace engine
