// Engine-internal: a parsed object tree, the form templates and scene roots keep after parsing, and
// the builder that turns one into live objects. Everything a build needs is resolved here already:
// component types, field setters, references (to node and slot indices), assets.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FieldBinding.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class ComponentType;
class GameObject;
class Scene;
class Transform;

namespace detail {

struct TemplateComponent {
  const ComponentType* type = nullptr;
  std::vector<std::unique_ptr<PreparedField>> fields;
  // Where it was authored, for errors found while building.
  std::string jsonPath;
};

struct TemplateNode {
  std::string name;
  int parent = -1;
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  Vector3 position = Vector3::zero;
  Quaternion rotation = Quaternion::identity;
  Vector3 scale = Vector3::one;
  // The slot of its Transform; its components take the slots after it.
  int firstSlot = 0;
  std::vector<TemplateComponent> components;
  std::vector<int> children;
};

struct TemplateTree {
  std::string source;
  // Depth first, parents before children, siblings in order: node 0 is the root.
  std::vector<TemplateNode> nodes;
  int slotCount = 0;
};

// Where a build puts its root: a scene (as a root, for scene sources) or under a parent (none: the
// active scene). `worldSpace` takes the root's pose as world values under the parent.
struct BuildTarget {
  Scene* scene = nullptr;
  Transform* parent = nullptr;
  bool worldSpace = false;
  std::string_view rootNameSuffix;
};

// Builds the tree asleep, sets every field, then activates the root as authored. All or nothing: a
// failure destroys what was made before any callback ran, and throws ContentError. Returns null only
// when the root's own callbacks destroyed it.
GameObject* BuildTree(const TemplateTree& tree, const BuildTarget& target);

// The tree of a live object as a template, with its registered fields written out and read back. A
// reference into the tree maps to the copy's object; one out of it keeps its target. `worldPose` gives
// the root its world pose instead of its local one. Throws ContentError for an unregistered component
// type.
TemplateTree CaptureTree(const GameObject& live, bool worldPose);

}  // namespace detail
}  // namespace engine
