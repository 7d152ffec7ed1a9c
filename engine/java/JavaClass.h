// A handle on a Java class by its fully qualified name ("com.morvanta.vostrel.Helper"): static calls,
// static fields and constructors. Like Java's class lookup, making the handle fails when no
// implementation serves the name; every call resolves the class again, so a re-registered
// implementation takes over at once.
// Main thread only (as the framework uses it); see JavaBridge.h for the registry's threads.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/java/JavaValue.h"

namespace engine {

class JavaClass {
 public:
  // Throws JavaException (java.lang.ClassNotFoundException) for an unregistered name.
  explicit JavaClass(std::string className);

  const std::string& className() const { return m_className; }

  // R is the Java result type (void discards any result); see JavaObject::Call.
  template <class R = void, class... Args>
  R CallStatic(std::string_view method, Args&&... args) const;
  template <class R>
  R GetStatic(std::string_view field) const;
  template <class T>
  void SetStatic(std::string_view field, T&& value) const;
  template <class... Args>
  JavaObject New(Args&&... args) const;

  // The untyped forms, for bindings that forward values as they came.
  JavaValue CallStaticValue(std::string_view method, std::vector<JavaValue> args) const;
  JavaValue GetStaticValue(std::string_view field) const;
  void SetStaticValue(std::string_view field, JavaValue value) const;
  JavaObject NewObject(std::vector<JavaValue> args) const;

 private:
  std::string m_className;
};

template <class R, class... Args>
R JavaClass::CallStatic(std::string_view method, Args&&... args) const {
  JavaValue result = CallStaticValue(method, detail::MakeJavaArguments(std::forward<Args>(args)...));
  return detail::TakeJavaResult<R>(std::move(result), m_className, method);
}

template <class R>
R JavaClass::GetStatic(std::string_view field) const {
  static_assert(!std::is_void_v<R>, "a field always has a value");
  return detail::TakeJavaResult<R>(GetStaticValue(field), m_className, field);
}

template <class T>
void JavaClass::SetStatic(std::string_view field, T&& value) const {
  SetStaticValue(field, JavaValue(std::forward<T>(value)));
}

template <class... Args>
JavaObject JavaClass::New(Args&&... args) const {
  return NewObject(detail::MakeJavaArguments(std::forward<Args>(args)...));
}

}  // namespace engine
