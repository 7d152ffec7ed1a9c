// The "rapidjson" script module: JSON text to Lua values and back, on RapidJSON's SAX reader and writer.
//
//   rapidjson.decode(text) -> value
//   rapidjson.encode(value [, { pretty = bool, sort_keys = bool }]) -> text
//   rapidjson.null                       JSON null: a NULL light userdata, so arrays keep their holes
//   rapidjson.array(t), rapidjson.object(t)   mark t as an array or an object, and return it
//
// Arrays and objects: decode gives every JSON array the module's array metatable and objects none.
// encode writes a table that carries the array metatable as an array (elements 1..#t, nil as null),
// one marked as an object as an object, and an unmarked table as an array when its keys are exactly
// 1..n with n >= 1, otherwise as an object. So an empty unmarked table is {}, and whatever decode
// gives back encodes to the same JSON. Object keys are strings, or integers written in decimal;
// sort_keys orders them by the bytes of that text.
//
// Numbers: a JSON integer that fits 64 bits decodes to a Lua integer, every other number to a float.
// encode writes integers as integers and floats in their shortest round-trip form, always with a '.'
// or an exponent so that they decode as floats again; NaN and the infinities are an error.
// Strings are byte strings both ways: \u escapes (surrogate pairs included) decode to UTF-8, NUL
// bytes included, and other bytes pass through untouched.
//
// Errors are raised as "rapidjson.decode: <what> at byte offset N" (offsets count from 0) and
// "rapidjson.encode: <what> at <path>" (a Lua path such as .items[2].name). Nesting deeper than
// kRapidJsonMaxDepth is an error both ways, never a stack overflow: a table that contains itself
// ends there too.
#pragma once

struct lua_State;

namespace engine::lua {

inline constexpr int kRapidJsonMaxDepth = 1000;

// Pushes the module table, as a luaopen_ function does; the environment registers it as "rapidjson".
int OpenRapidJson(lua_State* L);

}  // namespace engine::lua
