#include "engine/core/GameObject.h"

#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/ComponentFactory.h"
#include "engine/core/Debug.h"
#include "engine/core/InvokeList.h"
#include "engine/core/LogText.h"
#include "engine/core/Player.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Every object of the tree, children before their parent.
void CollectChildrenFirst(GameObject& object, std::vector<GameObject*>& out) {
  Transform* transform = object.transform();
  for (int i = 0; i < transform->childCount(); ++i) CollectChildrenFirst(*transform->GetChild(i)->gameObject(), out);
  out.push_back(&object);
}

}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

std::uint64_t GameObject::NextTreeVersion() {
  // Main thread only, like every change to the hierarchy.
  static std::uint64_t clock = 0;
  return ++clock;
}

void GameObject::TreeChanged() {
  for (GameObject* object = this; object; object = object->m_transform && object->m_transform->m_parent
                                                       ? object->m_transform->m_parent->gameObject()
                                                       : nullptr)
    object->m_treeVersion = NextTreeVersion();
}

void GameObject::TreeChangedBelow(Transform* parent) {
  if (parent) parent->gameObject()->TreeChanged();
}

GameObject::~GameObject() {
  // Children die before this object's own components, so no component outlives the transform above it.
  if (m_transform) {
    m_transform->m_children.Clear();
  }
  while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
  if (parent) return Make(std::move(name), nullptr, parent, active);
  if (!Player::Current()) return Make(std::move(name), nullptr, nullptr, active);
  return Make(std::move(name), &SceneManager::GetActiveScene(), nullptr, active);
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name, bool active) {
  return Make(std::move(name), &scene, nullptr, active);
}

GameObject* GameObject::Make(std::string name, Scene* scene, Transform* parent, bool active) {
  if (!Player::Current()) {
    Debug::LogError("GameObject::Create(" + detail::Quoted(name) +
                    "): no Player is running, so there is no scene to put it in");
    return nullptr;
  }
  if (parent && parent->gameObject()->m_destroying) {
    Debug::LogError("GameObject::Create(" + detail::Quoted(name) + "): the parent " + detail::Quoted(parent->name()) +
                    " is being destroyed; nothing was created");
    return nullptr;
  }
  if (!parent && (!scene || !scene->IsValid())) {
    Debug::LogError("GameObject::Create(" + detail::Quoted(name) + "): the scene is not valid; nothing was created");
    return nullptr;
  }
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  raw->m_activeSelf = active;
  {
    detail::ComponentConstructionScope scope(raw);
    std::unique_ptr<Transform> transform(new Transform());
    raw->m_transform = transform.get();
    raw->m_components.push_back(std::move(transform));
  }
  if (parent) {
    raw->m_transform->m_parent = parent;
    raw->m_scene = parent->gameObject()->m_scene;
    parent->m_children.Add(std::move(object));
    TreeChangedBelow(parent);
  } else {
    raw->m_scene = scene;
    scene->m_roots.Add(std::move(object));
  }
  // Only the Transform so far: setting the flag runs no callbacks.
  raw->m_activeInHierarchy = raw->m_activeSelf && raw->ParentActiveInHierarchy();
  return raw;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  if (m_destroying) return;
  const bool before = m_activeInHierarchy;
  RefreshActiveFlags();
  if (before != m_activeInHierarchy) ReconcileTree();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    Debug::LogError("GameObject " + detail::Quoted(name()) + ": layer " + std::to_string(layer) +
                    " is outside 0..31; the layer stays " + std::to_string(m_layer));
    return;
  }
  m_layer = layer;
}

void GameObject::SetTag(std::string tag) {
  if (tag.empty()) {
    Debug::LogError("GameObject " + detail::Quoted(name()) + ": a tag cannot be empty; the tag stays " +
                    detail::Quoted(m_tag));
    return;
  }
  m_tag = std::move(tag);
}

bool GameObject::CanAddComponent(std::string_view typeName) const {
  if (m_destroying) {
    Debug::LogError("AddComponent(" + detail::Quoted(typeName) + "): " + detail::Quoted(name()) +
                    " is being destroyed; nothing was added");
    return false;
  }
  if (!Player::Current()) {
    Debug::LogError("AddComponent(" + detail::Quoted(typeName) + "): no Player is running");
    return false;
  }
  return true;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  if (typeName == Transform::TypeName) {
    Debug::LogError("AddComponent('Transform'): " + detail::Quoted(name()) + " already has its one Transform");
    return nullptr;
  }
  if (!CanAddComponent(typeName)) return nullptr;
  std::unique_ptr<Component> component;
  {
    detail::ComponentConstructionScope scope(this);
    component = ComponentFactory::Create(typeName);
  }
  if (!component) {
    Debug::LogError("AddComponent(" + detail::Quoted(typeName) + ") on " + detail::Quoted(name()) +
                    ": no component type of that name is registered");
    return nullptr;
  }
  return Adopt(std::move(component));
}

Component* GameObject::Adopt(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->m_gameObject = this;
  m_components.push_back(std::move(component));
  TreeChanged();
  auto* behaviour = dynamic_cast<Behaviour*>(raw);
  if (!behaviour) return raw;
  behaviour->m_typeName = behaviour->GetTypeName();
  behaviour->m_typeCallbacks = behaviour->OverriddenFrameCallbacks();
  behaviour->m_frameCallbacks = behaviour->m_typeCallbacks & ~behaviour->m_unwantedCallbacks;
  Player::Current()->Register(*behaviour);
  Ref<Component> alive(raw);
  Reconcile(*behaviour);
  return alive.Get();
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& component : m_components)
    if (component->GetTypeName() == typeName) return component.get();
  return nullptr;
}

Component* GameObject::GetComponentAt(size_t index) const {
  return index < m_components.size() ? m_components[index].get() : nullptr;
}

// ---- Activation ----------------------------------------------------------------------------------
// Flags change at once and never run callbacks; callbacks then bring each component in line with the
// flags as they are when its turn comes. A callback that changes the flags again reconciles what it
// changed itself, so every component ends matching the last state and OnEnable / OnDisable alternate.

bool GameObject::ParentActiveInHierarchy() const {
  if (Transform* parent = m_transform->m_parent) return parent->gameObject()->m_activeInHierarchy;
  // Roots of a scene still being built stay asleep until the whole scene exists.
  return m_scene && m_scene->m_loaded;
}

void GameObject::RefreshActiveFlags() {
  m_activeInHierarchy = m_activeSelf && ParentActiveInHierarchy();
  for (const auto& child : m_transform->m_children) {
    // A child's flag follows only from its own and its parent's, so an unchanged child has an
    // unchanged subtree.
    const bool before = child->m_activeInHierarchy;
    child->m_activeInHierarchy = child->m_activeSelf && m_activeInHierarchy;
    if (before != child->m_activeInHierarchy) child->RefreshActiveFlags();
  }
}

void GameObject::ReconcileTree() {
  Ref<GameObject> self(this);
  ReconcileComponents();
  if (!self || m_transform->m_children.empty()) return;
  std::vector<Ref<GameObject>> children;
  children.reserve(m_transform->m_children.size());
  for (const auto& child : m_transform->m_children) children.emplace_back(child.get());
  // Children moved elsewhere meanwhile are reconciled anyway: that is harmless, the step is idempotent.
  for (const auto& child : children)
    if (GameObject* object = child.Get()) object->ReconcileTree();
}

void GameObject::ReconcileComponents() {
  if (m_components.size() <= 1) return;
  std::vector<Ref<Behaviour>> behaviours;
  for (const auto& component : m_components)
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(behaviour);
  for (const auto& ref : behaviours)
    if (Behaviour* behaviour = ref.Get()) Reconcile(*behaviour);
}

void GameObject::Reconcile(Behaviour& behaviour) {
  GameObject* object = behaviour.m_gameObject;
  // Destruction runs its own callbacks.
  if (behaviour.m_destroying || object->m_destroying) return;
  Ref<Behaviour> alive(&behaviour);
  Player* player = Player::Current();
  if (!behaviour.m_awoken) {
    if (!object->m_activeInHierarchy) return;
    behaviour.m_awoken = true;
    detail::GuardedCall(behaviour.m_typeName, "Awake", [&] { behaviour.Awake(); });
    if (!alive || behaviour.m_destroying || object->m_destroying) return;
  }
  const bool wanted = behaviour.m_enabled && object->m_activeInHierarchy;
  if (wanted && !behaviour.m_activeAndEnabled) {
    behaviour.m_activeAndEnabled = true;
    player->QueueStart(behaviour);
    detail::GuardedCall(behaviour.m_typeName, "OnEnable", [&] { behaviour.OnEnable(); });
  } else if (!wanted && behaviour.m_activeAndEnabled) {
    behaviour.m_activeAndEnabled = false;
    detail::GuardedCall(behaviour.m_typeName, "OnDisable", [&] { behaviour.OnDisable(); });
  }
  // Routines die with their host's activation, not with its enabled flag.
  if (alive && !object->m_activeInHierarchy && !behaviour.m_routines.empty()) player->m_routines->StopAll(behaviour);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  m_scene = scene;
  for (const auto& child : m_transform->m_children) child->SetSceneRecursive(scene);
}

// ---- Destruction ---------------------------------------------------------------------------------
// The whole tree is marked first, which freezes it: nothing can be added to it or moved out of it, and
// destroying a part of it again is a no-op. Callbacks may still destroy an ancestor, which frees this
// tree from under us; `self` tells us so, and the flags make the ancestor skip what already ran.

void GameObject::DestroyNow() {
  if (m_destroying) return;
  Player* player = Player::Current();
  Ref<GameObject> self(this);

  std::vector<GameObject*> objects;
  CollectChildrenFirst(*this, objects);
  std::vector<Behaviour*> behaviours;
  for (GameObject* object : objects) {
    object->m_destroying = true;
    for (const auto& component : object->m_components)
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.push_back(behaviour);
  }

  for (Behaviour* behaviour : behaviours) {
    DisableForDestroy(*behaviour);
    if (!self) return;
  }
  // Nothing new can be scheduled on a dying object, so ending what runs now is enough.
  for (Behaviour* behaviour : behaviours) EndScheduledWork(*behaviour);
  for (Behaviour* behaviour : behaviours) {
    CallOnDestroy(*behaviour);
    if (!self) return;
  }
  for (Behaviour* behaviour : behaviours) player->Unregister(*behaviour);

  std::unique_ptr<GameObject> owned = m_transform->Detach();
  if (!owned) return;
  TreeChangedBelow(m_transform->m_parent);
  owned.reset();
}

void GameObject::DestroyComponent(Component& component) {
  if (&component == m_transform) {
    Debug::LogError("Destroy: the Transform of " + detail::Quoted(name()) +
                    " cannot be destroyed on its own; destroy the GameObject instead");
    return;
  }
  if (component.m_destroying || m_destroying) return;
  component.m_destroying = true;
  Ref<Component> alive(&component);
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    DisableForDestroy(*behaviour);
    if (!alive) return;
    EndScheduledWork(*behaviour);
    CallOnDestroy(*behaviour);
    // The object's own destruction may have begun in OnDestroy; it owns the component from here.
    if (!alive || m_destroying) return;
    Player::Current()->Unregister(*behaviour);
  }
  auto it = std::find_if(m_components.begin(), m_components.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (it == m_components.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  m_components.erase(it);
  TreeChanged();
  owned.reset();
}

void GameObject::DisableForDestroy(Behaviour& behaviour) {
  if (!behaviour.m_activeAndEnabled) return;
  behaviour.m_activeAndEnabled = false;
  detail::GuardedCall(behaviour.m_typeName, "OnDisable", [&] { behaviour.OnDisable(); });
}

void GameObject::EndScheduledWork(Behaviour& behaviour) {
  Player* player = Player::Current();
  player->m_routines->StopAll(behaviour);
  player->m_invokes->Cancel(behaviour, std::nullopt);
}

void GameObject::CallOnDestroy(Behaviour& behaviour) {
  if (!behaviour.m_awoken || behaviour.m_destroyCalled) return;
  behaviour.m_destroyCalled = true;
  detail::GuardedCall(behaviour.m_typeName, "OnDestroy", [&] { behaviour.OnDestroy(); });
}

// ---- Finding -------------------------------------------------------------------------------------

namespace {

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Visits active objects depth first; stops when `visit` answers false. An object hidden from the
// hierarchy is left out with its tree, as a hierarchy listing leaves it out: what the engine makes for
// itself that way (a mirror's reflection cameras) is never found by name or tag.
template <class Visit>
bool VisitActive(GameObject& object, Visit& visit) {
  if (!object.activeInHierarchy()) return true;
  if ((static_cast<int>(object.hideFlags) & static_cast<int>(HideFlags::HideInHierarchy)) != 0) return true;
  if (!visit(object)) return false;
  Transform* transform = object.transform();
  for (int i = 0; i < transform->childCount(); ++i)
    if (!VisitActive(*transform->GetChild(i)->gameObject(), visit)) return false;
  return true;
}

template <class Visit>
void VisitActiveEverywhere(Visit visit) {
  if (!Player::Current()) return;
  std::vector<Scene*> scenes;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
  if (Scene* persistent = SceneManager::GetPersistentScene()) scenes.push_back(persistent);
  for (Scene* scene : scenes)
    for (GameObject* root : scene->GetRootGameObjects())
      if (!VisitActive(*root, visit)) return;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (anchored) nameOrPath.remove_prefix(1);
  if (nameOrPath.empty()) return nullptr;
  const auto parts = SplitPath(nameOrPath);
  GameObject* found = nullptr;
  VisitActiveEverywhere([&](GameObject& object) {
    if (object.name() != parts.back()) return true;
    Transform* at = object.transform();
    for (size_t i = parts.size() - 1; i-- > 0;) {
      at = at->parent();
      if (!at || at->gameObject()->name() != parts[i]) return true;
    }
    if (anchored && at->parent()) return true;
    found = &object;
    return false;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  VisitActiveEverywhere([&](GameObject& object) {
    if (!object.CompareTag(tag)) return true;
    found = &object;
    return false;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  VisitActiveEverywhere([&](GameObject& object) {
    if (object.CompareTag(tag)) found.push_back(&object);
    return true;
  });
  return found;
}

}  // namespace engine
