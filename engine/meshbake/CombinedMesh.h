// The mesh combiner's mesh side: a CombinedMesh component merges the skinned meshes of many objects
// into one skinned mesh drawn by a renderer on a child object of its own (the result object), with
// the atlas layout of an AtlasResult mapping each object's UVs into its material's rectangle.
//
// Adding and deleting objects is bookkeeping; Apply builds. Apply is incremental: the objects added
// since the last apply are appended to the buffers (their bones merged into the combined bone list);
// only after deletions or show/hide changes are the buffers rebuilt, leaving out the triangles of
// hidden objects. An apply that follows adds or deletes calls the changed hook, once.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Mesh.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/meshbake/AtlasBuilder.h"

namespace engine {

class GameObject;
class SkinnedMeshRenderer;

enum class MeshBakeRenderType { meshRenderer = 0, skinnedMeshRenderer = 1 };

class CombinedMesh final : public Behaviour {
  ENGINE_COMPONENT(CombinedMesh)

 public:
  // A 16-bit index buffer's limit.
  static constexpr int kMaxVertices = 65535;

  CombinedMesh();
  ~CombinedMesh() override;

  MeshBakeRenderType renderType = MeshBakeRenderType::skinnedMeshRenderer;
  MeshBakeLogLevel logLevel = MeshBakeLogLevel::info;
  std::shared_ptr<AtlasResult> textureBakeResults;
  // After an apply that added or deleted objects.
  std::function<void(CombinedMesh&)> onChanged;

  // Deletes then adds. An object is in the mesh at most once (adding it again does nothing); an
  // object without a skinned renderer with a mesh is skipped with an error line. A deleted object's
  // renderer is switched on again; `disableRendererInSource` switches the added ones' off. When the
  // adds would take the mesh over kMaxVertices the call is refused whole: false, an error line, and
  // nothing changes.
  bool AddDeleteGameObjects(std::span<GameObject* const> add, std::span<GameObject* const> remove,
                            bool disableRendererInSource);
  // Forgets every object and empties the buffers; no hook.
  void ClearMesh();
  // Builds what the adds, deletes and show/hide changes since the last apply ask for.
  void Apply();
  // Marks parts shown or hidden; ApplyShowHide rebuilds the triangles.
  bool ShowHideGameObjects(std::span<GameObject* const> show, std::span<GameObject* const> hide);
  void ApplyShowHide();

  bool CombinedMeshContains(const GameObject* object) const;
  // Vertices of every object in the mesh, applied or not.
  int vertexCount() const { return m_vertexTotal; }
  // The objects in the mesh, in the order they were added.
  std::vector<GameObject*> GetObjectsInCombined() const;
  // An object's bounds are its source renderer's mesh bounds around the object's position: none (false)
  // once its object, renderer or mesh is gone.
  bool TryGetObjectBounds(const GameObject* object, Bounds& bounds) const;

  // The child that draws the combined mesh; made by the first apply.
  GameObject* resultSceneObject() const { return m_result.Get(); }
  SkinnedMeshRenderer* resultRenderer() const;
  const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
  // Transforms of the combined bone list, as bone weights index them.
  const std::vector<Ref<Transform>>& bones() const { return m_bones; }

 private:
  struct Part {
    Ref<GameObject> object;
    Ref<SkinnedMeshRenderer> source;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool visible = true;
    bool built = false;
  };

  void EnsureResult();
  void AppendPart(Part& part);
  void Rebuild();
  int BoneSlot(const Ref<Transform>& bone, const Matrix4x4& bindpose);

  std::vector<Part> m_parts;
  // By instance id: an object's address may be reused once it is gone.
  std::unordered_map<int, size_t> m_index;
  static int KeyOf(const GameObject* object);
  int m_vertexTotal = 0;
  bool m_needsRebuild = false;
  bool m_changed = false;
  std::shared_ptr<Mesh> m_mesh;
  Ref<GameObject> m_result;
  // What the result renderer was given last: set again only when it changes, so that the renderer's
  // own material instance (which a hook may have tuned) survives applies.
  std::shared_ptr<Material> m_resultMaterial;
  std::vector<Ref<Transform>> m_bones;
  std::unordered_map<const Transform*, int> m_boneSlots;
};

// Registers the combiner's components (idempotent; start-up only).
void RegisterMeshBakeComponents();

}  // namespace engine
