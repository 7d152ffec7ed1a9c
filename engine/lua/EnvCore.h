// The binder's own state beside a lua_State: the exported classes, the handle that references share,
// host objects waiting for the maintenance tick, and the layout of the userdata the binder makes.
// Reached from any Lua thread of the state through the state's extra space.
// Main thread only, except StateHandle's deferred list (see there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaApi.h"

namespace engine::lua::detail {

// What every reference into an environment shares with it. `L` goes null when the environment is
// disposed: that is how a reference knows it is dead without touching the closed state.
struct StateHandle {
  lua_State* L = nullptr;
  std::thread::id mainThread;
  // A reference dropped on another thread (a callback released by a worker) must not touch the state;
  // its registry slot waits here for the main thread's next tick. The lock is a leaf.
  std::mutex deferredMutex;
  std::vector<int> deferredUnrefs;
  bool acceptsDeferred = true;  // under deferredMutex; false once disposed
  // Script routine steps running now on the state's coroutines (main thread only). A routine is resumed
  // from C++, so its main thread shows no Lua frame while its coroutine runs.
  int runningRoutineSteps = 0;
};

// One exported class. Its tables live in the registry; the numbers below are registry references.
struct ClassInfo {
  std::string name;  // as the scripts see it, dotted ("GameCommon.ResLoader.LoaderManager")
  const std::type_info* type = nullptr;
  const ClassInfo* base = nullptr;
  // This class's object pointer as its base's: multiple inheritance can move it.
  void* (*toBase)(void*) = nullptr;
  int depth = 0;
  bool isEngineObject = false;
  // Engine classes: whether an object is one of these (to pick the most derived exported class of an
  // object whose own class is not exported).
  bool (*isInstance)(const engine::Object*) = nullptr;
  // Value userdata of types with a destructor.
  void (*destroyValue)(void*) = nullptr;

  int valueMeta = LUA_NOREF;   // metatable of copies held by value
  int handleMeta = LUA_NOREF;  // metatable of engine objects, shared and borrowed objects
  int classTable = LUA_NOREF;  // the global table the scripts see
  int methods = LUA_NOREF;     // each chained to its base's through __index
  int getters = LUA_NOREF;
  int setters = LUA_NOREF;
  int staticGetters = LUA_NOREF;
  int staticSetters = LUA_NOREF;
  int constructors = LUA_NOREF;  // array of entries behind New and the class table's __call
};

// The head of a userdata that holds a C++ object with a destructor: the binder's finalizer
// metatable calls `destroy`.
struct Finalized {
  void (*destroy)(Finalized* self) noexcept = nullptr;
};

// An exported callable, kept in a userdata that its closure holds as upvalue (Export.h). Accessors
// (properties) are kept as bare entries and called by the class's __index and __newindex.
struct Entry : Finalized {
  int (*invoke)(lua_State* L, Entry* entry) noexcept = nullptr;  // result count, or -1 with the message pushed
  bool (*accepts)(lua_State* L) noexcept = nullptr;              // whether the arguments fit (overloads)
  const char* name = nullptr;                                    // for messages: "GameObject.SetActive"
};

// Small dense numbers for C++ types, so that a class is found by indexing, not hashing.
int NextTypeIndex();
template <class T>
int TypeIndex() {
  static const int index = NextTypeIndex();
  return index;
}

struct EnvCore {
  lua_State* L = nullptr;  // the main thread
  std::shared_ptr<StateHandle> handle;
  int objectCache = LUA_NOREF;    // weak-valued: engine instance id or object address → its userdata
  int finalizerMeta = LUA_NOREF;  // runs Finalized::destroy

  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::vector<ClassInfo*> byIndex;                                 // by TypeIndex
  std::unordered_map<std::type_index, ClassInfo*> byType;          // exported classes by C++ type
  std::unordered_map<std::type_index, const ClassInfo*> resolved;  // engine types → nearest exported class
  std::unordered_map<std::string, int> enumTables;                 // dotted name → registry reference
  std::deque<std::string> names;                                   // entry names; addresses stay put
  // Shared host objects the scripts let go of, released at the next maintenance tick rather than in
  // the middle of whatever Lua was doing when its collector ran.
  std::vector<std::shared_ptr<void>> pendingRelease;

  static EnvCore& Of(lua_State* L) { return **static_cast<EnvCore**>(lua_getextraspace(L)); }
  ClassInfo* Find(int typeIndex) const {
    return static_cast<std::size_t>(typeIndex) < byIndex.size() ? byIndex[typeIndex] : nullptr;
  }
  ClassInfo* Find(const std::type_info& type) const;
  const char* Intern(std::string name);
};

// The userdata the binder makes all start with a Box. A foreign userdata (a file handle, a native
// module's object) is told apart by its size and the magic number.
inline constexpr std::uint32_t kBoxMagic = 0x4c42'4f58;

enum class BoxKind : std::uint32_t {
  Value,     // a copy of the object lives in the userdata
  Pointer,   // the object lives elsewhere: shared (owner set) or borrowed
  Engine,    // an engine object, reached through a Ref
  Released,  // finalized and empty; only a script finalizer that resurrected it can still reach it
};

struct Box {
  std::uint32_t magic;
  BoxKind kind;
  const ClassInfo* cls;
  // Value: the stored copy; Pointer: the object as `cls`'s type; Engine: unused (see `ref`).
  void* object;
};

struct HandleBox : Box {
  std::shared_ptr<void> owner;      // set when the userdata shares ownership
  engine::Ref<engine::Object> ref;  // Engine: reads null once the object is destroyed
};

inline Box* BoxAt(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) < sizeof(Box)) return nullptr;
  auto* box = static_cast<Box*>(lua_touserdata(L, index));
  return box->magic == kBoxMagic ? box : nullptr;
}

// The engine object of an Engine box while it lives, else null.
inline engine::Object* LiveObject(const Box& box) {
  if (box.kind != BoxKind::Engine) return nullptr;
  return static_cast<const HandleBox&>(box).ref.Get();
}

// Puts the stack back where it was, whatever path leaves the scope. Lowering the top never raises.
class StackRestore {
 public:
  explicit StackRestore(lua_State* L) : m_L(L), m_top(lua_gettop(L)) {}
  StackRestore(lua_State* L, int top) : m_L(L), m_top(top) {}
  ~StackRestore() { lua_settop(m_L, m_top); }
  StackRestore(const StackRestore&) = delete;
  StackRestore& operator=(const StackRestore&) = delete;

 private:
  lua_State* m_L;
  int m_top;
};

}  // namespace engine::lua::detail
