/*
 * Converts between Lua tables and protobuf messages whose types become known only at run time.
 * Scripts first load serialized descriptor sets into a pool kept in the module's state; encode and
 * decode then look up their message type there by name. Encoding walks the Lua table recursively,
 * sets fields through reflection and serializes the result, while decoding parses the bytes and
 * walks the message the other way to build tables. All three functions run inside a trampoline
 * that turns C++ exceptions into Lua errors, and they share one state, including its string
 * buffers, so text left in a buffer lasts only until the next use.
 */
#include "engine/lua/PbModule.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/common.h>

#include <lua.hpp>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <vector>

// Lua raises by longjmp, which must not cross a C++ object with a destructor. The message being
// encoded or decoded therefore lives in a box that Lua owns (closed when the call ends, however it
// ends), the strings read through reflection go to a buffer in the module's state, and the functions
// that call into Lua hold only raw pointers. Only raw Lua access is used while they run, so no Lua code
// runs in between and a C++ exception from libprotobuf reaches the trampoline through C++ frames only.

namespace engine::lua {
namespace {

namespace gpb = google::protobuf;

// These numbers must match the order in which OpenPb pushes the upvalues: the state first, then
// the metatable of the message boxes.
constexpr int kStateUpvalue = 1;
constexpr int kBoxMetaUpvalue = 2;

// The factory is built on the pool and declared after it, so it is destroyed first, while the pool
// still exists. The strings live here rather than in local variables so that a Lua error can jump
// away while their text is in use.
struct PbState {
  gpb::DescriptorPool pool;
  gpb::DynamicMessageFactory factory{&pool};
  std::vector<gpb::FileDescriptorProto> files;  // everything in the pool, in load order
  std::string scratch;                          // a string field read through reflection
  std::string error;
  char failure[200] = {};  // a C++ exception's message, copied without allocating
};

PbState& StateOf(lua_State* L) { return *static_cast<PbState*>(lua_touserdata(L, lua_upvalueindex(kStateUpvalue))); }

// Reports failure as a result instead of raising, so that OpenPb raises the Lua error from a frame
// with no exception in flight.
bool ConstructState(void* memory) noexcept {
  try {
    new (memory) PbState();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Runs only the destructor, because Lua owns and frees the memory. Registered without upvalues, it
// takes the state from its argument and not through StateOf.
int StateGc(lua_State* L) {
  static_cast<PbState*>(lua_touserdata(L, 1))->~PbState();
  return 0;
}

// Serves as both __close and __gc. Clearing the pointer lets the collector's later call delete
// null, which does nothing.
int BoxClose(lua_State* L) {
  auto** box = static_cast<gpb::Message**>(lua_touserdata(L, 1));
  delete *box;
  *box = nullptr;
  return 0;
}

// A new message of `type`, owned by a box pushed on the stack and deleted when the calling function ends.
gpb::Message* NewBoxedMessage(lua_State* L, PbState& state, const gpb::Descriptor* type) {
  auto** box = static_cast<gpb::Message**>(lua_newuserdatauv(L, sizeof(gpb::Message*), 0));
  *box = nullptr;
  // The box already holds null here, so if anything below raises or throws before the message
  // exists, closing it has nothing to delete. The metatable has to come first, since lua_toclose
  // accepts only a value with a __close metamethod.
  lua_pushvalue(L, lua_upvalueindex(kBoxMetaUpvalue));
  lua_setmetatable(L, -2);
  lua_toclose(L, -1);
  *box = state.factory.GetPrototype(type)->New();
  return *box;
}

// Runs a module function. A C++ exception becomes a Lua error, raised once the exception is gone.
template <int (*Body)(lua_State*, PbState&)>
int Trampoline(lua_State* L) {
  // The text is copied into the state and the error raised after the catch blocks, as a jump out
  // of a handler would skip the exception's cleanup. Messages longer than 199 characters are cut
  // off.
  PbState& state = StateOf(L);
  try {
    return Body(L, state);
  } catch (const std::bad_alloc&) {
    std::snprintf(state.failure, sizeof(state.failure), "not enough memory");
  } catch (const std::exception& e) {
    std::snprintf(state.failure, sizeof(state.failure), "%s", e.what());
  }
  return luaL_error(L, "pb: %s", state.failure);
}

// Accepts the leading dot of a fully qualified name: ".game.Item" is looked up as "game.Item". The
// temporary string is gone by the time CheckType raises its error.
const gpb::Descriptor* FindType(const PbState& state, const char* name, std::size_t length) {
  if (length > 0 && name[0] == '.') {
    ++name;
    --length;
  }
  return state.pool.FindMessageTypeByName(std::string(name, length));
}

const gpb::Descriptor* CheckType(lua_State* L, int index, const PbState& state, const char* function) {
  std::size_t length = 0;
  const char* name = luaL_checklstring(L, index, &length);
  const gpb::Descriptor* type = FindType(state, name, length);
  if (!type) luaL_error(L, "%s: unknown message type '%s'", function, name);
  return type;
}

// ---- load ------------------------------------------------------------------------------------------

class ErrorText : public gpb::DescriptorPool::ErrorCollector {
 public:
  // May be called several times for one file. The first error opens the text with the file name
  // and later ones are joined with "; ". The element is left out when it is the file itself, which
  // would only repeat that name.
  void AddError(const std::string& filename, const std::string& element, const gpb::Message*, ErrorLocation,
                const std::string& message) override {
    m_text += m_text.empty() ? "cannot load '" + filename + "': " : "; ";
    if (!element.empty() && element != filename) m_text += element + ": ";
    m_text += message;
  }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

// Every file of the set is built first in a trial pool beside what is loaded already, so that a set
// that fails anywhere leaves the module's pool as it was.
bool LoadDescriptorSet(PbState& state, const char* bytes, std::size_t length) {
  gpb::FileDescriptorSet set;
  if (length > INT_MAX || !set.ParseFromArray(bytes, static_cast<int>(length))) {
    state.error = "the bytes are not a serialized FileDescriptorSet";
    return false;
  }
  gpb::DescriptorPool trial;
  // Replays the loaded files in load order, so that each finds its imports already built.
  for (const auto& file : state.files) trial.BuildFile(file);
  // These pointers lead into set, which stays unchanged until the function returns.
  std::vector<const gpb::FileDescriptorProto*> fresh;
  auto loaded = [&](const std::string& name) -> const gpb::FileDescriptorProto* {
    for (const auto& file : state.files)
      if (file.name() == name) return &file;
    for (const auto* file : fresh)
      if (file->name() == name) return file;
    return nullptr;
  };
  ErrorText errors;
  // A file can import only what is loaded already or stands earlier in the set. If b imports a,
  // the order a, b loads, while b, a fails at b.
  for (const auto& file : set.file()) {
    if (const gpb::FileDescriptorProto* known = loaded(file.name())) {
      // Loading the same file again is no error as long as both copies serialize to the same
      // bytes; this also covers a file listed twice in one set.
      if (known->SerializeAsString() == file.SerializeAsString()) continue;
      state.error = "'" + file.name() + "' is loaded already, with other contents";
      return false;
    }
    if (!trial.BuildFileCollectingErrors(file, &errors)) {
      state.error = errors.Text();
      return false;
    }
    fresh.push_back(&file);
  }
  // Reached only when the whole set was built in the trial pool. Each file is recorded after its
  // build succeeds, which keeps state.files equal to the pool's contents for the next trial.
  for (const auto* file : fresh) {
    if (!state.pool.BuildFileCollectingErrors(*file, &errors)) {
      state.error = errors.Text();
      return false;
    }
    state.files.push_back(*file);
  }
  return true;
}

int Load(lua_State* L, PbState& state) {
  std::size_t length = 0;
  const char* bytes = luaL_checklstring(L, 1, &length);
  // The work is in a function of its own so that its pools, vectors and strings are destroyed
  // before the pushes below, which can raise a memory error. Bad bytes give nil and a message,
  // whereas an argument of the wrong type raises.
  if (!LoadDescriptorSet(state, bytes, length)) {
    lua_pushnil(L);
    lua_pushfstring(L, "pb.load: %s", state.error.c_str());
    return 2;
  }
  lua_pushboolean(L, 1);
  return 1;
}

// ---- encode ----------------------------------------------------------------------------------------

// Where a value goes, for the error messages: its field, and its position when the field is repeated.
struct Slot {
  const gpb::FieldDescriptor* field;
  lua_Integer element;  // 1-based; 0 for a singular field
};

// Numbers and booleans are shown by value, other types by type name, so a long string does not end
// up in the message. The converted text stays on the stack, which keeps the pointer valid until
// the error is raised.
const char* Got(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type == LUA_TNUMBER || type == LUA_TBOOLEAN) return luaL_tolstring(L, index, nullptr);
  return luaL_typename(L, index);
}

[[noreturn]] void BadValue(lua_State* L, const Slot& slot, int index, const char* expected) {
  const char* got = Got(L, index);
  if (slot.element > 0)
    luaL_error(L, "pb.encode: element %I of field '%s' expects %s, got %s", slot.element,
               slot.field->full_name().c_str(), expected, got);
  luaL_error(L, "pb.encode: field '%s' expects %s, got %s", slot.field->full_name().c_str(), expected, got);
  std::terminate();  // luaL_error does not return
}

// Strings are refused even when they look like numbers, but a float with an integral value passes:
// 3.0 gives 3, while 3.5 and "3" are errors. For a uint32 field, -1 is an integer but fails the
// range test against 0.
lua_Integer CheckInteger(lua_State* L, int index, const Slot& slot, lua_Integer low, lua_Integer high) {
  int isInteger = 0;
  const lua_Integer value = lua_type(L, index) == LUA_TNUMBER ? lua_tointegerx(L, index, &isInteger) : 0;
  if (!isInteger) BadValue(L, slot, index, "an integer");
  if (value < low || value > high)
    luaL_error(L, "pb.encode: field '%s' holds %I, out of range for %s", slot.field->full_name().c_str(), value,
               slot.field->type_name());
  return value;
}

constexpr lua_Integer kInt64Min = std::numeric_limits<lua_Integer>::min();
constexpr lua_Integer kInt64Max = std::numeric_limits<lua_Integer>::max();

void FillMessage(lua_State* L, int table, gpb::Message* message, PbState& state, int depth);

int EnumNumber(lua_State* L, int index, const Slot& slot) {
  const gpb::EnumDescriptor* type = slot.field->enum_type();
  // A string is always taken as a name, so "2" is looked up as a value called "2" and not as the
  // number.
  if (lua_type(L, index) == LUA_TSTRING) {
    const char* name = lua_tostring(L, index);
    const gpb::EnumValueDescriptor* value = type->FindValueByName(name);
    if (!value)
      luaL_error(L, "pb.encode: field '%s' has no value '%s' in enum '%s'", slot.field->full_name().c_str(), name,
                 type->full_name().c_str());
    return value->number();
  }
  if (lua_type(L, index) != LUA_TNUMBER) BadValue(L, slot, index, "an enum name or number");
  const auto number = static_cast<int>(CheckInteger(L, index, slot, INT32_MIN, INT32_MAX));
  // A proto3 enum is open and keeps numbers it does not name; a proto2 enum is closed.
  if (!type->FindValueByNumber(number) && type->file()->syntax() != gpb::FileDescriptor::SYNTAX_PROTO3)
    luaL_error(L, "pb.encode: field '%s' holds %d, which enum '%s' does not name", slot.field->full_name().c_str(),
               number, type->full_name().c_str());
  return number;
}

// Sets a singular field, or appends to a repeated one, from the Lua value at `index`.
void StoreValue(lua_State* L, int index, gpb::Message* message, const Slot& slot, PbState& state, int depth) {
  // The index must be absolute, because nested messages push more values while it is in use. Map
  // keys and values arrive here as singular fields of their entry message.
  const gpb::FieldDescriptor* field = slot.field;
  const gpb::Reflection* r = message->GetReflection();
  const bool add = field->is_repeated();
  switch (field->cpp_type()) {
    case gpb::FieldDescriptor::CPPTYPE_INT32: {
      const auto value = static_cast<std::int32_t>(CheckInteger(L, index, slot, INT32_MIN, INT32_MAX));
      add ? r->AddInt32(message, field, value) : r->SetInt32(message, field, value);
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_UINT32: {
      const auto value = static_cast<std::uint32_t>(CheckInteger(L, index, slot, 0, UINT32_MAX));
      add ? r->AddUInt32(message, field, value) : r->SetUInt32(message, field, value);
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_INT64: {
      const auto value = static_cast<std::int64_t>(CheckInteger(L, index, slot, kInt64Min, kInt64Max));
      add ? r->AddInt64(message, field, value) : r->SetInt64(message, field, value);
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_UINT64: {
      // Lua integers are signed, so the upper half of the range is passed as negative numbers: -1
      // is stored as 18446744073709551615, and decode gives -1 back. The bounds therefore let
      // every integer through.
      const auto value = static_cast<std::uint64_t>(CheckInteger(L, index, slot, kInt64Min, kInt64Max));
      add ? r->AddUInt64(message, field, value) : r->SetUInt64(message, field, value);
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_DOUBLE:
    case gpb::FieldDescriptor::CPPTYPE_FLOAT: {
      if (lua_type(L, index) != LUA_TNUMBER) BadValue(L, slot, index, "a number");
      const double value = lua_tonumber(L, index);
      if (field->cpp_type() == gpb::FieldDescriptor::CPPTYPE_DOUBLE) {
        add ? r->AddDouble(message, field, value) : r->SetDouble(message, field, value);
      } else {
        // Narrowing rounds to the nearest float, so 0.1 comes back from decode as about
        // 0.10000000149.
        add ? r->AddFloat(message, field, static_cast<float>(value))
            : r->SetFloat(message, field, static_cast<float>(value));
      }
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_BOOL: {
      if (lua_type(L, index) != LUA_TBOOLEAN) BadValue(L, slot, index, "a boolean");
      const bool value = lua_toboolean(L, index);
      add ? r->AddBool(message, field, value) : r->SetBool(message, field, value);
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_ENUM: {
      const int number = EnumNumber(L, index, slot);
      add ? r->AddEnumValue(message, field, number) : r->SetEnumValue(message, field, number);
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_STRING: {
      if (lua_type(L, index) != LUA_TSTRING) BadValue(L, slot, index, "a string");
      std::size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      // Has to come before the UTF-8 check, which takes the length as an int.
      if (length > INT_MAX) luaL_error(L, "pb.encode: field '%s' holds a string too long", field->full_name().c_str());
      // proto3 text must be UTF-8: libprotobuf would write it anyway and then refuse to read it back.
      if (field->type() == gpb::FieldDescriptor::TYPE_STRING &&
          field->file()->syntax() == gpb::FileDescriptor::SYNTAX_PROTO3 &&
          !gpb::internal::IsStructurallyValidUTF8(text, static_cast<int>(length)))
        luaL_error(L, "pb.encode: field '%s' holds text that is not UTF-8 (a bytes field takes any bytes)",
                   field->full_name().c_str());
      // Built from pointer and length, so zero bytes inside the text are kept.
      add ? r->AddString(message, field, std::string(text, length))
          : r->SetString(message, field, std::string(text, length));
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_MESSAGE: {
      if (lua_type(L, index) != LUA_TTABLE) BadValue(L, slot, index, "a table");
      // This call alone marks a singular field as present, so an empty table encodes as a present
      // but empty message.
      gpb::Message* nested =
          add ? r->AddMessage(message, field, &state.factory) : r->MutableMessage(message, field, &state.factory);
      FillMessage(L, index, nested, state, depth + 1);
      break;
    }
  }
}

void StoreList(lua_State* L, int index, gpb::Message* message, const gpb::FieldDescriptor* field, PbState& state,
               int depth) {
  if (lua_type(L, index) != LUA_TTABLE) BadValue(L, Slot{field, 0}, index, "an array");
  // The raw length decides what is read, and other keys are not looked at. A hole within that
  // length reads as nil and fails in StoreValue with its position. An empty table adds nothing.
  const auto length = static_cast<lua_Integer>(lua_rawlen(L, index));
  for (lua_Integer i = 1; i <= length; ++i) {
    lua_rawgeti(L, index, i);
    StoreValue(L, lua_gettop(L), message, Slot{field, i}, state, depth);
    lua_pop(L, 1);
  }
}

void StoreMap(lua_State* L, int index, gpb::Message* message, const gpb::FieldDescriptor* field, PbState& state,
              int depth) {
  if (lua_type(L, index) != LUA_TTABLE) BadValue(L, Slot{field, 0}, index, "a table");
  const gpb::FieldDescriptor* keyField = field->message_type()->map_key();
  const gpb::FieldDescriptor* valueField = field->message_type()->map_value();
  lua_pushnil(L);
  // Protobuf treats a map as a repeated field of key and value entries, so each pair becomes one
  // added entry. Popping only the value leaves the key on top for the next lua_next.
  while (lua_next(L, index)) {
    gpb::Message* entry = message->GetReflection()->AddMessage(message, field, &state.factory);
    // The key is read where it stands and never converted, which would derail lua_next.
    StoreValue(L, lua_gettop(L) - 1, entry, Slot{keyField, 0}, state, depth);
    StoreValue(L, lua_gettop(L), entry, Slot{valueField, 0}, state, depth);
    lua_pop(L, 1);
  }
}

const gpb::FieldDescriptor* FindField(const gpb::Descriptor* type, const char* name, std::size_t length) {
  return type->FindFieldByName(std::string(name, length));
}

void FillMessage(lua_State* L, int table, gpb::Message* message, PbState& state, int depth) {
  const gpb::Descriptor* type = message->GetDescriptor();
  // The limit also ends the recursion for a table that contains itself, which would otherwise go
  // on without end.
  if (depth > kPbMaxDepth)
    luaL_error(L, "pb.encode: '%s' nested deeper than %d messages (does a table contain itself?)",
               type->full_name().c_str(), kPbMaxDepth);
  // A level keeps at most four values on the stack: its own key and value, and the key and value
  // of a map field. Nested messages reserve their own slots.
  luaL_checkstack(L, 6, "pb.encode: nesting too deep for the Lua stack");
  const gpb::Reflection* r = message->GetReflection();
  lua_pushnil(L);
  while (lua_next(L, table)) {
    if (lua_type(L, -2) != LUA_TSTRING)
      luaL_error(L, "pb.encode: message '%s' has a %s key, where field names are strings", type->full_name().c_str(),
                 luaL_typename(L, -2));
    std::size_t length = 0;
    const char* name = lua_tolstring(L, -2, &length);
    const gpb::FieldDescriptor* field = FindField(type, name, length);
    if (!field) luaL_error(L, "pb.encode: unknown field '%s' in message '%s'", name, type->full_name().c_str());
    // Setting one member of a oneof clears the others, and lua_next has no fixed order, so without
    // this test the surviving field would depend on the table's layout. The synthetic oneof behind
    // a proto3 optional field is not counted.
    if (const gpb::OneofDescriptor* oneof = field->real_containing_oneof()) {
      const gpb::FieldDescriptor* set = r->GetOneofFieldDescriptor(*message, oneof);
      if (set && set != field)
        luaL_error(L, "pb.encode: fields '%s' and '%s' of oneof '%s' are both set", set->name().c_str(),
                   field->name().c_str(), oneof->full_name().c_str());
    }
    const int value = lua_gettop(L);
    if (field->is_map()) {
      StoreMap(L, value, message, field, state, depth);
    } else if (field->is_repeated()) {
      StoreList(L, value, message, field, state, depth);
    } else {
      StoreValue(L, value, message, Slot{field, 0}, state, depth);
    }
    lua_pop(L, 1);
  }
}

int Encode(lua_State* L, PbState& state) {
  const gpb::Descriptor* type = CheckType(L, 1, state, "pb.encode");
  luaL_checktype(L, 2, LUA_TTABLE);
  // Drops extra arguments before the box is pushed, so that the table stays at index 2 and the box
  // sits above it.
  lua_settop(L, 2);
  gpb::Message* message = NewBoxedMessage(L, state, type);
  FillMessage(L, 2, message, state, 1);
  // Required fields exist in proto2 only. The list of missing ones is kept in the state, so no
  // local string is alive when the error is raised.
  if (!message->IsInitialized()) {
    state.error = message->InitializationErrorString();
    return luaL_error(L, "pb.encode: '%s' misses required fields: %s", type->full_name().c_str(), state.error.c_str());
  }
  if (message->ByteSizeLong() > INT_MAX)
    return luaL_error(L, "pb.encode: '%s' encodes to more than 2 GB", type->full_name().c_str());
  state.scratch.clear();
  // The partial form skips a second test for required fields. The bytes go through the state's
  // buffer because lua_pushlstring can raise, and a local string would then not be destroyed.
  message->SerializePartialToString(&state.scratch);
  lua_pushlstring(L, state.scratch.data(), state.scratch.size());
  return 1;
}

// ---- decode ----------------------------------------------------------------------------------------

void PushMessage(lua_State* L, const gpb::Message& message, PbState& state, int depth);

// Pushes a singular field's value, or element `element` of a repeated one.
void PushValue(lua_State* L, const gpb::Message& message, const gpb::FieldDescriptor* field, int element,
               PbState& state, int depth) {
  const gpb::Reflection* r = message.GetReflection();
  // A negative element stands for a singular field; repeated elements count from 0 here, unlike
  // the Lua positions.
  const bool one = element < 0;
  switch (field->cpp_type()) {
    case gpb::FieldDescriptor::CPPTYPE_INT32:
      lua_pushinteger(L, one ? r->GetInt32(message, field) : r->GetRepeatedInt32(message, field, element));
      break;
    case gpb::FieldDescriptor::CPPTYPE_UINT32:
      // A lua_Integer is wide enough for the whole unsigned range, so 4294967295 stays positive.
      lua_pushinteger(L, one ? r->GetUInt32(message, field) : r->GetRepeatedUInt32(message, field, element));
      break;
    case gpb::FieldDescriptor::CPPTYPE_INT64:
      lua_pushinteger(L, one ? r->GetInt64(message, field) : r->GetRepeatedInt64(message, field, element));
      break;
    case gpb::FieldDescriptor::CPPTYPE_UINT64:
      lua_pushinteger(L, static_cast<lua_Integer>(one ? r->GetUInt64(message, field)
                                                      : r->GetRepeatedUInt64(message, field, element)));
      break;
    case gpb::FieldDescriptor::CPPTYPE_DOUBLE:
      lua_pushnumber(L, one ? r->GetDouble(message, field) : r->GetRepeatedDouble(message, field, element));
      break;
    case gpb::FieldDescriptor::CPPTYPE_FLOAT:
      lua_pushnumber(L, one ? r->GetFloat(message, field) : r->GetRepeatedFloat(message, field, element));
      break;
    case gpb::FieldDescriptor::CPPTYPE_BOOL:
      lua_pushboolean(L, one ? r->GetBool(message, field) : r->GetRepeatedBool(message, field, element));
      break;
    case gpb::FieldDescriptor::CPPTYPE_ENUM: {
      const int number = one ? r->GetEnumValue(message, field) : r->GetRepeatedEnumValue(message, field, element);
      // A number without a name, which an open enum can hold, is passed on as a number. EnumNumber
      // takes either form, so the decoded value can be encoded again.
      if (const gpb::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number)) {
        lua_pushlstring(L, value->name().data(), value->name().size());
      } else {
        lua_pushinteger(L, number);
      }
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_STRING: {
      // Reflection returns either the field's own string or scratch filled with a copy. The text
      // has to be pushed before the next string read, which may overwrite scratch.
      const std::string& text = one ? r->GetStringReference(message, field, &state.scratch)
                                    : r->GetRepeatedStringReference(message, field, element, &state.scratch);
      lua_pushlstring(L, text.data(), text.size());
      break;
    }
    case gpb::FieldDescriptor::CPPTYPE_MESSAGE:
      PushMessage(L, one ? r->GetMessage(message, field) : r->GetRepeatedMessage(message, field, element), state,
                  depth + 1);
      break;
  }
}

void PushMessage(lua_State* L, const gpb::Message& message, PbState& state, int depth) {
  // A level holds at most five values: its table, the field name, a map's table, and that map's
  // key and value.
  luaL_checkstack(L, 6, "pb.decode: nesting too deep for the Lua stack");
  const gpb::Descriptor* type = message.GetDescriptor();
  const gpb::Reflection* r = message.GetReflection();
  lua_createtable(L, 0, type->field_count());
  for (int i = 0; i < type->field_count(); ++i) {
    const gpb::FieldDescriptor* field = type->field(i);
    // Unset fields that track presence, such as submessages, are left out and read as nil in Lua.
    // A plain proto3 scalar has no presence, so an unset int32 appears as 0. Empty lists and maps
    // appear as empty tables.
    if (!field->is_repeated() && field->has_presence() && !r->HasField(message, field)) continue;
    lua_pushlstring(L, field->name().data(), field->name().size());
    if (!field->is_repeated()) {
      PushValue(L, message, field, -1, state, depth);
    } else if (field->is_map()) {
      const int size = r->FieldSize(message, field);
      const gpb::FieldDescriptor* keyField = field->message_type()->map_key();
      const gpb::FieldDescriptor* valueField = field->message_type()->map_value();
      lua_createtable(L, 0, size);
      for (int e = 0; e < size; ++e) {
        const gpb::Message& entry = r->GetRepeatedMessage(message, field, e);
        PushValue(L, entry, keyField, -1, state, depth);
        PushValue(L, entry, valueField, -1, state, depth);
        lua_rawset(L, -3);
      }
    } else {
      const int size = r->FieldSize(message, field);
      lua_createtable(L, size, 0);
      for (int e = 0; e < size; ++e) {
        PushValue(L, message, field, e, state, depth);
        // Protobuf counts elements from 0 and Lua from 1, so element 0 goes to position 1.
        lua_rawseti(L, -2, e + 1);
      }
    }
    lua_rawset(L, -3);
  }
}

int Decode(lua_State* L, PbState& state) {
  const gpb::Descriptor* type = CheckType(L, 1, state, "pb.decode");
  std::size_t length = 0;
  const char* bytes = luaL_checklstring(L, 2, &length);
  // The input string stays at index 2 during the parse, which keeps the bytes pointer valid.
  lua_settop(L, 2);
  gpb::Message* message = NewBoxedMessage(L, state, type);
  // The length is tested before it is narrowed to int. Parsing in the partial form separates
  // malformed bytes from a message that merely lacks required fields, which gets its own error
  // below.
  if (length > INT_MAX || !message->ParsePartialFromArray(bytes, static_cast<int>(length)))
    return luaL_error(L, "pb.decode: the bytes are not a valid '%s' message (length %I)", type->full_name().c_str(),
                      static_cast<lua_Integer>(length));
  if (!message->IsInitialized()) {
    state.error = message->InitializationErrorString();
    return luaL_error(L, "pb.decode: '%s' misses required fields: %s", type->full_name().c_str(), state.error.c_str());
  }
  PushMessage(L, *message, state, 1);
  return 1;
}

}  // namespace

int OpenPb(lua_State* L) {
  static const luaL_Reg kFunctions[] = {
      {"load", Trampoline<Load>}, {"encode", Trampoline<Encode>}, {"decode", Trampoline<Decode>}, {nullptr, nullptr}};
  lua_createtable(L, 0, 3);
  // The state is constructed before it gets its metatable, so StateGc cannot run on memory that
  // holds no PbState.
  if (!ConstructState(lua_newuserdatauv(L, sizeof(PbState), 0))) return luaL_error(L, "pb: not enough memory");
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, StateGc);
  lua_setfield(L, -2, "__gc");
  lua_pushliteral(L, "pb.state");
  lua_setfield(L, -2, "__name");
  lua_setmetatable(L, -2);
  lua_createtable(L, 0, 3);
  lua_pushcfunction(L, BoxClose);
  lua_setfield(L, -2, "__close");
  // The collector's hook covers boxes that are never closed, for example in a coroutine that
  // stopped with an error and was dropped.
  lua_pushcfunction(L, BoxClose);
  lua_setfield(L, -2, "__gc");
  lua_pushliteral(L, "pb.message");
  lua_setfield(L, -2, "__name");
  // Takes the state and the box metatable off the stack and gives both to each function as
  // upvalues. The state therefore lives as long as any of the functions does, even if the module
  // table is gone.
  luaL_setfuncs(L, kFunctions, 2);
  return 1;
}

}  // namespace engine::lua
