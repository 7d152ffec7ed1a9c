/*
 * Turns JSON documents into checked object trees for templates and scenes, and captures live
 * objects as trees of the same kind for cloning. Nodes stand in one flat vector, parents before
 * children, and the Transforms and components are numbered by slots running through the whole
 * tree; resolved references are stored as those numbers. A clone goes through JSON too:
 * CaptureNode copies the structure, CloneWriter writes the fields, and TreeReader prepares them
 * again as it does for a document. BuildInto finally makes a scene's objects from its finished
 * trees, and takes them back if one fails.
 */
#include "engine/content/Template.h"

#include <algorithm>
#include <unordered_map>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using detail::DescribeJson;
using detail::TemplateComponent;
using detail::TemplateNode;
using detail::TemplateTree;
using nlohmann::json;

constexpr int kMaxLayer = 31;

// What a clone keeps of a reference out of its tree (or of an asset): the live target itself.
struct OutsideValue {
  // Set for an object reference, while `asset` stays null; for an asset it is the other way round.
  // Both kinds share one list, so an index says nothing about which it is.
  Ref<Object> object;
  std::shared_ptr<Object> asset;
};

// Reads one object tree in two passes: the structure with every component type first, so that
// references may point anywhere in the tree (forward too), then the fields. The same reader takes the
// fields of a live tree being cloned, where references arrive as indices instead of paths.
class TreeReader final : public ReadContext {
 public:
  TreeReader(std::string source, AssetResolver* resolver) : m_resolver(resolver) { m_tree.source = std::move(source); }

  // `level` is how deeply the root's object nests in its document (a template's root is level 1).
  TemplateTree Read(const json& root, const JsonPath& at, int level) {
    // The fields come second because a reference is resolved against nodes and slots that must all
    // exist by then. The tree is moved out at the end, so a reader serves for one Read.
    ReadNode(root, at, -1, level);
    PrepareFields();
    return std::move(m_tree);
  }

  // Cloning: the caller fills the structure, then hands over each field as written by the live one.
  TemplateTree& tree() { return m_tree; }
  // The list is borrowed and must outlive the Prepare calls that follow. Once set, ReadReference
  // and ReadAsset take indices into it and no longer accept paths.
  void SetOutsideValues(const std::vector<OutsideValue>* values) { m_outside = values; }

  const std::string& sourceName() const override { return m_tree.source; }

  detail::ReferenceTarget ReadReference(const json& value, const JsonPath& at,
                                        const detail::ReferenceQuery& query) override;
  std::shared_ptr<Object> ReadAsset(const json& value, const JsonPath& at, const detail::AssetQuery& query) override;

 private:
  // Holds indices, not pointers, to the node and component, because both vectors grow while the
  // structure is read. `fields` points into the caller's document, which has to stay unchanged
  // until PrepareFields is done.
  struct PendingFields {
    int node;
    size_t component;
    const json* fields;
  };

  void ReadNode(const json& value, const JsonPath& at, int parent, int level);
  void ReadTransform(const json& value, const JsonPath& at, TemplateNode& node);
  void ReadComponent(const json& value, const JsonPath& at, int node);
  void PrepareFields();

  detail::ReferenceTarget ReadCapturedReference(const json& value, const JsonPath& at,
                                                const detail::ReferenceQuery& query) const;
  int ReadIndex(const json& value, const JsonPath& at, std::string_view key, size_t count) const;
  int FindNode(std::string_view path) const;
  int NodeOfSlot(int slot) const;
  detail::TypeProbe SlotProbe(int slot) const;
  std::string SlotTypeName(int slot) const;
  std::string DescribeNode(int node) const;

  TemplateTree m_tree;
  AssetResolver* m_resolver;
  std::vector<PendingFields> m_pending;
  const std::vector<OutsideValue>* m_outside = nullptr;
};

// Appends the node, then its components, then its children, depth first. NodeOfSlot depends on
// this order: a root with two components takes slots 0 (its Transform), 1 and 2, and its first
// child's Transform gets slot 3. Reading children before components would break that numbering.
void TreeReader::ReadNode(const json& value, const JsonPath& at, int parent, int level) {
  // A parsed text never gets here that deep; a document built by other means must not recurse past
  // the bound either.
  if (level > kMaxJsonDepth)
    Fail(at, "the object tree nests deeper than " + std::to_string(kMaxJsonDepth) + " JSON levels");
  if (!value.is_object()) Fail(at, "expected an object {\"name\": ...}, got " + DescribeJson(value));
  detail::CheckKeys(value, at, *this, {"name", "active", "layer", "tag", "transform", "components", "children"});
  const auto name = value.find("name");
  if (name == value.end()) Fail(at.Key("name"), "missing (every object needs a name)");

  const int index = static_cast<int>(m_tree.nodes.size());
  m_tree.nodes.emplace_back();
  // By index from here on: reading the children grows the vector.
  auto node = [this, index]() -> TemplateNode& { return m_tree.nodes[static_cast<size_t>(index)]; };
  node().name = detail::ReadString(*name, at.Key("name"), *this);
  node().parent = parent;
  if (parent >= 0) m_tree.nodes[static_cast<size_t>(parent)].children.push_back(index);

  if (auto it = value.find("active"); it != value.end()) node().active = detail::ReadBool(*it, at.Key("active"), *this);
  if (auto it = value.find("layer"); it != value.end()) {
    const JsonPath layerAt = at.Key("layer");
    const int layer = detail::Codec<int>().Read(*it, layerAt, *this);
    // Checked here with the JSON path at hand; 0 and 31 are both accepted.
    if (layer < 0 || layer > kMaxLayer) Fail(layerAt, "layer " + std::to_string(layer) + " is outside 0..31");
    node().layer = layer;
  }
  if (auto it = value.find("tag"); it != value.end()) {
    const JsonPath tagAt = at.Key("tag");
    node().tag = detail::ReadString(*it, tagAt, *this);
    if (node().tag.empty()) Fail(tagAt, "a tag cannot be empty (leave it out for \"Untagged\")");
  }
  if (auto it = value.find("transform"); it != value.end()) ReadTransform(*it, at.Key("transform"), node());

  // The Transform takes the node's first slot although it is not listed among the components, so
  // component i sits at firstSlot + 1 + i.
  node().firstSlot = m_tree.slotCount++;
  if (auto it = value.find("components"); it != value.end()) {
    const JsonPath componentsAt = at.Key("components");
    if (!it->is_array()) Fail(componentsAt, "expected an array of components, got " + DescribeJson(*it));
    for (size_t i = 0; i < it->size(); ++i) ReadComponent((*it)[i], componentsAt.Index(i), index);
  }
  if (auto it = value.find("children"); it != value.end()) {
    const JsonPath childrenAt = at.Key("children");
    if (!it->is_array()) Fail(childrenAt, "expected an array of objects, got " + DescribeJson(*it));
    // A child lies two JSON levels deeper, one for the "children" array and one for its own
    // object: a template's root is at level 1, its children at 3, theirs at 5.
    for (size_t i = 0; i < it->size(); ++i) ReadNode((*it)[i], childrenAt.Index(i), index, level + 2);
  }
}

// A key that is left out keeps the value the node was created with, so a block may give just a
// position.
void TreeReader::ReadTransform(const json& value, const JsonPath& at, TemplateNode& node) {
  if (!value.is_object()) Fail(at, "expected an object {\"position\": ...}, got " + DescribeJson(value));
  detail::CheckKeys(value, at, *this, {"position", "rotation", "scale"});
  if (auto it = value.find("position"); it != value.end())
    node.position = detail::Codec<Vector3>().Read(*it, at.Key("position"), *this);
  if (auto it = value.find("rotation"); it != value.end())
    node.rotation = detail::ReadQuaternion(*it, at.Key("rotation"), *this);
  if (auto it = value.find("scale"); it != value.end())
    node.scale = detail::Codec<Vector3>().Read(*it, at.Key("scale"), *this);
}

// Records the component's type and takes its slot, but leaves the fields for PrepareFields: a
// reference among them may name an object that has not been read yet.
void TreeReader::ReadComponent(const json& value, const JsonPath& at, int node) {
  if (!value.is_object()) Fail(at, "expected a component {\"type\": ...}, got " + DescribeJson(value));
  detail::CheckKeys(value, at, *this, {"type", "fields"});
  const auto type = value.find("type");
  if (type == value.end()) Fail(at.Key("type"), "missing (every component names its type)");
  const JsonPath typeAt = at.Key("type");
  const std::string typeName = detail::ReadString(*type, typeAt, *this);
  if (typeName == Transform::TypeName)
    Fail(typeAt, "the Transform is authored in the object's \"transform\" block, not as a component");
  const ComponentType* registered = ComponentRegistry::Find(typeName);
  if (!registered) Fail(typeAt, "unknown component type \"" + typeName + "\"");

  TemplateNode& owner = m_tree.nodes[static_cast<size_t>(node)];
  TemplateComponent component;
  component.type = registered;
  // Kept as text, since `at` belongs to the caller's walk; PrepareFields turns it back into a path
  // for its error messages.
  component.jsonPath = at.ToString();
  owner.components.push_back(std::move(component));
  ++m_tree.slotCount;

  const auto fields = value.find("fields");
  // A component without fields still has its slot and can be referenced; it just has nothing to
  // prepare.
  if (fields == value.end()) return;
  if (!fields->is_object()) Fail(at.Key("fields"), "expected an object of fields, got " + DescribeJson(*fields));
  m_pending.push_back(PendingFields{node, owner.components.size() - 1, &*fields});
}

// Runs after the whole structure is read, in the order the components appeared. Prepare is given
// this reader as its context, through which ReadReference and ReadAsset are reached. No node or
// component may be added from here on, as `component` is a reference into the vectors.
void TreeReader::PrepareFields() {
  for (const PendingFields& pending : m_pending) {
    TemplateComponent& component = m_tree.nodes[static_cast<size_t>(pending.node)].components[pending.component];
    const JsonPath componentAt = JsonPath::FromPointer(component.jsonPath);
    const JsonPath fieldsAt = componentAt.Key("fields");
    for (const auto& [key, value] : pending.fields->items()) {
      const JsonPath fieldAt = fieldsAt.Key(key);
      const detail::FieldBinding* field = component.type->FindField(key);
      if (!field) Fail(fieldAt, component.type->name() + " has no field \"" + key + "\"");
      component.fields.push_back(field->Prepare(value, fieldAt, *this));
    }
  }
}

detail::ReferenceTarget TreeReader::ReadReference(const json& value, const JsonPath& at,
                                                  const detail::ReferenceQuery& query) {
  // Null is a valid reference and gives a target with nothing set.
  if (value.is_null()) return {};
  if (!value.is_object()) {
    Fail(at, std::string("expected a reference ") +
                 (query.wantsComponent ? "{\"object\": \"path\", \"component\": \"Type\"}" : "{\"object\": \"path\"}") +
                 " or null, got " + DescribeJson(value));
  }
  // References of a captured tree hold "outside", "node" or "slot" instead of a path, so they must
  // branch off before the key checks for authored ones.
  if (m_outside) return ReadCapturedReference(value, at, query);

  if (query.wantsComponent)
    detail::CheckKeys(value, at, *this, {"object", "component"});
  else
    detail::CheckKeys(value, at, *this, {"object"});
  const JsonPath objectAt = at.Key("object");
  const auto object = value.find("object");
  if (object == value.end()) Fail(objectAt, "missing (the object's path from the tree's root; \"\" is the root)");
  const std::string path = detail::ReadString(*object, objectAt, *this);
  const int node = FindNode(path);
  if (node < 0) Fail(objectAt, "no object \"" + path + "\" in the tree of '" + m_tree.nodes.front().name + "'");

  detail::ReferenceTarget target;
  target.node = node;
  // A reference to an object needs just the node; the slot stays unset.
  if (!query.wantsComponent) return target;

  const TemplateNode& owner = m_tree.nodes[static_cast<size_t>(node)];
  if (const auto named = value.find("component"); named != value.end()) {
    const JsonPath componentAt = at.Key("component");
    const std::string typeName = detail::ReadString(*named, componentAt, *this);
    if (typeName == Transform::TypeName) {
      target.slot = owner.firstSlot;
    } else {
      // The loop ends at the first component of that type, so with two of the same type on one
      // object the earlier one is meant.
      for (size_t i = 0; i < owner.components.size() && target.slot < 0; ++i)
        if (owner.components[i].type->name() == typeName) target.slot = owner.firstSlot + 1 + static_cast<int>(i);
    }
    if (target.slot < 0) Fail(componentAt, DescribeNode(node) + " has no component \"" + typeName + "\"");
    // The named type exists on the object, but the field may want another one, so it has to fit as
    // well.
    if (!query.fits(SlotProbe(target.slot)))
      Fail(componentAt, "the " + typeName + " of " + DescribeNode(node) + " is not a " + std::string(query.typeName));
    return target;
  }
  // Without a "component" key the first slot that fits wins, the Transform's included. With
  // firstSlot 4 and two components the slots tried are 4, 5 and 6, hence the <= in the condition.
  for (int slot = owner.firstSlot; slot <= owner.firstSlot + static_cast<int>(owner.components.size()); ++slot) {
    if (!query.fits(SlotProbe(slot))) continue;
    target.slot = slot;
    return target;
  }
  Fail(at, DescribeNode(node) + " has no component that is a " + std::string(query.typeName));
}

// Reads what CloneWriter::WriteReference wrote: an index into the outside values, a node, or a
// slot. Node and slot numbers carry over unchanged because CaptureNode filled this same tree.
detail::ReferenceTarget TreeReader::ReadCapturedReference(const json& value, const JsonPath& at,
                                                          const detail::ReferenceQuery& query) const {
  detail::ReferenceTarget target;
  if (value.contains("outside")) {
    const int index = ReadIndex(value, at, "outside", m_outside->size());
    target.outside = (*m_outside)[static_cast<size_t>(index)].object;
    // A reference that reads null by now skips the type check and stays null in the clone.
    if (target.outside && !query.accepts(*target.outside))
      Fail(at, "the object '" + target.outside->name() + "' is not a " + std::string(query.typeName));
    return target;
  }
  if (!query.wantsComponent) {
    target.node = ReadIndex(value, at, "node", m_tree.nodes.size());
    return target;
  }
  target.slot = ReadIndex(value, at, "slot", static_cast<size_t>(m_tree.slotCount));
  // Just the slot was written; the node that owns it follows from the slot numbers.
  target.node = NodeOfSlot(target.slot);
  if (!query.fits(SlotProbe(target.slot)))
    Fail(at, "the " + SlotTypeName(target.slot) + " of " + DescribeNode(target.node) + " is not a " +
                 std::string(query.typeName));
  return target;
}

// Returns null for a JSON null; otherwise either a live asset of the wanted type or a failure that
// names the path.
std::shared_ptr<Object> TreeReader::ReadAsset(const json& value, const JsonPath& at, const detail::AssetQuery& query) {
  if (value.is_null()) return nullptr;
  if (!value.is_object()) Fail(at, "expected an asset {\"asset\": \"path\"} or null, got " + DescribeJson(value));
  // A clone shares the live component's asset through the same pointer, so neither a path nor a
  // resolver is needed.
  if (m_outside) return (*m_outside)[static_cast<size_t>(ReadIndex(value, at, "outside", m_outside->size()))].asset;

  detail::CheckKeys(value, at, *this, {"asset"});
  const JsonPath assetAt = at.Key("asset");
  const auto asset = value.find("asset");
  if (asset == value.end()) Fail(assetAt, "missing (the asset's path)");
  const std::string path = detail::ReadString(*asset, assetAt, *this);
  const std::string wanted(query.typeName);
  if (!m_resolver) Fail(assetAt, "cannot load the asset \"" + path + "\": there is no asset resolver here");
  std::shared_ptr<Object> resolved;
  // Whatever the resolver throws is reported again at this field, so the message tells which
  // reference asked for the asset.
  try {
    resolved = m_resolver->Resolve(path, query.typeName);
  } catch (const std::exception& e) {
    Fail(assetAt, "the asset \"" + path + "\" could not be loaded: " + e.what());
  }
  // An asset that is already marked dead counts as missing.
  if (!resolved || !resolved->IsAlive())
    Fail(assetAt, "no asset \"" + path + "\"" + (wanted == "Object" ? "" : " of type " + wanted));
  if (!query.accepts(*resolved)) Fail(assetAt, "the asset \"" + path + "\" is not a " + wanted);
  return resolved;
}

// Accepts 0 up to but excluding `count`: with a count of 3, indices 0, 1 and 2 pass. The signed
// case tests for a negative number before the cast, which would turn -1 into a huge value.
int TreeReader::ReadIndex(const json& value, const JsonPath& at, std::string_view key, size_t count) const {
  const JsonPath keyAt = at.Key(key);
  const auto it = value.find(key);
  if (it == value.end()) Fail(keyAt, "missing");
  const detail::WholeNumber number = detail::ReadWholeNumber(*it, keyAt, *this);
  const bool inRange = number.isUnsigned ? number.unsignedValue < count
                                         : number.signedValue >= 0 && static_cast<size_t>(number.signedValue) < count;
  if (!inRange) detail::FailOutOfRange(*it, keyAt, *this, "0.." + std::to_string(count) + " exclusive");
  return static_cast<int>(number.isUnsigned ? number.unsignedValue : static_cast<std::uint64_t>(number.signedValue));
}

// Follows child names down from the root, whose own name is not part of the path: "" is the root
// itself, "Body/Arm" the child Arm of its child Body. Returns -1 when a name is not found. Among
// siblings of the same name the first is taken and there is no going back, so an Arm under a
// second Body is not reached.
int TreeReader::FindNode(std::string_view path) const {
  int node = 0;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    int found = -1;
    for (int child : m_tree.nodes[static_cast<size_t>(node)].children) {
      if (m_tree.nodes[static_cast<size_t>(child)].name != name) continue;
      found = child;
      break;
    }
    if (found < 0) return -1;
    node = found;
    // "Body/" names nothing: an empty last name matches no child.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    if (path.empty()) return -1;
  }
  return node;
}

// With nodes starting at slots 0, 3 and 4, slot 3 finds the node at 4 as the first one beyond it,
// and one step back gives node 1. The slot must be one of this tree's, as ReadIndex makes sure for
// captured references.
int TreeReader::NodeOfSlot(int slot) const {
  // Slots grow with the nodes, so the owner is the last node starting at or before the slot.
  auto it = std::upper_bound(m_tree.nodes.begin(), m_tree.nodes.end(), slot,
                             [](int value, const TemplateNode& node) { return value < node.firstSlot; });
  return static_cast<int>(it - m_tree.nodes.begin()) - 1;
}

// Gives the type test for whatever sits in the slot. The Transform has no entry in the node's
// components, so it is handled apart and the others are shifted by one.
detail::TypeProbe TreeReader::SlotProbe(int slot) const {
  const TemplateNode& node = m_tree.nodes[static_cast<size_t>(NodeOfSlot(slot))];
  if (slot == node.firstSlot) return &detail::ThrowNullOf<Transform>;
  return node.components[static_cast<size_t>(slot - node.firstSlot - 1)].type->probe();
}

std::string TreeReader::SlotTypeName(int slot) const {
  const TemplateNode& node = m_tree.nodes[static_cast<size_t>(NodeOfSlot(slot))];
  if (slot == node.firstSlot) return std::string(Transform::TypeName);
  return node.components[static_cast<size_t>(slot - node.firstSlot - 1)].type->name();
}

// Walks up through the parents and puts each name in front, stopping before the root, so the text
// is a path as references write it: 'Body/Arm'. The root would be empty that way and is described
// by its name.
std::string TreeReader::DescribeNode(int node) const {
  if (node == 0) return "the root '" + m_tree.nodes.front().name + "'";
  std::string path;
  for (int at = node; at > 0; at = m_tree.nodes[static_cast<size_t>(at)].parent)
    path = m_tree.nodes[static_cast<size_t>(at)].name + (path.empty() ? "" : "/") + path;
  return "'" + path + "'";
}

// The write side of cloning: references into the tree become indices of the copy's nodes and slots;
// anything else (objects outside the tree, assets) is kept aside and handed to the reader as it is.
class CloneWriter final : public WriteContext {
 public:
  explicit CloneWriter(std::string source) : m_source(std::move(source)) {}

  // Nodes and slots are keyed by the live object's address. All of them must be added before the
  // first field is written, or a reference to an object not yet added would be taken for one
  // outside the tree.
  void AddNode(const GameObject& object, int node) { m_nodes.emplace(&object, node); }
  void AddSlot(const Component& component, int slot) { m_slots.emplace(&component, slot); }
  void SetCurrent(std::string jsonPath) { m_current = std::move(jsonPath); }
  const std::vector<OutsideValue>& outside() const { return m_outside; }

  const std::string& sourceName() const override { return m_source; }
  const std::string& currentPath() const override { return m_current; }

  // An object in the tree becomes its copy's index; any other keeps pointing at the live target.
  // In a clone of a door, a reference to its own hinge leads to the new hinge, one to the player
  // to the same player.
  json WriteReference(const Object* target) override {
    if (!target) return nullptr;
    if (auto it = m_nodes.find(target); it != m_nodes.end()) return json{{"node", it->second}};
    if (auto it = m_slots.find(target); it != m_slots.end()) return json{{"slot", it->second}};
    // Not searched for duplicates: a target referenced twice gets two entries, each with its own
    // index.
    m_outside.push_back(OutsideValue{Ref<Object>(const_cast<Object*>(target)), nullptr});
    return json{{"outside", m_outside.size() - 1}};
  }

  json WriteAsset(const std::shared_ptr<Object>& asset) override {
    if (!asset) return nullptr;
    m_outside.push_back(OutsideValue{Ref<Object>(), asset});
    return json{{"outside", m_outside.size() - 1}};
  }

 private:
  std::string m_source;
  std::string m_current;
  std::unordered_map<const Object*, int> m_nodes;
  std::unordered_map<const Object*, int> m_slots;
  std::vector<OutsideValue> m_outside;
};

// Links a captured component to the live one its values come from. The tree's side is kept as
// indices because the nodes are still being added while this list fills.
struct CapturedComponent {
  int node;
  size_t component;
  const Component* live;
};

// Fills the tree from a live object and its descendants, numbering nodes and slots just as
// ReadNode does: the node, its Transform, its components, then its children. The two must stay in
// step, since the same lookups serve both.
void CaptureNode(const GameObject& object, int parent, const std::string& jsonPath, bool worldPose, TemplateTree& tree,
                 CloneWriter& writer, std::vector<CapturedComponent>& captured) {
  const int index = static_cast<int>(tree.nodes.size());
  tree.nodes.emplace_back();
  // This reference holds until the recursion at the end adds more nodes; the component loop
  // already goes by index.
  TemplateNode& node = tree.nodes.back();
  node.name = object.name();
  node.parent = parent;
  node.active = object.activeSelf();
  node.layer = object.layer();
  node.tag = object.tag();
  const Transform& transform = *object.transform();
  // With `worldPose` the node takes the object's pose in the world instead of the one relative to
  // its parent. The recursion passes false, so this concerns the root alone and descendants keep
  // their local poses.
  node.position = worldPose ? transform.position() : transform.localPosition();
  node.rotation = worldPose ? transform.rotation() : transform.localRotation();
  node.scale = worldPose ? transform.lossyScale() : transform.localScale();
  node.firstSlot = tree.slotCount++;
  writer.AddNode(object, index);
  writer.AddSlot(transform, node.firstSlot);
  if (parent >= 0) tree.nodes[static_cast<size_t>(parent)].children.push_back(index);

  // Starts at 1 because the Transform was captured above. Hence i - 1 is the component's place
  // both in the tree and in the path: the first one after the Transform is ".../components/0".
  for (size_t i = 1; i < object.componentCount(); ++i) {
    const Component& live = *object.GetComponentAt(i);
    const std::string componentPath = jsonPath + "/components/" + std::to_string(i - 1);
    const ComponentType* type = ComponentRegistry::Find(live.GetTypeName());
    // Without a registered type its fields are unknown, so the whole capture is given up instead
    // of leaving the component out.
    if (!type) {
      throw ContentError(tree.source, componentPath,
                         "the component type \"" + std::string(live.GetTypeName()) +
                             "\" is not registered with ComponentRegistry, so '" + object.name() +
                             "' cannot be cloned");
    }
    TemplateComponent component;
    component.type = type;
    component.jsonPath = componentPath;
    tree.nodes[static_cast<size_t>(index)].components.push_back(std::move(component));
    writer.AddSlot(live, tree.slotCount++);
    captured.push_back(CapturedComponent{index, i - 1, &live});
  }
  for (int i = 0; i < transform.childCount(); ++i) {
    CaptureNode(*transform.GetChild(i)->gameObject(), index, jsonPath + "/children/" + std::to_string(i), false, tree,
                writer, captured);
  }
}

// Turns a syntax error into a ContentError with the source's name. Its path is empty, as there is
// no document yet to point into; the byte offset gives the place.
json ParseDocument(std::string_view text, std::string_view sourceName) {
  try {
    return ParseJsonText(text);
  } catch (const JsonTextError& e) {
    throw ContentError(std::string(sourceName), "",
                       "malformed JSON at byte " + std::to_string(e.byte()) + ": " + e.what());
  }
}

}  // namespace

namespace detail {

// Works in three steps: capture the structure, write the live components' fields to JSON, then
// prepare that JSON as fields of the captured tree. The live object is only read, and an error in
// any step leaves by exception with no tree returned.
TemplateTree CaptureTree(const GameObject& live, bool worldPose) {
  TreeReader reader("clone of '" + live.name() + "'", nullptr);
  // The reader's own tree, not a copy: CaptureNode fills it, and the reader then checks node and
  // slot indices against it.
  TemplateTree& tree = reader.tree();
  CloneWriter writer(tree.source);
  std::vector<CapturedComponent> captured;
  CaptureNode(live, -1, "", worldPose, tree, writer, captured);

  // Every field is written before any is read back, so the reader sees all the outside values.
  struct WrittenField {
    const FieldBinding* field;
    json value;
  };
  std::vector<std::vector<WrittenField>> written(captured.size());
  for (size_t i = 0; i < captured.size(); ++i) {
    const CapturedComponent& item = captured[i];
    const TemplateComponent& component = tree.nodes[static_cast<size_t>(item.node)].components[item.component];
    for (const FieldBinding* field : component.type->Fields()) {
      // Set before the Write, so that currentPath names the field being written.
      writer.SetCurrent(component.jsonPath + "/fields/" + field->name());
      written[i].push_back(WrittenField{field, field->Write(*item.live, writer)});
    }
  }
  // From here on the writer must not be used again: the reader looks straight into its list.
  reader.SetOutsideValues(&writer.outside());
  for (size_t i = 0; i < captured.size(); ++i) {
    const CapturedComponent& item = captured[i];
    TemplateComponent& component = tree.nodes[static_cast<size_t>(item.node)].components[item.component];
    const std::string fieldsPointer = component.jsonPath + "/fields";
    const JsonPath fieldsAt = JsonPath::FromPointer(fieldsPointer);
    for (const WrittenField& entry : written[i])
      component.fields.push_back(entry.field->Prepare(entry.value, fieldsAt.Key(entry.field->name()), reader));
  }
  // `tree` is a reference to the reader's member, so without the move the whole tree would be
  // copied.
  return std::move(tree);
}

}  // namespace detail

// The name is read before the tree is moved from, because the base class is initialised ahead of
// the members. A tree without nodes gives an empty name.
Template::Template(TemplateTree tree)
    : Object(tree.nodes.empty() ? std::string() : tree.nodes.front().name), m_tree(std::move(tree)) {}

Template::~Template() = default;

SceneTemplate::SceneTemplate(std::string name, std::string sourceName,
                             std::vector<std::shared_ptr<const Template>> roots)
    : Object(std::move(name)), m_sourceName(std::move(sourceName)), m_roots(std::move(roots)) {}

SceneTemplate::~SceneTemplate() = default;

// Builds all roots or none: when one throws, those finished before it are destroyed and the
// exception goes on to the caller.
void SceneTemplate::BuildInto(Scene& scene) const {
  std::vector<Ref<GameObject>> built;
  // Reserved up front so that recording a root just built never has to grow the list, which could
  // fail and leave that root out of the cleanup.
  built.reserve(m_roots.size());
  try {
    for (const auto& root : m_roots) {
      detail::BuildTarget target;
      target.scene = &scene;
      built.emplace_back(detail::BuildTree(root->tree(), target));
    }
  } catch (...) {
    for (const auto& root : built) Object::DestroyImmediate(root.Get());
    throw;
  }
}

std::shared_ptr<Template> TemplateLoader::LoadTemplate(std::string_view text, std::string_view sourceName) const {
  return LoadTemplateDocument(ParseDocument(text, sourceName), sourceName);
}

std::shared_ptr<Template> TemplateLoader::LoadTemplateDocument(const json& document,
                                                               std::string_view sourceName) const {
  TreeReader reader(std::string(sourceName), m_resolver);
  // The empty path is the document's top, so error paths start at the root object itself.
  return std::make_shared<Template>(reader.Read(document, JsonPath(), 1));
}

std::shared_ptr<SceneTemplate> TemplateLoader::LoadScene(std::string_view text, std::string_view sourceName) const {
  return LoadSceneDocument(ParseDocument(text, sourceName), sourceName);
}

// Checks the scene's outer object, then reads the roots one by one. Each root has its own reader,
// so its nodes and slots count from 0 and its references can name objects of that root but not of
// another. An error in one root fails the whole scene.
std::shared_ptr<SceneTemplate> TemplateLoader::LoadSceneDocument(const json& document,
                                                                 std::string_view sourceName) const {
  const std::string source(sourceName);
  const JsonPath at;
  if (!document.is_object())
    throw ContentError(source, at.ToString(),
                       "expected a scene {\"name\": ..., \"roots\": [...]}, got " + DescribeJson(document));
  // Only the key check needs a context; the roots get readers of their own.
  TreeReader checker(source, nullptr);
  detail::CheckKeys(document, at, checker, {"name", "roots"});
  std::string name;
  // The name is optional and stays empty when left out, while "roots" is required but may be an
  // empty array.
  if (auto it = document.find("name"); it != document.end()) name = detail::ReadString(*it, at.Key("name"), checker);
  const JsonPath rootsAt = at.Key("roots");
  const auto roots = document.find("roots");
  if (roots == document.end())
    throw ContentError(source, rootsAt.ToString(), "missing (a scene lists its root objects)");
  if (!roots->is_array())
    throw ContentError(source, rootsAt.ToString(), "expected an array of objects, got " + DescribeJson(*roots));
  std::vector<std::shared_ptr<const Template>> trees;
  trees.reserve(roots->size());
  for (size_t i = 0; i < roots->size(); ++i) {
    TreeReader reader(source, m_resolver);
    // The scene's object and its "roots" array are the two levels above each root.
    trees.push_back(std::make_shared<Template>(reader.Read((*roots)[i], rootsAt.Index(i), 3)));
  }
  return std::make_shared<SceneTemplate>(std::move(name), source, std::move(trees));
}

}  // namespace engine
