#include "engine/lua/Members.h"

#include "engine/lua/ClassBuilder.h"
#include "engine/lua/EnvCore.h"
#include "engine/lua/LuaError.h"

namespace engine::lua {
namespace {

using detail::ClassInfo;
using detail::EnvCore;

// The type of table[key], for a table kept in the registry under `tableRef`; raw, so nothing runs.
int RawFieldType(lua_State* L, int tableRef, std::string_view key) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushlstring(L, key.data(), key.size());
  const int type = lua_rawget(L, -2);
  lua_pop(L, 2);
  return type;
}

bool IsEnumTable(lua_State* L, int index) {
  index = lua_absindex(L, index);
  for (const auto& [name, ref] : EnvCore::Of(L).enumTables) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    const bool same = lua_rawequal(L, -1, index);
    lua_pop(L, 1);
    if (same) return true;
  }
  return false;
}

// A class or enum table published inside another's (Helpers.FinishedTask): an owner of its own, not a
// member of the table it sits in.
bool IsNestedOwner(lua_State* L, int index) {
  return lua_istable(L, index) && (detail::ClassOfTable(L, index) || IsEnumTable(L, index));
}

bool HasConstructors(lua_State* L, const ClassInfo& cls) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.constructors);
  const bool has = lua_rawlen(L, -1) > 0;
  lua_pop(L, 1);
  return has;
}

// The value `member` has in the class table itself: statics and constants (and enum values, where
// an enum shares the class's table).
void AddClassTableKind(lua_State* L, const ClassInfo& cls, bool isEnum, std::string_view member, MemberKinds& kinds) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTable);
  lua_pushlstring(L, member.data(), member.size());
  const int type = lua_rawget(L, -2);
  if (type == LUA_TFUNCTION)
    kinds.Add(MemberKind::StaticMethod);
  else if (type != LUA_TNIL && !IsNestedOwner(L, -1))
    kinds.Add(isEnum ? MemberKind::EnumValue : MemberKind::Constant);
  lua_pop(L, 2);
}

void AddClassKinds(lua_State* L, const ClassInfo& cls, bool isEnum, std::string_view member, MemberKinds& kinds) {
  bool getter = false, setter = false, staticGetter = false, staticSetter = false;
  // The chain a script's lookup follows: each member table falls back to its base's.
  for (const ClassInfo* c = &cls; c; c = c->base) {
    if (RawFieldType(L, c->methods, member) != LUA_TNIL) kinds.Add(MemberKind::Method);
    getter = getter || RawFieldType(L, c->getters, member) != LUA_TNIL;
    setter = setter || RawFieldType(L, c->setters, member) != LUA_TNIL;
    staticGetter = staticGetter || RawFieldType(L, c->staticGetters, member) != LUA_TNIL;
    staticSetter = staticSetter || RawFieldType(L, c->staticSetters, member) != LUA_TNIL;
    // "New" of a class with constructors is its constructor; a base's is not the derived class's.
    if (member == "New" && HasConstructors(L, *c)) {
      if (c == &cls) kinds.Add(MemberKind::Constructor);
      continue;
    }
    AddClassTableKind(L, *c, isEnum && c == &cls, member, kinds);
  }
  if (getter) kinds.Add(setter ? MemberKind::WritableProperty : MemberKind::ReadOnlyProperty);
  if (staticGetter) kinds.Add(staticSetter ? MemberKind::WritableStaticProperty : MemberKind::ReadOnlyStaticProperty);
}

}  // namespace

std::string_view MemberKindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Method: return "method";
    case MemberKind::StaticMethod: return "static method";
    case MemberKind::ReadOnlyProperty: return "read-only property";
    case MemberKind::WritableProperty: return "writable property";
    case MemberKind::ReadOnlyStaticProperty: return "read-only static property";
    case MemberKind::WritableStaticProperty: return "writable static property";
    case MemberKind::Constant: return "constant";
    case MemberKind::EnumValue: return "enum value";
    case MemberKind::Constructor: return "constructor";
  }
  return "unknown kind";
}

std::string MemberKinds::Describe() const {
  if (Empty()) return "absent";
  std::string text;
  for (unsigned i = 0; i <= static_cast<unsigned>(MemberKind::Constructor); ++i) {
    const auto kind = static_cast<MemberKind>(i);
    if (!Has(kind)) continue;
    if (!text.empty()) text += " and ";
    text += MemberKindName(kind);
  }
  return text;
}

std::optional<MemberKinds> FindExportedMember(const LuaEnv& env, std::string_view owner, std::string_view member) {
  lua_State* L = env.State();
  if (!L)
    throw LuaError("a look-up of " + std::string(owner) + "." + std::string(member) + " in a disposed Lua environment");
  detail::StackRestore restore(L);
  detail::PushExportedPath(L, owner);
  const int table = lua_gettop(L);
  if (!lua_istable(L, table)) return std::nullopt;
  const bool isEnum = IsEnumTable(L, table);
  const ClassInfo* cls = detail::ClassOfTable(L, table);
  if (!cls && !isEnum) return std::nullopt;
  MemberKinds kinds;
  if (cls) {
    AddClassKinds(L, *cls, isEnum, member, kinds);
  } else {
    lua_pushlstring(L, member.data(), member.size());
    if (lua_rawget(L, table) != LUA_TNIL && !IsNestedOwner(L, -1)) kinds.Add(MemberKind::EnumValue);
  }
  return kinds;
}

}  // namespace engine::lua
