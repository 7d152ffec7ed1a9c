/*
 * Puts C++ objects into Lua userdata and answers the metamethod calls made on them. Each userdata
 * carries a Box whose kind tells how the object is held: through an engine reference, by address,
 * or as a value in the userdata's own memory. The two handle push functions look in a registry
 * table first, so an object already known there comes back as the same userdata. Value boxes are
 * made in two steps around the object's construction and get their metatable last. Finalizers mark
 * a box Released, and member access tests for that state before it looks anything up.
 */
#include "engine/lua/Objects.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/lua/LuaError.h"

namespace engine::lua::detail {
namespace {

// Userdata memory is aligned for LUAI_MAXALIGN, which is 8 on every target we build for.
constexpr std::size_t kUserdataAlign = alignof(lua_Number) < alignof(void*) ? alignof(void*) : alignof(lua_Number);

// Picks the class whose metatable an engine object gets and stores the answer by dynamic type, so
// later objects of that type skip the scan. A type that matches no class throws before anything is
// stored.
const ClassInfo& EngineClassOf(EnvCore& core, const engine::Object& object) {
  const std::type_index type(typeid(object));
  if (auto it = core.resolved.find(type); it != core.resolved.end()) return *it->second;
  // The object's own class may not be exported (a behaviour of the game's, say): the scripts then see
  // it as the most derived exported class it is an instance of.
  const ClassInfo* best = core.Find(typeid(object));
  // Depth decides between several matches: if classes at depth 1 and depth 3 both accept the
  // object, the one at 3 wins whatever their order in the list.
  if (!best)
    for (const auto& cls : core.classes)
      if (cls->isEngineObject && cls->isInstance(&object) && (!best || cls->depth > best->depth)) best = cls.get();
  if (!best) throw LuaError("no class is exported for the engine object type " + TypeName(typeid(object)));
  core.resolved.emplace(type, best);
  return *best;
}

void SetHandleMetatable(lua_State* L, const ClassInfo& cls) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.handleMeta);
  lua_setmetatable(L, -2);
}

bool Related(const ClassInfo* a, const ClassInfo* b) { return IsA(a, b) || IsA(b, a); }

}  // namespace

// The name is copied before the demangler's buffer is freed. When demangling fails the mangled
// name is used, and freeing a null pointer does nothing.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string TypeNameAt(lua_State* L, int index) {
  if (lua_isnone(L, index)) return "no value";
  if (const Box* box = BoxAt(L, index)) return box->cls->name;
  // Other userdata name themselves the way luaL_checkudata expects ("FILE*").
  if (luaL_getmetafield(L, index, "__name") != LUA_TNIL) {
    // Copied before the pop, since Lua may collect the string once it has left the stack. A __name
    // that is not a string gives way to the plain type name.
    std::string name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : luaL_typename(L, index);
    lua_pop(L, 1);
    return name;
  }
  return luaL_typename(L, index);
}

void ThrowTypeError(lua_State* L, int index, std::string_view expected) {
  throw ConversionError(index, std::string(expected) + " expected, got " + TypeNameAt(L, index));
}

void ThrowGone(lua_State* L, int index, const Box& box) {
  const bool released = box.kind == BoxKind::Released && !box.cls->isEngineObject;
  throw ConversionError(index, std::string(released ? "released " : "destroyed ") + box.cls->name);
}

void ThrowNotExported(const std::type_info& type) {
  throw LuaError("the class " + TypeName(type) + " is not exported to Lua");
}

// Climbs the base chain and converts the pointer at each step, as a base may sit at another
// address inside the object. The type test comes before the conversion, so object matches cls
// whenever it is returned. For a base 16 bytes in, the pointer has moved by 16 when that base's
// type is tested.
void* Upcast(const ClassInfo* from, void* object, const std::type_info& to) {
  for (const ClassInfo* cls = from; cls; cls = cls->base) {
    if (*cls->type == to) return object;
    if (cls->base) object = cls->toBase(object);
  }
  return nullptr;
}

// A class counts as its own base, and a null cls gives false. Classes are compared by address, not
// by type.
bool IsA(const ClassInfo* cls, const ClassInfo* base) {
  for (; cls; cls = cls->base)
    if (cls == base) return true;
  return false;
}

void PushEngineObject(lua_State* L, const engine::Object* object, std::shared_ptr<void> owner) {
  if (!object || !object->IsAlive()) {
    lua_pushnil(L);
    return;
  }
  EnvCore& core = EnvCore::Of(L);
  const lua_Integer id = object->GetInstanceID();
  lua_rawgeti(L, LUA_REGISTRYINDEX, core.objectCache);
  if (lua_rawgeti(L, -1, id) == LUA_TUSERDATA) {
    auto* box = static_cast<HandleBox*>(lua_touserdata(L, -1));
    // An owner is added but not replaced: a userdata first pushed without one starts to share
    // ownership at the first push that brings one.
    if (owner && !box->owner) box->owner = std::move(owner);
    lua_remove(L, -2);
    return;
  }
  // Brings the stack back to its starting height before EngineClassOf, which can throw.
  lua_pop(L, 2);
  const ClassInfo& cls = EngineClassOf(core, *object);
  auto* box = new (lua_newuserdatauv(L, sizeof(HandleBox), 0)) HandleBox();
  box->magic = kBoxMagic;
  box->kind = BoxKind::Engine;
  box->cls = &cls;
  // Engine boxes reach their object through ref, so the plain pointer stays null.
  box->object = nullptr;
  box->ref = engine::Ref<engine::Object>(const_cast<engine::Object*>(object));
  box->owner = std::move(owner);
  SetHandleMetatable(L, cls);
  lua_rawgeti(L, LUA_REGISTRYINDEX, core.objectCache);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, id);
  lua_pop(L, 1);
}

void PushHandle(lua_State* L, const ClassInfo& cls, void* object, const void* identity, std::shared_ptr<void> owner) {
  EnvCore& core = EnvCore::Of(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, core.objectCache);
  if (lua_rawgetp(L, -1, identity) == LUA_TUSERDATA) {
    auto* box = static_cast<HandleBox*>(lua_touserdata(L, -1));
    // An unrelated class at the same address is a member object at offset 0: it gets its own userdata.
    if (box->kind == BoxKind::Pointer && Related(box->cls, &cls)) {
      if (owner && !box->owner) box->owner = std::move(owner);
      // The box moves only towards the more derived class. Class, pointer and metatable change
      // together, so the userdata that scripts already hold gains the derived members. A push
      // through a base leaves the box as it is.
      if (box->cls != &cls && IsA(&cls, box->cls)) {
        box->cls = &cls;
        box->object = object;
        SetHandleMetatable(L, cls);
      }
      lua_remove(L, -2);
      return;
    }
  }
  // Pops the lookup result only: the cache table stays below the new userdata, and is at -3 once
  // the copy for lua_rawsetp is pushed.
  lua_pop(L, 1);
  auto* box = new (lua_newuserdatauv(L, sizeof(HandleBox), 0)) HandleBox();
  box->magic = kBoxMagic;
  box->kind = BoxKind::Pointer;
  box->cls = &cls;
  box->object = object;
  box->owner = std::move(owner);
  SetHandleMetatable(L, cls);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, identity);
  lua_remove(L, -2);
}

void* NewValueBox(lua_State* L, const ClassInfo& cls, std::size_t size, std::size_t align) {
  const std::size_t offset = (sizeof(Box) + align - 1) / align * align;
  const std::size_t slack = align > kUserdataAlign ? align : 0;
  auto* memory = static_cast<char*>(lua_newuserdatauv(L, offset + size + slack, 0));
  char* storage = memory + offset;
  // For alignments above kUserdataAlign the block itself may start off the boundary, so the place
  // is worked out from its real address and the slack leaves room for the shift. With a 24-byte
  // Box and alignment 16, a block at 1000 puts the object at 1024, not at 1000 + 32.
  if (slack) {
    const auto address = reinterpret_cast<std::uintptr_t>(memory) + sizeof(Box);
    storage = memory + ((address + align - 1) / align * align - reinterpret_cast<std::uintptr_t>(memory));
  }
  auto* box = new (memory) Box();
  box->magic = kBoxMagic;
  box->kind = BoxKind::Value;
  box->cls = &cls;
  box->object = storage;
  return storage;
}

void SetValueMetatable(lua_State* L, const ClassInfo& cls) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.valueMeta);
  lua_setmetatable(L, -2);
}

namespace {

// A member access on a userdata that holds nothing any more. Only the null test answers.
int GoneMemberAccess(lua_State* L, const Box& box) {
  if (lua_type(L, 2) == LUA_TSTRING && std::strcmp(lua_tostring(L, 2), kNullTestName) == 0) {
    lua_pushcfunction(L, &IsNullFunction);
    return 1;
  }
  const char* state = box.cls->isEngineObject ? "destroyed" : "released";
  return luaL_error(L, "attempt to access '%s' of a %s %s", KeyName(L, 2), state, box.cls->name.c_str());
}

// The metamethods are reachable through getmetatable(obj) and so callable with anything.
const Box& SelfBox(lua_State* L) {
  const Box* box = BoxAt(L, 1);
  if (!box) luaL_error(L, "an exported object's metamethod called on a %s", luaL_typename(L, 1));
  return *box;
}

}  // namespace

// A pseudo-index does not shift when the key is pushed. With chained false, the raw read sees only
// the table's own entries.
Entry* AccessorAt(lua_State* L, int table, bool chained) {
  lua_pushvalue(L, 2);
  const int type = chained ? lua_gettable(L, table) : lua_rawget(L, table);
  // The entry stays reachable through its table while it runs.
  auto* entry = type == LUA_TUSERDATA ? static_cast<Entry*>(lua_touserdata(L, -1)) : nullptr;
  lua_pop(L, 1);
  return entry;
}

// An entry signals failure by a negative count, with the error value on top of the stack, where
// lua_error takes it.
int CallAccessor(lua_State* L, Entry* entry) {
  const int results = entry->invoke(L, entry);
  return results < 0 ? lua_error(L) : results;
}

const char* KeyName(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : luaL_typename(L, index);
}

// Methods are looked up before getters, so a method hides a getter of the same name. A name found
// in neither reads as nil, because no result is returned.
int InstanceIndex(lua_State* L) noexcept {
  const Box* box = &SelfBox(L);
  if (box->kind > BoxKind::Pointer && !LiveObject(*box)) return GoneMemberAccess(L, *box);
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  Entry* getter = AccessorAt(L, lua_upvalueindex(2), true);
  return getter ? CallAccessor(L, getter) : 0;
}

int InstanceNewIndex(lua_State* L) noexcept {
  const Box* box = &SelfBox(L);
  if (box->kind > BoxKind::Pointer && !LiveObject(*box)) return GoneMemberAccess(L, *box);
  lua_settop(L, 3);
  if (Entry* setter = AccessorAt(L, lua_upvalueindex(1), true)) {
    lua_remove(L, 2);  // the setter takes (self, value)
    CallAccessor(L, setter);
    return 0;
  }
  // Getters are searched only after the setters had no match, to tell a read-only property from an
  // unknown name.
  if (AccessorAt(L, lua_upvalueindex(2), true))
    return luaL_error(L, "property '%s' of %s is read-only", KeyName(L, 2), box->cls->name.c_str());
  return luaL_error(L, "%s has no property '%s' to set", box->cls->name.c_str(), KeyName(L, 2));
}

// Handing the owner to the pending list keeps a last reference from being dropped, and a
// destructor from running, in the middle of a collection. A box that is already Released returns
// at once, so a second call does nothing.
int HandleGc(lua_State* L) noexcept {
  Box* head = BoxAt(L, 1);
  if (!head || head->kind == BoxKind::Released || head->kind == BoxKind::Value) return 0;
  auto* box = static_cast<HandleBox*>(head);
  if (box->owner) {
    try {
      EnvCore::Of(L).pendingRelease.push_back(std::move(box->owner));
    } catch (...) {
      // No room to defer it: it is released below, now.
    }
  }
  // Emptied rather than destroyed: a script finalizer may still reach this userdata, and Lua frees the
  // memory without asking.
  box->owner.reset();
  box->ref.Reset();
  box->kind = BoxKind::Released;
  return 0;
}

int ValueGc(lua_State* L) noexcept {
  Box* box = BoxAt(L, 1);
  if (!box || box->kind != BoxKind::Value) return 0;
  box->cls->destroyValue(box->object);
  // Makes a second finalizer call return early, so the value is not destroyed twice.
  box->kind = BoxKind::Released;
  return 0;
}

int DefaultToString(lua_State* L) noexcept {
  const Box* box = BoxAt(L, 1);
  if (!box) return luaL_error(L, "__tostring of a value that is not an exported object");
  if (box->kind == BoxKind::Engine || box->kind == BoxKind::Released) {
    // As game engines print their objects: "name (Type)", and "null" once the object is gone.
    if (const engine::Object* object = LiveObject(*box))
      lua_pushfstring(L, "%s (%s)", object->name().c_str(), box->cls->name.c_str());
    else
      lua_pushliteral(L, "null");
    return 1;
  }
  lua_pushfstring(L, "%s: %p", box->cls->name.c_str(), box->object);
  return 1;
}

int IsNullFunction(lua_State* L) noexcept {
  bool isNull = lua_isnoneornil(L, 1);
  if (const Box* box = BoxAt(L, 1))
    isNull = box->kind == BoxKind::Released || (box->kind == BoxKind::Engine && !LiveObject(*box));
  lua_pushboolean(L, isNull);
  return 1;
}

}  // namespace engine::lua::detail
