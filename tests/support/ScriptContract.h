// The script contract: the shapes in which the game's scripts reach the exported members, kept as a
// table per subsystem (tests/framework/<subsystem>/ScriptContractTest.cpp) and checked against the
// binding itself, so that an export that drops a member or changes its shape (a static property
// turned into a static method) fails a test that names it.
//
//   constexpr test::ScriptMember kRows[] = {
//       {"ActionList", "Instance", MemberKind::ReadOnlyStaticProperty},  // ActionList.Instance
//       {"ActionList", "Add", MemberKind::Method},                     // ActionList.Instance:Add(f)
//       {"Helpers", "GetMD5", MemberKind::StaticMethod},               // Helpers.GetMD5(text)
//   };
//   test::ExpectScriptContract(kRows);
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/lua/LuaEnv.h"
#include "engine/lua/Members.h"

namespace test {

using engine::lua::MemberKind;

// One row: the class or enum by its script name (dotted), the member, the kind the scripts use it as.
// A constructor is the member "New".
struct ScriptMember {
  const char* owner;
  const char* member;
  MemberKind kind;
};

// Short names for the kinds, for the rows of the contract tables (`using namespace test::kinds;`).
namespace kinds {
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kStatic = MemberKind::StaticMethod;
constexpr MemberKind kRead = MemberKind::ReadOnlyProperty;
constexpr MemberKind kWrite = MemberKind::WritableProperty;
constexpr MemberKind kStaticRead = MemberKind::ReadOnlyStaticProperty;
constexpr MemberKind kStaticWrite = MemberKind::WritableStaticProperty;
constexpr MemberKind kEnum = MemberKind::EnumValue;
constexpr MemberKind kNew = MemberKind::Constructor;
}  // namespace kinds

// A line for each row that `env` does not export as the row says:
//   "Owner.member: expected <kind>, exported as <kinds>"
//   "Owner.member: expected <kind>, absent"
//   "Owner.member: expected <kind>, but no class or enum Owner is exported"
std::vector<std::string> ScriptContractMismatches(const engine::lua::LuaEnv& env, std::span<const ScriptMember> rows);

// Checks the rows against a fresh environment with every export registered (RegisterAllExports): each
// mismatch is one test failure.
void ExpectScriptContract(std::span<const ScriptMember> rows);

}  // namespace test
