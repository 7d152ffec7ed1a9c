/*
 * Empties a mesh's arrays and fits its bounds to its vertices.
 */
#include "engine/content/Mesh.h"

#include <utility>

namespace engine {

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  boneWeights.clear();
  bindposes.clear();
  triangles.clear();
  bounds = Bounds();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  // Starts at the first vertex, since a box started at the origin would always include the origin.
  Bounds box(vertices.front(), Vector3());
  for (const Vector3& vertex : vertices) box.Encapsulate(vertex);
  bounds = box;
}

}  // namespace engine
