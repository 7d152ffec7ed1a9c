// Single components that live on scene objects, reached through a static accessor. The scene object a
// template makes is named with T's registered type name (T::TypeName), which is also how the Java side
// addresses "SDKListener", unless T names it itself with a static `ObjectName`. T derives from the template of itself
// and names itself with ENGINE_COMPONENT. Main thread only: every accessor may create scene objects.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace GameCommon::SingleInstance {

namespace detail {

template <class T>
constexpr std::string_view ObjectNameOf() {
  if constexpr (requires { T::ObjectName; })
    return T::ObjectName;
  else
    return T::TypeName;
}

// A fresh T, its Awake already run, on a new root object named for T; null without a Player.
template <class T>
T* AddToNewObject() {
  engine::GameObject* host = engine::GameObject::Create(std::string(ObjectNameOf<T>()));
  return host ? host->template AddComponent<T>() : nullptr;
}

}  // namespace detail

// Kept across scene loads; made again on the next read once its object was destroyed.
template <class T>
class BehaviourSingleInstanceDontDestroy : public engine::Behaviour {
 public:
  // Null only when no Player runs to host the object.
  static T* Instance() {
    if (!s_instance) {
      s_instance = detail::AddToNewObject<T>();
      if (s_instance) engine::Object::DontDestroyOnLoad(s_instance->gameObject());
    }
    return s_instance.Get();
  }

 protected:
  // Overriders call this first: a T placed in a scene by content claims the singleton and keeps its
  // object alive too.
  void Awake() override {
    s_instance = gameObject()->template GetComponent<T>();
    if (s_instance) engine::Object::DontDestroyOnLoad(gameObject());
  }

 private:
  static inline engine::Ref<T> s_instance;
};

// Lives with the scene it was made in.
template <class T>
class BehaviourSingleInstance : public engine::Behaviour {
 public:
  // Null only when no Player runs to host the object.
  static T* GetInstance() {
    if (!s_instance) s_instance = detail::AddToNewObject<T>();
    return s_instance.Get();
  }
  static T* instance() { return GetInstance(); }

 protected:
  // Final: this kind's creation step is not for derived components to replace.
  void Awake() final { s_instance = gameObject()->template GetComponent<T>(); }

 private:
  static inline engine::Ref<T> s_instance;
};

// Never makes an object: answers the T that content or code created, else null.
template <class T>
class BehaviourSingleInstanceNoCreate : public engine::Behaviour {
 public:
  static T* GetInstance() { return s_instance.Get(); }
  static T* instance() { return GetInstance(); }

 protected:
  // Overriders call this first.
  void Awake() override {
    s_instance = gameObject()->template GetComponent<T>();
    if (!s_instance) s_instance = gameObject()->template AddComponent<T>();
  }

 private:
  static inline engine::Ref<T> s_instance;
};

}  // namespace GameCommon::SingleInstance

using GameCommon::SingleInstance::BehaviourSingleInstance;
using GameCommon::SingleInstance::BehaviourSingleInstanceDontDestroy;
using GameCommon::SingleInstance::BehaviourSingleInstanceNoCreate;
