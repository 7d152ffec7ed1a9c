/*
 * Keeps a list of parts, one for each added object, and turns it into the buffers of one mesh.
 * AddDeleteGameObjects and ShowHideGameObjects only edit the list and set flags: a new part waits
 * with `built` false, while a deletion or a visibility change asks for a rebuild. Apply reads the
 * flags, appends or rebuilds through AppendPart, hands mesh and bones to the result renderer and
 * calls the hook last. m_index holds positions in m_parts, and m_boneSlots positions in m_bones,
 * so each must be renewed whenever entries of its list move.
 */
#include "engine/meshbake/CombinedMesh.h"

#include <unordered_set>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

CombinedMesh::CombinedMesh() = default;

int CombinedMesh::KeyOf(const GameObject* object) { return object ? object->GetInstanceID() : 0; }
CombinedMesh::~CombinedMesh() = default;

bool CombinedMesh::AddDeleteGameObjects(std::span<GameObject* const> add, std::span<GameObject* const> remove,
                                        bool disableRendererInSource) {
  // Checked whole before anything moves, so that a refused call changes nothing.
  std::vector<std::pair<GameObject*, SkinnedMeshRenderer*>> adding;
  std::unordered_set<int> removing;
  for (GameObject* object : remove)
    if (object) removing.insert(KeyOf(object));
  // The limit is tested on the count after the deletes: 65000 held, minus 1000 removed, plus 1500
  // added is 65500, which passes.
  std::unordered_set<int> taken;
  int vertices = m_vertexTotal;
  for (int key : removing)
    if (auto found = m_index.find(key); found != m_index.end() && m_parts[found->second].mesh)
      vertices -= m_parts[found->second].mesh->vertexCount();
  for (GameObject* object : add) {
    // An object in both lists is deleted and added again as a fresh part at the end. `taken` drops
    // repeats within `add`, so their vertices are not counted twice.
    if (!object || (m_index.contains(KeyOf(object)) && !removing.contains(KeyOf(object))) ||
        !taken.insert(KeyOf(object)).second)
      continue;
    SkinnedMeshRenderer* renderer = AtlasBuilder::RendererOf(object);
    if (!renderer || !renderer->sharedMesh) {
      if (logLevel >= MeshBakeLogLevel::error)
        Debug::LogError("CombinedMesh '" + gameObject()->name() + "': '" + object->name() +
                        "' has no skinned renderer with a mesh; skipped");
      continue;
    }
    vertices += renderer->sharedMesh->vertexCount();
    adding.emplace_back(object, renderer);
  }
  if (vertices > kMaxVertices) {
    if (logLevel >= MeshBakeLogLevel::error)
      Debug::LogError("CombinedMesh '" + gameObject()->name() + "': " + std::to_string(vertices) +
                      " vertices would pass the limit of " + std::to_string(kMaxVertices) + "; nothing was changed");
    return false;
  }
  if (!removing.empty()) {
    std::vector<Part> kept;
    kept.reserve(m_parts.size());
    for (Part& part : m_parts) {
      if (part.object && removing.contains(KeyOf(part.object.Get()))) {
        // Runs before the adds, so an object both deleted and added ends with its renderer off
        // when disableRendererInSource is set.
        if (part.source) part.source->SetEnabled(true);
        m_changed = true;
        m_needsRebuild = true;
        continue;
      }
      if (!part.object) {
        // Its object went meanwhile: the rebuild drops it with the deleted ones.
        m_needsRebuild = true;
        m_changed = true;
        continue;
      }
      kept.push_back(std::move(part));
    }
    m_parts = std::move(kept);
    m_index.clear();
    m_vertexTotal = 0;
    for (size_t i = 0; i < m_parts.size(); ++i) {
      m_index.emplace(KeyOf(m_parts[i].object.Get()), i);
      m_vertexTotal += m_parts[i].mesh->vertexCount();
    }
  }
  for (auto [object, renderer] : adding) {
    m_index.emplace(KeyOf(object), m_parts.size());
    // The part holds its own pointer to the mesh, so it can still be rebuilt and counted after the
    // source renderer is given another one.
    m_parts.push_back({Ref<GameObject>(object), Ref<SkinnedMeshRenderer>(renderer), renderer->sharedMesh,
                       renderer->sharedMaterial(), true, false});
    m_vertexTotal += renderer->sharedMesh->vertexCount();
    if (disableRendererInSource) renderer->SetEnabled(false);
    m_changed = true;
  }
  return true;
}

// Source renderers are not switched back on here, unlike in a delete. The result object and the
// mesh object are kept for the next Apply.
void CombinedMesh::ClearMesh() {
  m_parts.clear();
  m_index.clear();
  m_vertexTotal = 0;
  m_needsRebuild = false;
  m_changed = false;
  m_bones.clear();
  m_boneSlots.clear();
  if (m_mesh) m_mesh->Clear();
  if (SkinnedMeshRenderer* renderer = resultRenderer()) renderer->bones.clear();
}

void CombinedMesh::EnsureResult() {
  if (!m_mesh) m_mesh = std::make_shared<Mesh>(gameObject()->name() + "-mesh");
  if (m_result) return;
  GameObject* result = GameObject::Create(gameObject()->name() + "-mesh", transform());
  if (!result) return;
  result->AddComponent<SkinnedMeshRenderer>();
  m_result = Ref<GameObject>(result);
}

SkinnedMeshRenderer* CombinedMesh::resultRenderer() const {
  return m_result ? m_result->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

// Bones and bindposes grow together, so one slot number indexes both. A transform that already has
// a slot gets it back, and the bindpose passed with it this time is not stored. m_mesh must exist.
int CombinedMesh::BoneSlot(const Ref<Transform>& bone, const Matrix4x4& bindpose) {
  const Transform* key = bone.Get();
  if (key)
    if (auto found = m_boneSlots.find(key); found != m_boneSlots.end()) return found->second;
  const int slot = static_cast<int>(m_bones.size());
  m_bones.push_back(bone);
  m_mesh->bindposes.push_back(bindpose);
  // A bone that is gone is never shared: each part keeps its own slot for it.
  if (key) m_boneSlots.emplace(key, slot);
  return slot;
}

void CombinedMesh::AppendPart(Part& part) {
  Mesh& out = *m_mesh;
  const Mesh& in = *part.mesh;
  // Read before the insert below, because the part's triangle indices are shifted by it: with 100
  // vertices already there, index 3 becomes 103.
  const int base = out.vertexCount();
  const int count = in.vertexCount();
  // The layout is looked up at append time, so a part already built keeps its old UVs until a
  // rebuild.
  const Rect rect = textureBakeResults ? textureBakeResults->RectOf(part.material.get()) : Rect(0, 0, 1, 1);
  out.vertices.insert(out.vertices.end(), in.vertices.begin(), in.vertices.end());
  for (int i = 0; i < count; ++i) {
    // Missing normals, UVs and colours are filled in so that these arrays gain one entry per
    // vertex; otherwise the attributes of later parts would slide onto the wrong vertices.
    out.normals.push_back(i < static_cast<int>(in.normals.size()) ? in.normals[i] : Vector3(0, 0, 1));
    const Vector2 uv = i < static_cast<int>(in.uv.size()) ? in.uv[i] : Vector2();
    // With a rectangle at x 0.5 and width 0.25, u 0.5 becomes 0.5 + 0.5 × 0.25 = 0.625.
    out.uv.push_back(Vector2(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height));
    out.colors.push_back(i < static_cast<int>(in.colors.size()) ? in.colors[i] : Color(1, 1, 1, 1));
  }
  // The part's bone i is its renderer's bones[i]; each becomes a slot of the combined list.
  std::vector<int> slots;
  const SkinnedMeshRenderer* source = part.source.Get();
  const size_t boneCount = std::max(in.bindposes.size(), source ? source->bones.size() : size_t{0});
  slots.reserve(boneCount);
  for (size_t b = 0; b < boneCount; ++b) {
    const Ref<Transform> bone = source && b < source->bones.size() ? source->bones[b] : Ref<Transform>();
    slots.push_back(BoneSlot(bone, b < in.bindposes.size() ? in.bindposes[b] : Matrix4x4::identity));
  }
  for (int i = 0; i < count; ++i) {
    BoneWeight weight = i < static_cast<int>(in.boneWeights.size()) ? in.boneWeights[i] : BoneWeight{};
    // Turns the part's bone number into a combined slot: when `slots` is {4, 0}, bone 0 becomes 4
    // and bone 1 becomes 0. A number outside the list falls to slot 0.
    for (int& index : weight.boneIndex) index = index >= 0 && index < static_cast<int>(slots.size()) ? slots[index] : 0;
    out.boneWeights.push_back(weight);
  }
  // A hidden part keeps its vertices and bones and loses only its triangles, so hiding does not
  // lower vertexCount.
  if (part.visible)
    for (int index : in.triangles)
      if (index >= 0 && index < count) out.triangles.push_back(base + index);
  part.built = true;
}

// Appends every part whatever its `built` flag. Slots are numbered anew, so the renderer needs the
// whole of m_bones afterwards, not just its tail. m_mesh must exist.
void CombinedMesh::Rebuild() {
  m_mesh->Clear();
  m_bones.clear();
  m_boneSlots.clear();
  for (Part& part : m_parts) AppendPart(part);
  m_needsRebuild = false;
}

void CombinedMesh::Apply() {
  EnsureResult();
  if (!m_mesh) return;
  SkinnedMeshRenderer* renderer = resultRenderer();
  if (m_needsRebuild || !renderer) {
    Rebuild();
    m_mesh->RecalculateBounds();
    if (renderer) renderer->bones = m_bones;
  } else {
    // Only what is appended is walked: an add into a large mesh costs the size of the add.
    const size_t firstVertex = m_mesh->vertices.size();
    const size_t firstBone = m_bones.size();
    for (Part& part : m_parts)
      if (!part.built) AppendPart(part);
    const std::vector<Vector3>& vertices = m_mesh->vertices;
    // The first append starts the bounds as a point at the first vertex, so that only vertices
    // shape them.
    if (firstVertex == 0 && !vertices.empty()) m_mesh->bounds = Bounds(vertices.front(), Vector3());
    for (size_t i = firstVertex; i < vertices.size(); ++i) m_mesh->bounds.Encapsulate(vertices[i]);
    renderer->bones.insert(renderer->bones.end(), m_bones.begin() + static_cast<std::ptrdiff_t>(firstBone),
                           m_bones.end());
  }
  if (renderer) {
    renderer->sharedMesh = m_mesh;
    const std::shared_ptr<Material> material = textureBakeResults ? textureBakeResults->resultMaterial() : nullptr;
    if (material && material != m_resultMaterial) {
      renderer->SetSharedMaterial(material);
      m_resultMaterial = material;
    }
  }
  if (m_changed) {
    // Cleared before the call, so a hook that applies again is not called endlessly, and changes
    // it makes raise the flag anew.
    m_changed = false;
    if (onChanged) onChanged(*this);
  }
}

// Returns whether a listed object is in the mesh, even if its visibility was already right. `hide`
// is marked last, so an object in both lists ends hidden.
bool CombinedMesh::ShowHideGameObjects(std::span<GameObject* const> show, std::span<GameObject* const> hide) {
  bool any = false;
  auto mark = [&](std::span<GameObject* const> objects, bool visible) {
    for (GameObject* object : objects) {
      auto found = m_index.find(KeyOf(object));
      if (found == m_index.end()) continue;
      Part& part = m_parts[found->second];
      if (part.visible != visible) {
        part.visible = visible;
        m_needsRebuild = true;
      }
      any = true;
    }
  };
  mark(show, true);
  mark(hide, false);
  return any;
}

void CombinedMesh::ApplyShowHide() {
  EnsureResult();
  // Pending adds alone do nothing here. When a rebuild is due it builds them too, and m_changed
  // stays set so that the next Apply still calls the hook.
  if (!m_mesh || !m_needsRebuild) return;
  Rebuild();
  m_mesh->RecalculateBounds();
  if (SkinnedMeshRenderer* renderer = resultRenderer()) {
    renderer->sharedMesh = m_mesh;
    renderer->bones = m_bones;
  }
}

bool CombinedMesh::CombinedMeshContains(const GameObject* object) const {
  return object && m_index.contains(KeyOf(object));
}

std::vector<GameObject*> CombinedMesh::GetObjectsInCombined() const {
  std::vector<GameObject*> objects;
  objects.reserve(m_parts.size());
  for (const Part& part : m_parts)
    if (part.object) objects.push_back(part.object.Get());
  return objects;
}

bool CombinedMesh::TryGetObjectBounds(const GameObject* object, Bounds& bounds) const {
  auto found = m_index.find(KeyOf(object));
  if (!object || found == m_index.end()) return false;
  const Part& part = m_parts[found->second];
  if (!part.object || part.object->IsBeingDestroyed() || !part.source || !part.source->sharedMesh ||
      !part.source->sharedMesh->IsAlive())
    return false;
  const Bounds& local = part.source->sharedMesh->bounds;
  // Only the position is applied, not rotation or scale: centre (0, 1, 0) on an object at (5, 0,
  // 0) gives (5, 1, 0).
  bounds = Bounds(local.center + part.object->transform()->position(), local.Size());
  return true;
}

void RegisterMeshBakeComponents() {
  ComponentRegistry::Register<CombinedMesh>().Field("renderType", &CombinedMesh::renderType,
                                                    {{"meshRenderer", MeshBakeRenderType::meshRenderer},
                                                     {"skinnedMeshRenderer", MeshBakeRenderType::skinnedMeshRenderer}});
  ComponentRegistry::Register<AtlasBuilder>()
      .Field("texturePackerForcePowerOfTwo", &AtlasBuilder::texturePackerForcePowerOfTwo)
      .Field("considerNonTextureProperties", &AtlasBuilder::considerNonTextureProperties);
}

}  // namespace engine
