// The Java side of the stand-in: C++ implementations registered by fully qualified Java class name,
// and the one road from Java back into the scene (SendMessage).
//
// Threads: Register, RegisterIfAbsent, Unregister, Find and Reset may be called from any thread (the
// registry's lock is a leaf and is never held while an implementation runs). Dispatch runs the
// implementation on the caller's thread; the framework calls Java from the main thread only.
// SendMessage may be called from any thread; the message is delivered on the main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaValue.h"

namespace engine {

enum class JavaCallKind { Static, Instance, Constructor, GetStatic, SetStatic };

// One call across the bridge, as an implementation receives it. Everything is borrowed from the
// caller for the length of the call.
struct JavaCall {
  JavaCallKind kind;
  std::string_view className;
  // The method or field name; "<init>" for a constructor.
  std::string_view member;
  // The object called; null unless kind is Instance.
  const JavaObject& self;
  // The arguments; for SetStatic the one new value.
  const std::vector<JavaValue>& args;
};

// "com.example.Helper.GetText(java.lang.String)" for calls, "com.example.Player.currentActivity" for fields.
std::string DescribeJavaCall(const JavaCall& call);

// The answer to a member the class does not have: NoSuchMethodError for calls and constructors,
// NoSuchFieldError for fields, each naming the member and the argument types.
[[noreturn]] void ThrowNoSuchJavaMember(const JavaCall& call);

// A Java class's behaviour: its static methods and fields, its constructors and the methods of its
// instances. A member it does not have answers with ThrowNoSuchJavaMember; any JavaException it
// throws reaches the caller as it is.
class JavaClassImpl {
 public:
  virtual ~JavaClassImpl() = default;

  // The result of the call or the field's value; void (JavaValue{}) for a method without a result and
  // for SetStatic. A Constructor answers the new JavaObject.
  virtual JavaValue Invoke(const JavaCall& call) = 0;
};

class JavaBridge {
 public:
  // Replaces what was registered under the name.
  static void Register(std::string className, std::shared_ptr<JavaClassImpl> implementation);
  // Keeps what is already registered; true when `implementation` was taken.
  static bool RegisterIfAbsent(std::string className, std::shared_ptr<JavaClassImpl> implementation);
  static void Unregister(std::string_view className);
  static std::shared_ptr<JavaClassImpl> Find(std::string_view className);
  // Forgets every implementation (tests start from a bare bridge).
  static void Reset();

  // Hands the call to its class's implementation: an unregistered class is a
  // java.lang.ClassNotFoundException. A constructor must answer a non-null object.
  static JavaValue Dispatch(const JavaCall& call);

  // Java's message to the scene object `objectName` (any thread). On the main thread's next drain of
  // MainThreadQueue the active object of that name (GameObject::Find) gets `method(text)` on every
  // component that is a JavaMessageReceiver handling it. No such object, or no component handling the
  // method, is a console warning naming both; an exception from a receiver is logged and ends only
  // that receiver's call.
  static void SendMessage(std::string objectName, std::string method, std::string text);
};

}  // namespace engine
