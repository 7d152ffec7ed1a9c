// What a running binding exports, read back from the tables the ClassBuilder and EnumBuilder filled:
// the shape in which a script reaches one member of an exported class or enum. It is how the tests
// hold the exports to the shapes the game's scripts were written against, without a second list
// that could drift from the builders' calls. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/LuaEnv.h"

namespace engine::lua {

// As a script can tell them apart. Fields and properties are one thing here (a data member is
// exported as a property), so what counts is whether the member reads, writes or is called, and
// whether it belongs to the instances or to the class table.
enum class MemberKind : std::uint8_t {
  Method,                  // obj:Foo()
  StaticMethod,            // Cls.Foo()
  ReadOnlyProperty,        // obj.foo
  WritableProperty,        // obj.foo, obj.foo = v
  ReadOnlyStaticProperty,  // Cls.Foo (Cls.Instance)
  WritableStaticProperty,  // Cls.Foo, Cls.Foo = v
  Constant,                // Cls.FOO: a plain value in the class table
  EnumValue,               // Enum.Name
  Constructor,             // Cls(...) and Cls.New(...): asked for as the member "New"
};

// "method", "read-only static property", ...
std::string_view MemberKindName(MemberKind kind);

// The kinds one name has: none when it is absent, several where a class exports the name twice over
// (Quaternion's method Normalize beside its static Normalize).
class MemberKinds {
 public:
  bool Empty() const { return m_bits == 0; }
  bool Has(MemberKind kind) const { return (m_bits & Bit(kind)) != 0; }
  void Add(MemberKind kind) { m_bits = static_cast<std::uint16_t>(m_bits | Bit(kind)); }
  // "static method", "method and static method", "absent".
  std::string Describe() const;

 private:
  static std::uint16_t Bit(MemberKind kind) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind)); }

  std::uint16_t m_bits = 0;
};

// The kinds of `member` in the class or enum that the scripts find at the dotted global `owner`
// ("GameCommon.DebugTools.DebugHelper", "Helpers.FinishedTask"; a class published under two names
// answers under both). A class's members include those it inherits from its exported bases, as
// they do for a script; constructors are the class's own. Nothing when no exported class or enum
// is there. Reads the tables raw: no script code runs and no accessor is called.
std::optional<MemberKinds> FindExportedMember(const LuaEnv& env, std::string_view owner, std::string_view member);

}  // namespace engine::lua
