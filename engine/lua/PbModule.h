// The "pb" script module: protocol buffers for scripts, driven by descriptors on libprotobuf.
//
//   pb.load(descriptorSetBytes) -> true | nil, error
//       a serialized FileDescriptorSet (protoc --descriptor_set_out --include_imports). A set loads
//       whole or not at all; loading a file again with the same contents is a no-op.
//   pb.encode(typeName, table) -> bytes
//   pb.decode(typeName, bytes) -> table
//
// Tables hold fields by name. Integers of every width are Lua integers (uint64 above 2^63 - 1 wraps
// to a negative integer, as Lua's own unsigned arithmetic does), float and double are Lua numbers,
// string and bytes fields Lua strings, enums their value's name (encode takes a number too), nested
// messages tables, repeated fields arrays, and maps tables keyed by the map's keys.
// decode fills every field that has no presence (proto3 scalars: their default when absent) and every
// repeated field and map (an empty table when absent); a field with presence (a message, a proto2
// field, a proto3 optional, a oneof member) appears only when it was set.
// Errors are raised as "pb.encode: ..." / "pb.decode: ..." naming the type and the field: an unknown
// type or field, a value of the wrong kind or out of range, two members of one oneof, missing
// required fields, bytes that are not the type's encoding, nesting deeper than kPbMaxDepth.
#pragma once

struct lua_State;

namespace engine::lua {

inline constexpr int kPbMaxDepth = 100;

// Pushes the module table, as a luaopen_ function does; the environment registers it as "pb". Each
// call makes a module with its own set of loaded types.
int OpenPb(lua_State* L);

}  // namespace engine::lua
