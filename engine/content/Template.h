// Object trees authored as JSON: templates ("prefabs", one tree) and scenes (several root trees).
//
// A template file is one object tree:
//   { "name": "Hero", "active": true, "layer": 8, "tag": "Player",
//     "transform": { "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "Mover", "fields": { "speed": 2.5, "target": { "object": "Body/Head" } } } ],
//     "children": [ { "name": "Body", "children": [ { "name": "Head" } ] } ] }
// Only "name" is required; the defaults are active, layer 0, tag "Untagged", the identity transform, no
// components and no children. "rotation" is Euler degrees [x, y, z] (or a quaternion [x, y, z, w]).
// Component types and their fields are those registered with ComponentRegistry; FieldCodecs.h lists
// the value formats. Object references name a path from the tree's root ("" is the root itself).
//
// A scene file is its roots, each a tree of its own (references stay within their tree):
//   { "name": "Start", "roots": [ { "name": "Main", ... }, { "name": "Light" } ] }
//
// Parsing checks everything and resolves component types, fields, references and assets once, so
// instantiating runs no JSON. Every problem is a ContentError naming the source and the JSON path;
// a text that is no JSON document the client reads (arrays and objects nested past kMaxJsonDepth, a
// number no double holds) is one too, naming the byte.
// Parsing touches no scene and may run on any thread; the results are immutable and shared.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetResolver.h"
#include "engine/content/ContentError.h"
#include "engine/content/TemplateTree.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;

// A parsed template: an asset, named after its root object.
class Template final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "Template";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  // Made by TemplateLoader.
  explicit Template(detail::TemplateTree tree);
  ~Template() override;

  const std::string& sourceName() const { return m_tree.source; }
  size_t objectCount() const { return m_tree.nodes.size(); }
  const detail::TemplateTree& tree() const { return m_tree; }

 private:
  detail::TemplateTree m_tree;
};

// A parsed scene file.
class SceneTemplate final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "SceneTemplate";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  SceneTemplate(std::string name, std::string sourceName, std::vector<std::shared_ptr<const Template>> roots);
  ~SceneTemplate() override;

  const std::string& sourceName() const { return m_sourceName; }
  const std::vector<std::shared_ptr<const Template>>& roots() const { return m_roots; }

  // Adds the roots to `scene` under their authored names. All or nothing: when one fails, the roots
  // added before it are destroyed too (nothing woke up: a scene being built sleeps) and the
  // ContentError is thrown on.
  void BuildInto(Scene& scene) const;

 private:
  std::string m_sourceName;
  std::vector<std::shared_ptr<const Template>> m_roots;
};

class TemplateLoader {
 public:
  // The resolver answers {"asset": ...} fields while parsing; without one such a field is an error.
  // It is not owned and must outlive the calls.
  explicit TemplateLoader(AssetResolver* resolver = nullptr) : m_resolver(resolver) {}

  // `sourceName` is what errors name ("Prefabs/Hero.json", "bundles/ui.bundle:hero.json").
  std::shared_ptr<Template> LoadTemplate(std::string_view text, std::string_view sourceName) const;
  // The same for a document parsed already.
  std::shared_ptr<Template> LoadTemplateDocument(const nlohmann::json& document, std::string_view sourceName) const;
  std::shared_ptr<SceneTemplate> LoadScene(std::string_view text, std::string_view sourceName) const;
  std::shared_ptr<SceneTemplate> LoadSceneDocument(const nlohmann::json& document, std::string_view sourceName) const;

 private:
  AssetResolver* m_resolver;
};

}  // namespace engine
