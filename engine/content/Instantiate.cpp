/*
 * Builds live GameObject trees in passes: make and pose the objects, add every component, apply
 * the fields, then activate the root. Two arrays carry the live pointers from pass to pass, one
 * indexed like the template's nodes and one by component slot, and the field pass resolves
 * references through both. The two Instantiate overloads only choose the tree and the target; the
 * work and the cleanup on failure sit in BuildTree.
 */
#include "engine/content/Instantiate.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace detail {
namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

// A parent axis scaled to 0 has no inverse, so the authored value stays. World scale 2 under a
// parent scale of 4 gives 0.5.
float DivideOr(float value, float by) { return by == 0.0f ? value : value / by; }

void SetUpObject(GameObject& object, const TemplateNode& node) {
  if (node.layer != 0) object.SetLayer(node.layer);
  if (node.tag != "Untagged") object.SetTag(node.tag);
  Transform* transform = object.transform();
  transform->SetLocalPosition(node.position);
  transform->SetLocalRotation(node.rotation);
  transform->SetLocalScale(node.scale);
}

// Runs after SetUpObject wrote the same numbers as a local pose, and overwrites them so that they
// hold in world space.
void PlaceInWorld(Transform& transform, const TemplateNode& node, const Transform& parent) {
  transform.SetPositionAndRotation(node.position, node.rotation);
  // Exact unless the parent is both rotated and non-uniformly scaled, where no local scale could be.
  const Vector3 parentScale = parent.lossyScale();
  transform.SetLocalScale(Vector3(DivideOr(node.scale.x, parentScale.x), DivideOr(node.scale.y, parentScale.y),
                                  DivideOr(node.scale.z, parentScale.z)));
}

// Turns both ways of failing, an exception and a null result, into a ContentError at the
// component's JSON path, so the caller can store the result unchecked.
Component* AddComponent(GameObject& object, const TemplateComponent& component, const std::string& source) {
  Component* added = nullptr;
  try {
    added = object.AddComponent(component.type->name());
  } catch (const std::exception& e) {
    throw ContentError(source, component.jsonPath, "making the " + component.type->name() + " failed: " + e.what());
  }
  if (!added)
    throw ContentError(
        source, component.jsonPath,
        "the " + component.type->name() + " could not be added to '" + object.name() + "' (the console says why)");
  return added;
}

}  // namespace

GameObject* BuildTree(const TemplateTree& tree, const BuildTarget& target) {
  if (tree.nodes.empty()) throw ContentError(tree.source, "", "there is no object to instantiate");
  const TemplateNode& rootNode = tree.nodes.front();
  std::string rootName = rootNode.name;
  rootName.append(target.rootNameSuffix);
  // A scene in the target takes precedence over a parent. The false makes the root inactive, which
  // keeps everything added below it asleep.
  GameObject* root = target.scene ? GameObject::CreateIn(*target.scene, rootName, false)
                                  : GameObject::Create(rootName, target.parent, false);
  if (!root) throw ContentError(tree.source, "", "'" + rootName + "' could not be made (the console says why)");

  // Activation can destroy the root, so the result is read back through this reference and not
  // from the raw pointer.
  const Ref<GameObject> alive(root);
  std::vector<GameObject*> objects(tree.nodes.size(), nullptr);
  std::vector<Component*> components(static_cast<size_t>(tree.slotCount), nullptr);
  try {
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const TemplateNode& node = tree.nodes[i];
      // Reads the parent's entry in `objects`, so a parent must come before its children in the
      // node list. Children take their authored active flag at once, since the inactive root holds
      // them back.
      GameObject* object =
          i == 0 ? root
                 : GameObject::Create(node.name, objects[static_cast<size_t>(node.parent)]->transform(), node.active);
      if (!object) throw ContentError(tree.source, "", "'" + node.name + "' could not be made (the console says why)");
      objects[i] = object;
      SetUpObject(*object, node);
      // A node's first slot is its transform and its components follow: with firstSlot 4 and two
      // components, slot 4 is the transform and 5 and 6 are the components.
      components[static_cast<size_t>(node.firstSlot)] = object->transform();
    }
    if (target.parent && target.worldSpace) PlaceInWorld(*root->transform(), rootNode, *target.parent);

    // Every component exists before any field is set, so references between them all resolve.
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const TemplateNode& node = tree.nodes[i];
      for (size_t c = 0; c < node.components.size(); ++c)
        components[static_cast<size_t>(node.firstSlot) + 1 + c] =
            AddComponent(*objects[i], node.components[c], tree.source);
    }
    const InstanceContext instance(objects, components);
    for (const TemplateNode& node : tree.nodes) {
      for (size_t c = 0; c < node.components.size(); ++c) {
        Component& component = *components[static_cast<size_t>(node.firstSlot) + 1 + c];
        for (const auto& field : node.components[c].fields) field->Apply(component, instance);
      }
    }
  } catch (...) {
    // Nothing was awake yet, so this runs no callbacks.
    Object::DestroyImmediate(alive.Get());
    throw;
  }

  // Stays outside the try block: callbacks can run from here on, and the cleanup above relies on
  // none having run.
  root->SetActive(rootNode.active);
  return alive.Get();
}

}  // namespace detail

GameObject* Instantiate(const Template& original, Transform* parent, bool instantiateInWorldSpace) {
  detail::BuildTarget target;
  target.parent = parent;
  // Has no effect without a parent, because BuildTree tests both.
  target.worldSpace = instantiateInWorldSpace;
  target.rootNameSuffix = detail::kCloneSuffix;
  return detail::BuildTree(original.tree(), target);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
  // The capture is complete before anything is made, so a parent inside the original does not make
  // the copy include itself.
  const detail::TemplateTree tree = detail::CaptureTree(original, parent == nullptr);
  detail::BuildTarget target;
  target.parent = parent;
  target.rootNameSuffix = detail::kCloneSuffix;
  return detail::BuildTree(tree, target);
}

}  // namespace engine
