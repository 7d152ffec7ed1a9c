// How a component takes messages that the Java side sends to its scene object by name
// (JavaBridge::SendMessage). C++ has no methods by name, so a receiving component derives from this
// next to its component base and dispatches on the method name itself:
//
//   class SDKListener : public engine::Behaviour, public engine::JavaMessageReceiver { ... };
//
// Main thread only: the engine calls OnJavaMessage from its main-thread queue.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class JavaMessageReceiver {
 public:
  // True when this component has `method` (and ran it); false lets the engine say nobody handled it.
  virtual bool OnJavaMessage(std::string_view method, const std::string& text) = 0;

 protected:
  // Components are owned and destroyed as components, never through this interface.
  ~JavaMessageReceiver() = default;
};

}  // namespace engine
