/*
 * Bakes skinned parts into combined meshes, kept as named groups under a numbered type, each with
 * a mesh combiner and an atlas builder that share one bake result. The atlas builder's object list
 * is the group's membership record; the combined mesh is brought into line with it by a partial
 * add or delete, or by a full rebuild. Adds run at once or, with the timer on, wait in a queue
 * that a repeating step drains in turn with the delete queue. Batches baked under a given name
 * start hidden, and their parts are then shown or hidden without a new bake.
 */
#include "framework/presentation/SkinnedMeshController.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include "engine/core/Debug.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/DebugTypeEnum.h"
#include "framework/presentation/SceneColorInstance.h"

namespace SkinnedMeshController {
namespace {

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

// A renderer without a mesh counts as 0, so it can't push a group over the vertex limit.
int VerticesOf(const SkinnedMeshRenderer& renderer) {
  return renderer.sharedMesh ? renderer.sharedMesh->vertexCount() : 0;
}

// `object` must not be null: an entry whose object was destroyed also reads null and would match
// it.
bool Contains(const std::vector<engine::Ref<GameObject>>& list, const GameObject* object) {
  return std::any_of(list.begin(), list.end(),
                     [&](const engine::Ref<GameObject>& entry) { return entry.Get() == object; });
}

// Renderers by the name of their object, names in order of first appearance.
std::vector<std::pair<std::string, std::vector<SkinnedMeshRenderer*>>> ByName(
    const std::vector<SkinnedMeshRenderer*>& renderers) {
  std::vector<std::pair<std::string, std::vector<SkinnedMeshRenderer*>>> lists;
  // Maps a name to its position in `lists`, not to an element's address, because the vector may
  // move its elements as it grows. Objects named a, b, a give two lists: a with the first and
  // third renderer, b with the second.
  std::map<std::string, size_t> index;
  for (SkinnedMeshRenderer* renderer : renderers) {
    const std::string& name = renderer->gameObject()->name();
    auto [found, added] = index.emplace(name, lists.size());
    if (added) lists.emplace_back(name, std::vector<SkinnedMeshRenderer*>());
    lists[found->second].second.push_back(renderer);
  }
  return lists;
}

// Drops entries whose object has been destroyed, so that later counts and bakes work on live
// parts.
void KeepLive(std::vector<engine::Ref<GameObject>>& list) {
  std::erase_if(list, [](const engine::Ref<GameObject>& entry) { return !entry; });
}

}  // namespace

SkinnedMeshController::SkinnedMeshController() {
  // AddSkinMesh and ShowMeshSkin refuse a type that isn't in this list. The batch bake and the
  // removals don't consult it.
  mTypeList.push_back(2);
  Root();
}

SkinnedMeshController::~SkinnedMeshController() {
  // The timer's step calls into this controller: it must not outlive it.
  if (mSkinnedMeshTimer && TimeTaskManager::HasInstance()) TimeTaskManager::Instance().RemoveTask(mSkinnedMeshTimer);
}

// Makes the root on first use and again if it was destroyed, since the handle then reads null. It
// is kept across scene loads, and the type objects with their groups hang below it.
GameObject* SkinnedMeshController::Root() {
  if (!m_Root) {
    GameObject* root = GameObject::Create("skinnedMeshController");
    if (root) engine::Object::DontDestroyOnLoad(root);
    m_Root = engine::Ref<GameObject>(root);
  }
  return m_Root.Get();
}

// Stored for groups made later, which read it in CreateGroup, and pushed to the existing atlas
// builders too. Nothing is rebuilt here: an existing group uses the new value the next time its
// atlases are created. The two setters below work the same way.
void SkinnedMeshController::SetPackingAlgorithm(int value) {
  packertype = value;
  for (auto& [type, groups] : m_CombinedMeshGroups)
    for (CombinedMeshGroup& group : groups)
      if (group.textureCombiner) group.textureCombiner->packingAlgorithm = static_cast<engine::MeshBakePacking>(value);
}

void SkinnedMeshController::SetTexturePackerForcePowerOfTwo(bool value) {
  ForcePowerOfTwo = value;
  for (auto& [type, groups] : m_CombinedMeshGroups)
    for (CombinedMeshGroup& group : groups)
      if (group.textureCombiner) group.textureCombiner->texturePackerForcePowerOfTwo = value;
}

void SkinnedMeshController::SetConsiderNonTextureProperties(bool value) {
  NonTextureProperties = value;
  for (auto& [type, groups] : m_CombinedMeshGroups)
    for (CombinedMeshGroup& group : groups)
      if (group.textureCombiner) group.textureCombiner->considerNonTextureProperties = value;
}

void SkinnedMeshController::SetUseTimer(bool value) {
  UseTimer = value;
  // Switching off leaves the timer running, so parts already queued are still worked off while new
  // adds are baked at once. Switching on again finds that timer and doesn't add a second one.
  if (!value || mSkinnedMeshTimer) return;
  mSkinnedMeshTimer = TimeTaskManager::Instance().AddTask([this](std::any) { TimerStep(); }, 0.0f, TimeTaskUpdateTime,
                                                          std::any{}, true);
}

SkinnedMeshRenderer* SkinnedMeshController::FindRenderer(GameObject* obj) const {
  return engine::AtlasBuilder::RendererOf(obj);
}

void SkinnedMeshController::LogNoRenderer(GameObject* obj) const {
  if (DebugHelper::m_debugError)
    DebugHelper::LogError(DebugTypeEnum::OtherLog,
                          "can't find " + (obj ? obj->name() : std::string("null")) + " SkinnedMeshRenderer component");
}

// Gives the scene object that holds a type's groups, named by the number, and makes sure the type
// has an entry in the map. The child is looked up only for a known type; if it is gone, a new one
// is made and the existing groups are left in place by try_emplace. Without a root the result is
// null, but the entry is still made.
GameObject* SkinnedMeshController::TypeObject(int type) {
  GameObject* root = Root();
  const std::string name = std::to_string(type);
  if (m_CombinedMeshGroups.contains(type) && root) {
    engine::Transform* child = root->transform()->Find(name);
    if (child) return child->gameObject();
  }
  m_CombinedMeshGroups.try_emplace(type);
  return root ? GameObject::Create(name, root->transform()) : nullptr;
}

SkinnedMeshController::CombinedMeshGroup* SkinnedMeshController::FindGroup(int type, const std::string& name) {
  auto groups = m_CombinedMeshGroups.find(type);
  if (groups == m_CombinedMeshGroups.end()) return nullptr;
  // The loop runs on to the end, so of several groups with the same name the latest wins. Such
  // duplicates are possible because the batch bake creates a group on each call without looking
  // for an existing one.
  CombinedMeshGroup* found = nullptr;
  for (CombinedMeshGroup& group : groups->second)
    if (group.objName == name) found = &group;
  return found;
}

// Builds the group's scene objects and wires them up without baking anything; the caller lists the
// parts and starts the bake. The texture object is a child of the mesh object, so destroying the
// mesh object takes both away.
SkinnedMeshController::CombinedMeshGroup& SkinnedMeshController::CreateGroup(int type, const std::string& name,
                                                                             SkinnedMeshRenderer* templateRenderer,
                                                                             engine::MeshBakeLogLevel logLevel) {
  GameObject* typeObject = TypeObject(type);
  GameObject* meshObject = GameObject::Create(name + "meshcombiner", typeObject ? typeObject->transform() : nullptr);
  GameObject* textureObject = GameObject::Create(name + "texturecombiner", meshObject->transform());
  auto* combined = meshObject->AddComponent<engine::CombinedMesh>();
  auto* atlas = textureObject->AddComponent<engine::AtlasBuilder>();
  atlas->textureBakeResults = std::make_shared<engine::AtlasResult>(name);
  // The atlas writes into a copy of the template's material, so the shared material that other
  // renderers use stays as it is. Without a template or its material, no result material is set
  // here.
  if (const std::shared_ptr<engine::Material> shared = templateRenderer ? templateRenderer->sharedMaterial() : nullptr)
    atlas->resultMaterial = std::make_shared<engine::Material>(shared->name(), *shared);
  combined->renderType = engine::MeshBakeRenderType::skinnedMeshRenderer;
  atlas->texturePackerForcePowerOfTwo = ForcePowerOfTwo;
  atlas->considerNonTextureProperties = NonTextureProperties;
  atlas->packingAlgorithm = static_cast<engine::MeshBakePacking>(packertype);
  atlas->logLevel = logLevel;
  combined->logLevel = logLevel;
  // Both components must hold the same result object: the atlas builder fills it and the mesh
  // combiner bakes against it.
  combined->textureBakeResults = atlas->textureBakeResults;
  combined->onChanged = &SkinnedMeshController::SetUpCombinedRenderer;
  std::vector<CombinedMeshGroup>& groups = m_CombinedMeshGroups[type];
  groups.push_back({engine::Ref<engine::CombinedMesh>(combined), engine::Ref<engine::AtlasBuilder>(atlas), name});
  // The reference points into the type's vector, so it holds only until another group is added to
  // that type or the groups are cleared.
  return groups.back();
}

// Bakes the whole group again from the atlas builder's list. The atlases come first, since the
// mesh is baked against their result, and the old mesh is cleared because its parts were laid out
// for the previous atlases. Does nothing when either component has been destroyed.
void SkinnedMeshController::FullRebuild(CombinedMeshGroup& group) {
  engine::CombinedMesh* combined = group.meshCombiner.Get();
  engine::AtlasBuilder* atlas = group.textureCombiner.Get();
  if (!combined || !atlas) return;
  atlas->CreateAtlases();
  combined->ClearMesh();
  std::vector<GameObject*> objects;
  for (const auto& entry : atlas->GetObjectsToCombine())
    if (entry) objects.push_back(entry.Get());
  combined->AddDeleteGameObjects(objects, {}, true);
  combined->Apply();
}

// Counts what the group's list would bake to, whether or not it has been baked yet. Entries
// without a renderer add nothing.
int SkinnedMeshController::ListedVertices(CombinedMeshGroup& group) {
  int total = 0;
  if (engine::AtlasBuilder* atlas = group.textureCombiner.Get())
    for (const auto& entry : atlas->GetObjectsToCombine())
      if (const SkinnedMeshRenderer* renderer = engine::AtlasBuilder::RendererOf(entry.Get()))
        total += VerticesOf(*renderer);
  return total;
}

// Tells whether a part can join `listed` vertices, and logs the refusal when error logging is on.
// A total of exactly kMaxVertices still fits: with 1200 listed and a part of 300, it is 1500 that
// is compared with the limit. `listed` must not already include the part, or it is counted twice.
bool SkinnedMeshController::Fits(const CombinedMeshGroup& group, int listed, const GameObject* object,
                                 const SkinnedMeshRenderer& renderer) const {
  const int total = listed + VerticesOf(renderer);
  if (total <= engine::CombinedMesh::kMaxVertices) return true;
  if (DebugHelper::m_debugError)
    DebugHelper::LogError(DebugTypeEnum::OtherLog,
                          "group " + group.objName + ": " + object->name() + " (" +
                              std::to_string(VerticesOf(renderer)) + " vertices) would make " + std::to_string(total) +
                              " of at most " + std::to_string(engine::CombinedMesh::kMaxVertices) + " with the " +
                              std::to_string(listed) + " the group holds; it is left out");
  return false;
}

void SkinnedMeshController::AddSkinMesh(int type, GameObject* obj) {
  if (std::find(mTypeList.begin(), mTypeList.end(), type) == mTypeList.end()) return;
  SkinnedMeshRenderer* renderer = FindRenderer(obj);
  if (!renderer) {
    LogNoRenderer(obj);
    return;
  }
  // With the timer on, the part is merely queued; the group lookup, the duplicate check and the
  // vertex check wait until the step takes it.
  if (UseTimer) {
    m_AddRenderList[type].emplace_back(renderer);
    return;
  }
  TypeObject(type);
  GameObject* object = renderer->gameObject();
  CombinedMeshGroup* group = FindGroup(type, object->name());
  if (!group) group = &CreateGroup(type, object->name(), renderer, engine::MeshBakeLogLevel::warn);
  engine::CombinedMesh* combined = group->meshCombiner.Get();
  engine::AtlasBuilder* atlas = group->textureCombiner.Get();
  if (!combined || !atlas) return;
  std::vector<engine::Ref<GameObject>>& list = atlas->GetObjectsToCombine();
  if (!Contains(list, object)) {
    if (!Fits(*group, ListedVertices(*group), object, *renderer)) return;
    // Must be worked out before the part is listed, as the list is never empty afterwards. A part
    // whose material is already in the atlas can be added to the mesh alone; a first part or a new
    // material needs new atlases and so a full rebuild.
    const bool known = !list.empty() && atlas->textureBakeResults &&
                       atlas->textureBakeResults->ContainsMaterial(renderer->sharedMaterial().get());
    list.emplace_back(object);
    if (known) {
      GameObject* const added[] = {object};
      combined->AddDeleteGameObjects(added, {}, true);
    } else {
      FullRebuild(*group);
    }
  }
  combined->Apply();
}

void SkinnedMeshController::RemoveSkinMesh(int type, GameObject* obj) {
  if (!m_CombinedMeshGroups.contains(type)) return;
  SkinnedMeshRenderer* renderer = FindRenderer(obj);
  if (!renderer) {
    LogNoRenderer(obj);
    return;
  }
  if (UseTimer) m_DeleteRenderList[type].emplace_back(renderer);
  GameObject* object = renderer->gameObject();
  CombinedMeshGroup* group = FindGroup(type, object->name());
  if (!group || !group->meshCombiner || !group->textureCombiner) return;
  std::vector<engine::Ref<GameObject>>& list = group->textureCombiner->GetObjectsToCombine();
  std::erase_if(list, [&](const engine::Ref<GameObject>& entry) { return entry.Get() == object; });
  // When the last part leaves, the mesh is cleared as a whole. The empty group stays and is reused
  // by the next part of its name, which then takes the full rebuild because the list is empty.
  if (!list.empty()) {
    GameObject* const removed[] = {object};
    group->meshCombiner->AddDeleteGameObjects({}, removed, true);
  } else {
    group->meshCombiner->ClearMesh();
  }
  group->meshCombiner->Apply();
}

// Bakes the listed objects into a new group of the given name and leaves them all hidden. Returns
// the objects that didn't fit, which is an empty vector when none overflowed, or nullopt when no
// object was taken and no group was made. Objects skipped for want of a renderer or mesh aren't
// returned.
std::optional<std::vector<GameObject*>> SkinnedMeshController::AddSkinRender(int type,
                                                                             const std::vector<GameObject*>& addList,
                                                                             const std::string& skinnedMeshName) {
  engine::Debug::LogError("skinnedMeshName : " + skinnedMeshName);
  std::vector<GameObject*> overflow;
  std::vector<SkinnedMeshRenderer*> taken;
  std::unordered_set<const GameObject*> seen;
  int total = 0;
  for (GameObject* object : addList) {
    // A destroyed entry has nothing to bake and nothing to give back.
    if (!object || !object->IsAlive() || object->IsBeingDestroyed()) continue;
    SkinnedMeshRenderer* renderer = FindRenderer(object);
    if (!renderer || !renderer->sharedMesh) {
      if (DebugHelper::m_debugWarn)
        DebugHelper::LogWarning(DebugTypeEnum::OtherLog, "obj has no SkinnedMeshRenderer: " + object->name());
      continue;
    }
    // An object listed twice is baked once.
    if (!seen.insert(renderer->gameObject()).second) continue;
    // An object that doesn't fit is passed over, but the walk goes on, so a smaller one after it
    // can still be taken. With room for 5000 more vertices, a part of 6000 overflows and a
    // following part of 4000 is baked.
    if (total + VerticesOf(*renderer) > engine::CombinedMesh::kMaxVertices) {
      overflow.push_back(object);
    } else {
      taken.push_back(renderer);
      total += VerticesOf(*renderer);
    }
  }
  if (DebugHelper::m_debugWarn)
    engine::Debug::LogWarning("总共的顶点数：" + std::to_string(total) + "  材质名：" + skinnedMeshName +
                              " 合并数量：" + std::to_string(addList.size()));
  if (taken.empty()) return std::nullopt;
  TypeObject(type);
  CombinedMeshGroup& group = CreateGroup(type, skinnedMeshName, taken.front(), engine::MeshBakeLogLevel::error);
  std::vector<engine::Ref<GameObject>>& list = group.textureCombiner->GetObjectsToCombine();
  for (SkinnedMeshRenderer* renderer : taken) list.emplace_back(renderer->gameObject());
  FullRebuild(group);
  engine::CombinedMesh& combined = *group.meshCombiner;
  // The first list is what to show and the second what to hide, so each part just baked is hidden.
  // It has to follow the rebuild, which is what puts the parts into the combined mesh.
  combined.ShowHideGameObjects({}, combined.GetObjectsInCombined());
  combined.ApplyShowHide();
  return overflow;
}

// Finds the group and renderer for an object that is on the group's list. An empty result covers a
// missing renderer, group or component as well as an unlisted part, so callers need to test just
// `group`; when it is set, both of its components are alive.
SkinnedMeshController::ListedPart SkinnedMeshController::FindListedPart(int type, GameObject* obj) {
  SkinnedMeshRenderer* renderer = FindRenderer(obj);
  if (!renderer) {
    LogNoRenderer(obj);
    return {};
  }
  // The group is named like the object itself here, not like its renderer's object.
  CombinedMeshGroup* group = FindGroup(type, obj->name());
  if (!group || !group->meshCombiner || !group->textureCombiner ||
      !Contains(group->textureCombiner->GetObjectsToCombine(), renderer->gameObject()))
    return {};
  return {group, renderer};
}

bool SkinnedMeshController::ShowMeshSkin(int type, GameObject* obj) {
  if (std::find(mTypeList.begin(), mTypeList.end(), type) == mTypeList.end()) return false;
  const ListedPart listed = FindListedPart(type, obj);
  if (!listed.group) return false;
  engine::CombinedMesh& combined = *listed.group->meshCombiner;
  GameObject* const part[] = {listed.renderer->gameObject()};
  // A part already in the mesh only needs to be made visible, which spares a bake.
  if (combined.CombinedMeshContains(part[0])) {
    combined.ShowHideGameObjects(part, {});
    combined.ApplyShowHide();
    return true;
  }
  // Measured against the mesh's own vertices, not the listed ones: the part is on the list
  // already, so ListedVertices would count it twice.
  if (!Fits(*listed.group, combined.vertexCount(), part[0], *listed.renderer)) return false;
  combined.AddDeleteGameObjects(part, {}, true);
  combined.Apply();
  return true;
}

bool SkinnedMeshController::RemoveMeshSkin(int type, GameObject* obj) {
  if (!m_CombinedMeshGroups.contains(type)) return false;
  const ListedPart listed = FindListedPart(type, obj);
  if (!listed.group) return false;
  GameObject* const part[] = {listed.renderer->gameObject()};
  // The part is hidden but stays in both the list and the mesh, which lets ShowMeshSkin bring it
  // back without baking.
  listed.group->meshCombiner->ShowHideGameObjects({}, part);
  listed.group->meshCombiner->ApplyShowHide();
  return true;
}

void SkinnedMeshController::Clear() {
  for (auto& [type, groups] : m_CombinedMeshGroups) {
    for (CombinedMeshGroup& group : groups) {
      if (group.meshCombiner) group.meshCombiner->ClearMesh();
      if (group.textureCombiner) group.textureCombiner->GetObjectsToCombine().clear();
      // Destroying the mesh object takes the texture object below it along, so the list is cleared
      // first, while the atlas builder is still there.
      if (group.meshCombiner) engine::Object::Destroy(group.meshCombiner->gameObject());
    }
    // The type's entry stays in the map, so TypeObject goes on finding the type's scene object and
    // doesn't make a second one.
    groups.clear();
  }
}

// Acts on every group of that name under any type, switching the whole result object rather than
// single parts.
void SkinnedMeshController::Show(const std::string& name, bool show) {
  for (auto& [type, groups] : m_CombinedMeshGroups)
    for (CombinedMeshGroup& group : groups)
      if (group.objName == name && group.meshCombiner)
        if (GameObject* result = group.meshCombiner->resultSceneObject()) result->SetActive(show);
}

// Set as each combiner's onChanged callback. Fits the result renderer's bounds around the parts,
// then sets its shadow, probe and material values. If one part's bounds can't be read, it returns
// before changing anything on the renderer.
void SkinnedMeshController::SetUpCombinedRenderer(engine::CombinedMesh& combined) {
  SkinnedMeshRenderer* renderer = combined.resultRenderer();
  if (!renderer) return;
  const std::vector<GameObject*> objects = combined.GetObjectsInCombined();
  engine::Bounds bounds;
  for (size_t i = 0; i < objects.size(); ++i) {
    engine::Bounds part;
    if (!combined.TryGetObjectBounds(objects[i], part)) {
      engine::Debug::LogError("Could not get bounds. Not updating skinned mesh bounds");
      return;
    }
    // The union starts from the first part, so the default-constructed box doesn't become part of
    // it. Parts from x 2 to 3 and from 5 to 6 give 2 to 6.
    if (i == 0)
      bounds = part;
    else
      bounds.Encapsulate(part);
  }
  renderer->localBounds = bounds;
  renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  renderer->receiveShadows = false;
  renderer->useLightProbes = false;
  renderer->updateWhenOffscreen = true;
  // Without a live scene-colour component the bake takes the colour that component would have.
  const SceneColorInstance* colors = SceneColorInstance::instance();
  // Read afresh on each call, so a changed base colour reaches a combined mesh through here only
  // at its next change.
  const engine::Color base = colors ? colors->m_baseColor : SceneColorInstance::kBaseColor;
  if (const std::shared_ptr<engine::Material> material = renderer->material()) {
    material->SetColor("_Color", base);
    material->SetFloat("_DiffusePower", 1.5f);
    material->SetRenderQueue(2000);
  }
}

// Handles at most one type of one queue per step, which spreads the baking over time. The map is
// walked in ascending type order and stops at the first type with a live renderer: with adds
// queued for types 2 and 5, this step takes 2, the next one looks at the deletes, and the one
// after takes 5 if no more adds for 2 have come in.
void SkinnedMeshController::TimerStep() {
  std::map<int, RendererList>& queue = add ? m_AddRenderList : m_DeleteRenderList;
  int noted = 0;
  std::vector<SkinnedMeshRenderer*> taken;
  for (auto& [type, list] : queue) {
    if (list.empty()) continue;
    noted = type;
    taken.clear();
    for (const auto& renderer : list)
      if (renderer) taken.push_back(renderer.Get());
    if (!taken.empty()) break;
  }
  if (noted != 0 && !taken.empty()) {
    if (add)
      AddSkinRender(noted, taken);
    else
      DeleteSkinRneder(noted, taken);
    // Clears the type's whole list, including entries whose renderer has died in the meantime.
    queue[noted].clear();
  }
  // The turn changes even when nothing was done, so an empty queue can't hold up the other one.
  add = !add;
}

// Works off queued adds: the renderers are sorted by object name, and each name goes to its
// existing group or to a new one. The group is rebuilt once after all its parts are listed, not
// once per part.
void SkinnedMeshController::AddSkinRender(int type, const std::vector<SkinnedMeshRenderer*>& renderers) {
  TypeObject(type);
  for (auto& [name, sameName] : ByName(renderers)) {
    CombinedMeshGroup* group = FindGroup(type, name);
    if (!group) group = &CreateGroup(type, name, sameName.front(), engine::MeshBakeLogLevel::warn);
    if (!group->textureCombiner) continue;
    std::vector<engine::Ref<GameObject>>& list = group->textureCombiner->GetObjectsToCombine();
    // Dead entries go first, so the vertex count and the duplicate check below see live parts.
    KeepLive(list);
    int listed = ListedVertices(*group);
    for (SkinnedMeshRenderer* renderer : sameName) {
      GameObject* object = renderer->gameObject();
      // Membership is tested before the size, so a part that is already listed isn't reported as
      // one that doesn't fit.
      if (Contains(list, object) || !Fits(*group, listed, object, *renderer)) continue;
      list.emplace_back(object);
      // Kept up by hand so that each further part is measured with the ones just accepted, without
      // counting the list again.
      listed += VerticesOf(*renderer);
    }
    FullRebuild(*group);
  }
}

// Takes queued parts out of their groups, one mesh update per name. Only parts still on the list
// are collected, so one that was queued twice is deleted once.
void SkinnedMeshController::DeleteSkinRneder(int type, const std::vector<SkinnedMeshRenderer*>& renderers) {
  if (!m_CombinedMeshGroups.contains(type)) return;
  for (auto& [name, sameName] : ByName(renderers)) {
    CombinedMeshGroup* group = FindGroup(type, name);
    // The batch ends at the first name without a group.
    if (!group) return;
    if (!group->textureCombiner || !group->meshCombiner) continue;
    std::vector<engine::Ref<GameObject>>& list = group->textureCombiner->GetObjectsToCombine();
    KeepLive(list);
    std::vector<GameObject*> collected;
    for (SkinnedMeshRenderer* renderer : sameName) {
      GameObject* object = renderer->gameObject();
      if (!Contains(list, object)) continue;
      std::erase_if(list, [&](const engine::Ref<GameObject>& entry) { return entry.Get() == object; });
      collected.push_back(object);
    }
    if (!list.empty())
      group->meshCombiner->AddDeleteGameObjects({}, collected, true);
    else
      group->meshCombiner->ClearMesh();
    group->meshCombiner->Apply();
  }
}

}  // namespace SkinnedMeshController

// Objects are collected without a duplicate check; the batch bake skips repeats itself.
void MonsterManager::AddMonsterObj(engine::GameObject* obj) { m_needCombineMeshObj.emplace_back(obj); }

std::optional<std::vector<engine::GameObject*>> MonsterManager::AddSkinRender(int type,
                                                                              const std::string& skinnedMeshName) {
  // Destroyed objects are left out of the batch here, while the collected list itself stays
  // unchanged.
  std::vector<engine::GameObject*> live;
  live.reserve(m_needCombineMeshObj.size());
  for (const auto& entry : m_needCombineMeshObj)
    if (entry) live.push_back(entry.Get());
  return SkinnedMeshController::SkinnedMeshController::Instance().AddSkinRender(type, live, skinnedMeshName);
}
