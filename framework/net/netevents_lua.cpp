#include "framework/net/netevents_lua.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/net/NetWorkConnectCheck.h"
#include "framework/net/NetWorkEventEnum.h"
#include "framework/net/NetWorkEventMananger.h"
#include "framework/net/NetworkCheck.h"

namespace {

using engine::lua::Function;
using engine::lua::LuaEnv;
using engine::lua::Value;

// What the scripts registered: a script function is named by itself, so each registration keeps the
// function beside the id its registration returned, and a removal finds the last registration of that
// function (and arity) under that key. Both ids are unique in the process, so an entry whose owner has
// gone can never remove another owner's handler. Main thread only, like the scripts.
struct ScriptRegistration {
  const void* owner;
  int key;
  int arity;
  Value function;
  std::uint64_t id;
};

// Never freed: its references may outlive every environment, and go dead with them.
std::vector<ScriptRegistration>& Registrations() {
  static auto* registrations = new std::vector<ScriptRegistration>();
  return *registrations;
}

// Takes the last registration that matches out of the list; its id, or 0.
std::uint64_t TakeRegistration(const void* owner, int key, int arity, const Value& function) {
  auto& list = Registrations();
  for (auto it = list.end(); it != list.begin();) {
    --it;
    if (it->owner == owner && it->key == key && it->arity == arity && it->function == function) {
      const std::uint64_t id = it->id;
      list.erase(it);
      return id;
    }
  }
  return 0;
}

void ForgetOwner(const void* owner) {
  auto& list = Registrations();
  list.erase(std::remove_if(list.begin(), list.end(), [owner](const auto& entry) { return entry.owner == owner; }),
             list.end());
}

int Arity(std::optional<int> arity) {
  const int count = arity.value_or(0);
  if (count < 0 || count > 4)
    throw std::out_of_range("NetWorkEventMananger: an event handler takes 0 to 4 arguments, not " +
                            std::to_string(count));
  return count;
}

// A function, or a value Lua can call.
const Value& CheckedFunction(const Value& function, const char* owner) {
  if (function.IsNil() || !function.Is<Function<void()>>())
    throw std::invalid_argument(std::string(owner) + ": the handler is not a function");
  return function;
}

using Channel = NetWorkEventMananger;

Channel::HandlerId AddScriptHandler(Channel& channel, NetWorkEventEnum key, const Value& function, int arity) {
  switch (arity) {
    case 0: return channel.AddEvent<>(key, [f = function.As<Function<void()>>()] { f(); });
    case 1: return channel.AddEvent<Value>(key, [f = function.As<Function<void(Value)>>()](Value a) { f(a); });
    case 2:
      return channel.AddEvent<Value, Value>(
          key, [f = function.As<Function<void(Value, Value)>>()](Value a, Value b) { f(a, b); });
    case 3:
      return channel.AddEvent<Value, Value, Value>(
          key, [f = function.As<Function<void(Value, Value, Value)>>()](Value a, Value b, Value c) { f(a, b, c); });
    default:
      return channel.AddEvent<Value, Value, Value, Value>(
          key, [f = function.As<Function<void(Value, Value, Value, Value)>>()](Value a, Value b, Value c, Value d) {
            f(a, b, c, d);
          });
  }
}

void ExportChannel(LuaEnv& env) {
  env.Enum<NetWorkEventEnum>("NetWorkEventEnum").Values(NetWorkEventEnumNames());
  env.Enum<CheckState>("CheckState").Values(CheckStateNames());

  env.Class<Channel>("NetWorkEventMananger")
      // AddEvent(key, fn [, arity]): fn takes `arity` arguments (0 to 4, default 0); a key whose handlers
      // take another number refuses it with an error.
      .Method("AddEvent",
              [](Channel& self, NetWorkEventEnum key, Value function, std::optional<int> arity) {
                const int count = Arity(arity);
                const Value& checked = CheckedFunction(function, "NetWorkEventMananger");
                const Channel::HandlerId id = AddScriptHandler(self, key, checked, count);
                Registrations().push_back(ScriptRegistration{&self, static_cast<int>(key), count, checked, id});
              })
      // Drops the last registration of this function with this arity under the key; nothing when there
      // is none.
      .Method("RemoveEvent",
              [](Channel& self, NetWorkEventEnum key, Value function, std::optional<int> arity) {
                const std::uint64_t id = TakeRegistration(&self, static_cast<int>(key), Arity(arity), function);
                if (id != 0) self.RemoveEvent(key, id);
              })
      // OnEvent(key, ...): the handlers that take as many arguments as follow the key.
      .Method("OnEvent", [](Channel& self, NetWorkEventEnum key) { self.OnEvent<>(key); })
      .Method("OnEvent", [](Channel& self, NetWorkEventEnum key, Value a) { self.OnEvent<Value>(key, a); })
      .Method("OnEvent",
              [](Channel& self, NetWorkEventEnum key, Value a, Value b) { self.OnEvent<Value, Value>(key, a, b); })
      .Method("OnEvent", [](Channel& self, NetWorkEventEnum key, Value a, Value b,
                            Value c) { self.OnEvent<Value, Value, Value>(key, a, b, c); })
      .Method("OnEvent", [](Channel& self, NetWorkEventEnum key, Value a, Value b, Value c,
                            Value d) { self.OnEvent<Value, Value, Value, Value>(key, a, b, c, d); })
      .Method("Clear", [](Channel& self) {
        self.Clear();
        ForgetOwner(&self);
      });
  env.Class<NetWEM>("NetWEM").Singleton(&NetWEM::Instance);
}

void ExportReachability(LuaEnv& env) {
  using Event = NetWorkConnectChangeEvent;
  env.Class<Event>("NetWorkConnectChangeEvent")
      .Method("Add",
              [](Event& self, Value function) {
                const auto handler = CheckedFunction(function, "onNetWorkConnectChange").As<Function<void(int)>>();
                const Event::HandlerId id = self.Add([handler](int code) { handler(code); });
                Registrations().push_back(ScriptRegistration{&self, 0, 1, function, id});
              })
      .Method("Remove",
              [](Event& self, Value function) {
                const std::uint64_t id = TakeRegistration(&self, 0, 1, function);
                if (id != 0) self.Remove(id);
              })
      .Property("Count", &Event::Count);

  env.Class<NetWorkConnectCheck, engine::Behaviour>("NetWorkConnectCheck")
      .Singleton(&NetWorkConnectCheck::Instance)
      .Property("currentReachability", &NetWorkConnectCheck::currentReachability)
      .Property("onNetWorkConnectChange", [](const NetWorkConnectCheck& self) { return self.onNetWorkConnectChange; });

  env.Class<NetworkCheck, engine::Behaviour>("NetworkCheck")
      .Singleton(&NetworkCheck::Instance)
      .Method("InternetReachability", &NetworkCheck::InternetReachability);
}

}  // namespace

void RegisterNetEventsLua(LuaEnv& env) {
  ExportChannel(env);
  ExportReachability(env);
}
