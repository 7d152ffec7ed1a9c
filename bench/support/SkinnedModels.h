// Monster-like models for the combined-mesh benchmarks: an object with a skinned renderer whose mesh
// has `vertices` vertices (a triangle strip), four bone weights a vertex over bones of its own, and
// one of a few materials with a 256 x 256 main texture. Main thread, with a running Player.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/meshbake/CombinedMesh.h"
#include "engine/render/Renderer.h"

namespace bench {

inline std::vector<std::shared_ptr<engine::Material>> SkinMaterials(int count) {
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (int i = 0; i < count; ++i) {
    auto material = std::make_shared<engine::Material>("skin" + std::to_string(i), "Skin");
    material->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(256, 256));
    materials.push_back(material);
  }
  return materials;
}

inline engine::GameObject* SkinnedModel(const std::string& name, int vertices,
                                        std::shared_ptr<engine::Material> material, int bones = 16) {
  engine::GameObject* object = engine::GameObject::Create(name);
  auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
  auto mesh = std::make_shared<engine::Mesh>(name);
  for (int b = 0; b < bones; ++b) {
    renderer->bones.emplace_back(engine::GameObject::Create("bone", object->transform())->transform());
    mesh->bindposes.push_back(engine::Matrix4x4::identity);
  }
  for (int i = 0; i < vertices; ++i) {
    mesh->vertices.push_back(engine::Vector3(static_cast<float>(i % 17), static_cast<float>(i / 17), 0));
    mesh->normals.push_back(engine::Vector3(0, 0, 1));
    mesh->uv.push_back(engine::Vector2(static_cast<float>(i % 17) / 16.0f, 0.5f));
    engine::BoneWeight weight;
    weight.boneIndex = {i % bones, (i + 1) % bones, (i + 2) % bones, (i + 3) % bones};
    weight.weight = {0.4f, 0.3f, 0.2f, 0.1f};
    mesh->boneWeights.push_back(weight);
  }
  for (int i = 0; i + 2 < vertices; ++i) mesh->triangles.insert(mesh->triangles.end(), {i, i + 1, i + 2});
  mesh->RecalculateBounds();
  renderer->sharedMesh = mesh;
  renderer->SetSharedMaterial(std::move(material));
  return object;
}

// The controller's full rebuild of a group, step for step: atlases, clear, add every listed object, apply.
inline void FullRebuild(engine::AtlasBuilder& atlas, engine::CombinedMesh& combined) {
  atlas.CreateAtlases();
  combined.ClearMesh();
  std::vector<engine::GameObject*> objects;
  for (const auto& entry : atlas.GetObjectsToCombine())
    if (entry) objects.push_back(entry.Get());
  combined.AddDeleteGameObjects(objects, {}, true);
  combined.Apply();
}

}  // namespace bench
