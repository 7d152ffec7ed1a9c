// Threads: the registry functions run on any thread under the registry lock (a leaf; released before
// an implementation runs). Dispatch runs on the caller's thread. SendMessage runs on the Java side's
// thread and only posts; Deliver runs on the main thread, inside MainThreadQueue::Drain.
#include "engine/java/JavaBridge.h"

#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogText.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaMessageReceiver.h"

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<JavaClassImpl>, std::less<>> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& text) {
  GameObject* target = GameObject::Find(objectName);
  if (!target) {
    Debug::LogWarning("SendMessage " + detail::Quoted(method) + ": no active object named " +
                      detail::Quoted(objectName));
    return;
  }
  // Refs, not pointers: a receiver may destroy its object (or the others) while we go round.
  std::vector<Ref<Component>> components;
  for (size_t i = 0; i < target->componentCount(); ++i) components.emplace_back(target->GetComponentAt(i));

  bool handled = false;
  for (const auto& ref : components) {
    Component* component = ref.Get();
    auto* receiver = dynamic_cast<JavaMessageReceiver*>(component);
    if (!receiver) continue;
    // The type name is read first: the call may destroy the component.
    const std::string typeName(component->GetTypeName());
    try {
      handled = receiver->OnJavaMessage(method, text) || handled;
    } catch (const std::exception& e) {
      handled = true;
      Debug::LogError("Exception in " + typeName + "." + method + ": " + e.what());
    } catch (...) {
      handled = true;
      Debug::LogError("Exception in " + typeName + "." + method + ": unknown exception");
    }
  }
  if (!handled)
    Debug::LogWarning("SendMessage " + detail::Quoted(method) + " to " + detail::Quoted(objectName) +
                      ": no component there handles it");
}

}  // namespace

std::string DescribeJavaCall(const JavaCall& call) {
  std::string text(call.className);
  text.append(".").append(call.member);
  if (call.kind == JavaCallKind::GetStatic) return text;
  if (call.kind == JavaCallKind::SetStatic) {
    if (!call.args.empty()) text.append(" = ").append(call.args.front().TypeName());
    return text;
  }
  text.append("(");
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) text.append(", ");
    text.append(call.args[i].TypeName());
  }
  return text.append(")");
}

void ThrowNoSuchJavaMember(const JavaCall& call) {
  switch (call.kind) {
    case JavaCallKind::GetStatic:
    case JavaCallKind::SetStatic: throw JavaException(kJavaNoSuchField, "no static field " + DescribeJavaCall(call));
    case JavaCallKind::Static: throw JavaException(kJavaNoSuchMethod, "no static method " + DescribeJavaCall(call));
    case JavaCallKind::Instance: throw JavaException(kJavaNoSuchMethod, "no method " + DescribeJavaCall(call));
    case JavaCallKind::Constructor: break;
  }
  throw JavaException(kJavaNoSuchMethod, "no constructor " + DescribeJavaCall(call));
}

void JavaBridge::Register(std::string className, std::shared_ptr<JavaClassImpl> implementation) {
  // Declared before the lock so that it dies after it: an implementation's destructor may log, and
  // the registry's lock is a leaf. Unregister and Reset do the same.
  std::shared_ptr<JavaClassImpl> replaced;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  replaced = std::exchange(registry.classes[std::move(className)], std::move(implementation));
}

bool JavaBridge::RegisterIfAbsent(std::string className, std::shared_ptr<JavaClassImpl> implementation) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.classes.try_emplace(std::move(className), std::move(implementation)).second;
}

void JavaBridge::Unregister(std::string_view className) {
  std::shared_ptr<JavaClassImpl> removed;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (auto it = registry.classes.find(className); it != registry.classes.end()) {
    removed = std::move(it->second);
    registry.classes.erase(it);
  }
}

std::shared_ptr<JavaClassImpl> JavaBridge::Find(std::string_view className) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.classes.find(className);
  return it == registry.classes.end() ? nullptr : it->second;
}

void JavaBridge::Reset() {
  std::map<std::string, std::shared_ptr<JavaClassImpl>, std::less<>> removed;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  removed.swap(registry.classes);
}

JavaValue JavaBridge::Dispatch(const JavaCall& call) {
  // Held for the call, so that an implementation unregistered meanwhile still finishes it.
  std::shared_ptr<JavaClassImpl> implementation = Find(call.className);
  if (!implementation) throw JavaException(kJavaClassNotFound, std::string(call.className));
  JavaValue result = implementation->Invoke(call);
  if (call.kind == JavaCallKind::Constructor) {
    const auto* object = result.TryGet<JavaObject>();
    if (!object || object->IsNull())
      throw JavaException(kJavaNoSuchMethod, "constructor " + DescribeJavaCall(call) + " answered " +
                                                 result.TypeName() + " instead of a new object");
  }
  return result;
}

void JavaBridge::SendMessage(std::string objectName, std::string method, std::string text) {
  MainThreadQueue::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
    Deliver(objectName, method, text);
  });
}

}  // namespace engine
