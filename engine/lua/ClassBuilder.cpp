#include "engine/lua/ClassBuilder.h"

#include <string>

#include "engine/lua/LuaError.h"
#include "engine/lua/Objects.h"

namespace engine::lua {
namespace detail {
namespace {

// The metafield of class tables that says which class they are.
constexpr const char* kClassKey = "__class";

void PushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }

void PushClassTable(lua_State* L, const ClassInfo* cls) {
  if (cls)
    PushRef(L, cls->classTable);
  else
    lua_pushnil(L);
}

// A member table; a derived class's finds its base's members through __index, inside the VM.
int NewChainedTable(lua_State* L, int baseTable) {
  lua_createtable(L, 0, 0);
  if (baseTable != LUA_NOREF) {
    lua_createtable(L, 0, 1);
    PushRef(L, baseTable);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

int NewInstanceMeta(lua_State* L, const ClassInfo& cls, lua_CFunction gc) {
  lua_createtable(L, 0, 6);
  lua_pushstring(L, cls.name.c_str());
  lua_setfield(L, -2, "__name");
  PushRef(L, cls.methods);
  PushRef(L, cls.getters);
  lua_pushcclosure(L, &InstanceIndex, 2);
  lua_setfield(L, -2, "__index");
  PushRef(L, cls.setters);
  PushRef(L, cls.getters);
  lua_pushcclosure(L, &InstanceNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, &DefaultToString);
  lua_setfield(L, -2, "__tostring");
  if (gc) {
    lua_pushcfunction(L, gc);
    lua_setfield(L, -2, "__gc");
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

// A class table's __index: its static properties, then methods (Class.Method(obj, ...)), then the base
// class table, which holds the inherited statics and constants. Upvalues: static getters, methods,
// the base class table or nil.
int ClassIndex(lua_State* L) noexcept {
  lua_settop(L, 2);
  if (Entry* getter = AccessorAt(L, lua_upvalueindex(1), false)) return CallAccessor(L, getter);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(2)) != LUA_TNIL) return 1;
  if (lua_isnil(L, lua_upvalueindex(3))) return 0;
  lua_pushvalue(L, 2);
  lua_gettable(L, lua_upvalueindex(3));
  return 1;
}

// A class table's __newindex: only its static properties can be set; anything else is a mistake in
// the script (a misspelt property would otherwise become a field nobody reads). Upvalues: static
// setters, static getters, the base class table or nil, the class.
int ClassNewIndex(lua_State* L) noexcept {
  lua_settop(L, 3);
  if (Entry* setter = AccessorAt(L, lua_upvalueindex(1), false)) {
    lua_replace(L, 1);  // the setter takes the value alone
    lua_settop(L, 1);
    CallAccessor(L, setter);
    return 0;
  }
  const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(4)));
  if (AccessorAt(L, lua_upvalueindex(2), false))
    return luaL_error(L, "static property '%s' of %s is read-only", KeyName(L, 2), cls->name.c_str());
  if (!lua_isnil(L, lua_upvalueindex(3))) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_settable(L, lua_upvalueindex(3));
    return 0;
  }
  return luaL_error(L, "%s has no static property '%s' to set", cls->name.c_str(), KeyName(L, 2));
}

void RawSetMember(lua_State* L, int tableRef, std::string_view name, int value) {
  PushRef(L, tableRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, value);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void AddConstructor(lua_State* L, const ClassInfo& cls, int entry) {
  PushRef(L, cls.constructors);
  const auto count = static_cast<lua_Integer>(lua_rawlen(L, -1));
  lua_pushvalue(L, entry);
  lua_rawseti(L, -2, count + 1);
  lua_pop(L, 1);
  if (count > 0) return;
  // Both share the entries array, so later overloads reach both.
  PushRef(L, cls.classTable);
  lua_pushliteral(L, "New");
  PushRef(L, cls.constructors);
  lua_pushcclosure(L, &OverloadThunk, 1);
  lua_rawset(L, -3);
  lua_getmetatable(L, -1);
  PushRef(L, cls.constructors);
  lua_pushcclosure(L, &ConstructThunk, 1);
  lua_setfield(L, -2, "__call");
  lua_pop(L, 2);
}

// A name exported inside the class's before the class ("Helpers.FinishedTask" before "Helpers") left a
// plain table at the class's path. The class table takes over what it holds, which would be lost
// when the class table takes its place.
void AdoptNestedExports(lua_State* L, std::string_view path, int classTable) {
  classTable = lua_absindex(L, classTable);
  StackRestore restore(L);
  PushExportedPath(L, path);
  if (!lua_istable(L, -1) || lua_getmetatable(L, -1)) return;
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, classTable);
  }
}

bool IsReservedEvent(std::string_view event) {
  return event == "__index" || event == "__newindex" || event == "__gc" || event == "__name" || event == "__mode" ||
         event == "__metatable";
}

}  // namespace

ClassInfo& DefineClass(lua_State* L, const ClassDefinition& definition) {
  EnvCore& core = EnvCore::Of(L);
  StackRestore restore(L);
  if (ClassInfo* existing = core.Find(definition.typeIndex)) {
    if (existing->name != definition.name) {
      PushRef(L, existing->classTable);
      AdoptNestedExports(L, definition.name, -1);
      SetPath(L, definition.name);
    }
    return *existing;
  }
  const ClassInfo* base = nullptr;
  if (definition.baseType) {
    base = core.Find(definition.baseTypeIndex);
    if (!base)
      throw LuaError("export the base class " + TypeName(*definition.baseType) + " before " +
                     std::string(definition.name));
  }
  core.classes.push_back(std::make_unique<ClassInfo>());
  ClassInfo& cls = *core.classes.back();
  cls.name = std::string(definition.name);
  cls.type = definition.type;
  cls.base = base;
  cls.toBase = definition.toBase;
  cls.depth = base ? base->depth + 1 : 0;
  cls.isEngineObject = definition.isEngineObject;
  cls.isInstance = definition.isInstance;
  cls.destroyValue = definition.destroyValue;
  cls.methods = NewChainedTable(L, base ? base->methods : LUA_NOREF);
  cls.getters = NewChainedTable(L, base ? base->getters : LUA_NOREF);
  cls.setters = NewChainedTable(L, base ? base->setters : LUA_NOREF);
  cls.staticGetters = NewChainedTable(L, LUA_NOREF);
  cls.staticSetters = NewChainedTable(L, LUA_NOREF);
  lua_createtable(L, 0, 0);
  cls.constructors = luaL_ref(L, LUA_REGISTRYINDEX);
  // Values of trivially destructible types have no finalizer, which keeps the collector's work for the
  // many small vectors a script makes to what plain tables cost.
  cls.valueMeta = NewInstanceMeta(L, cls, cls.destroyValue ? &ValueGc : nullptr);
  cls.handleMeta = NewInstanceMeta(L, cls, &HandleGc);
  if (cls.isEngineObject && !base) {
    PushRef(L, cls.methods);
    lua_pushcfunction(L, &IsNullFunction);
    lua_setfield(L, -2, kNullTestName);
    lua_pop(L, 1);
  }

  lua_createtable(L, 0, 0);
  lua_createtable(L, 0, 5);
  lua_pushstring(L, cls.name.c_str());
  lua_setfield(L, -2, "__name");
  lua_pushlightuserdata(L, &cls);
  lua_setfield(L, -2, kClassKey);
  PushRef(L, cls.staticGetters);
  PushRef(L, cls.methods);
  PushClassTable(L, base);
  lua_pushcclosure(L, &ClassIndex, 3);
  lua_setfield(L, -2, "__index");
  PushRef(L, cls.staticSetters);
  PushRef(L, cls.staticGetters);
  PushClassTable(L, base);
  lua_pushlightuserdata(L, &cls);
  lua_pushcclosure(L, &ClassNewIndex, 4);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  cls.classTable = luaL_ref(L, LUA_REGISTRYINDEX);

  const auto index = static_cast<std::size_t>(definition.typeIndex);
  if (core.byIndex.size() <= index) core.byIndex.resize(index + 1, nullptr);
  core.byIndex[index] = &cls;
  core.byType[std::type_index(*definition.type)] = &cls;
  // A newly exported engine class may be nearer to some object types than what they resolved to.
  core.resolved.clear();
  AdoptNestedExports(L, definition.name, -1);
  SetPath(L, definition.name);
  return cls;
}

void AddMember(lua_State* L, const ClassInfo& cls, Member kind, std::string_view name) {
  const int value = lua_gettop(L);
  StackRestore restore(L, value - 1);
  switch (kind) {
    case Member::Method:
    case Member::Static:
      PushRef(L, kind == Member::Method ? cls.methods : cls.classTable);
      lua_pushvalue(L, value);
      StoreFunction(L, -2, name);
      break;
    case Member::Getter: RawSetMember(L, cls.getters, name, value); break;
    case Member::Setter: RawSetMember(L, cls.setters, name, value); break;
    case Member::StaticGetter: RawSetMember(L, cls.staticGetters, name, value); break;
    case Member::StaticSetter: RawSetMember(L, cls.staticSetters, name, value); break;
    case Member::Constant: RawSetMember(L, cls.classTable, name, value); break;
    case Member::Constructor: AddConstructor(L, cls, value); break;
    case Member::Meta:
      if (IsReservedEvent(name))
        throw LuaError(cls.name + ": the metamethod " + std::string(name) + " belongs to the binder");
      RawSetMember(L, cls.valueMeta, name, value);
      RawSetMember(L, cls.handleMeta, name, value);
      break;
  }
}

const char* MemberName(lua_State* L, const ClassInfo& cls, std::string_view member) {
  return EnvCore::Of(L).Intern(cls.name + "." + std::string(member));
}

void PushPathTable(lua_State* L, std::string_view path) {
  lua_pushglobaltable(L);
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t dot = path.find('.', start);
    const std::string_view segment = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
    lua_pushlstring(L, segment.data(), segment.size());
    const int type = lua_rawget(L, -2);
    if (type == LUA_TNIL) {
      lua_pop(L, 1);
      lua_createtable(L, 0, 0);
      lua_pushlstring(L, segment.data(), segment.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    } else if (type != LUA_TTABLE) {
      throw LuaError("cannot export at '" + std::string(path) + "': '" + std::string(segment) + "' is a " +
                     luaL_typename(L, -1));
    }
    lua_remove(L, -2);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
}

void PushExportedPath(lua_State* L, std::string_view path) {
  lua_pushglobaltable(L);
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    const std::string_view segment = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_pushlstring(L, segment.data(), segment.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

void SetPath(lua_State* L, std::string_view path) {
  const int value = lua_gettop(L);
  StackRestore restore(L, value - 1);
  const std::size_t dot = path.rfind('.');
  PushPathTable(L, dot == std::string_view::npos ? std::string_view() : path.substr(0, dot));
  lua_pushvalue(L, value);
  StoreFunction(L, -2, dot == std::string_view::npos ? path : path.substr(dot + 1));
}

int EnumTable(lua_State* L, std::string_view path) {
  EnvCore& core = EnvCore::Of(L);
  std::string key(path);
  if (auto it = core.enumTables.find(key); it != core.enumTables.end()) return it->second;
  StackRestore restore(L);
  PushPathTable(L, path);
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  core.enumTables.emplace(std::move(key), ref);
  return ref;
}

const ClassInfo* ClassOfTable(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE) return nullptr;
  const int type = luaL_getmetafield(L, index, kClassKey);
  if (type == LUA_TNIL) return nullptr;
  const auto* cls = type == LUA_TLIGHTUSERDATA ? static_cast<const ClassInfo*>(lua_touserdata(L, -1)) : nullptr;
  lua_pop(L, 1);
  return cls;
}

}  // namespace detail

void Stack<TypeArg>::Push(lua_State* L, const TypeArg& type) {
  const detail::ClassInfo* cls = type.type ? detail::EnvCore::Of(L).Find(*type.type) : nullptr;
  if (cls)
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->classTable);
  else
    lua_pushnil(L);
}

TypeArg Stack<TypeArg>::Get(lua_State* L, int index) {
  const detail::ClassInfo* cls = detail::ClassOfTable(L, index);
  if (!cls) detail::ThrowTypeError(L, index, "exported class");
  return TypeArg{cls->type, cls->name};
}

}  // namespace engine::lua
