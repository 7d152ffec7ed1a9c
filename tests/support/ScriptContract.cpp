/*
 * Checks a table of script-visible members against what a Lua environment exports.
 * ScriptContractMismatches turns each row that fails into one line of text, and
 * ExpectScriptContract runs it on a new environment and reports each line as a non-fatal failure,
 * so one run shows them all.
 */
#include "support/ScriptContract.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/entry/Exports.h"

namespace test {

std::vector<std::string> ScriptContractMismatches(const engine::lua::LuaEnv& env, std::span<const ScriptMember> rows) {
  std::vector<std::string> mismatches;
  for (const ScriptMember& row : rows) {
    const std::optional<engine::lua::MemberKinds> kinds = engine::lua::FindExportedMember(env, row.owner, row.member);
    // The row passes when its kind is among those exported, even if the member has others too.
    if (kinds && kinds->Has(row.kind)) continue;
    std::string line = std::string(row.owner) + "." + row.member + ": expected " +
                       std::string(engine::lua::MemberKindName(row.kind)) + ", ";
    if (!kinds)
      line += "but no class or enum " + std::string(row.owner) + " is exported";
    else if (kinds->Empty())
      line += "absent";
    else
      line += "exported as " + kinds->Describe();
    mismatches.push_back(std::move(line));
  }
  return mismatches;
}

void ExpectScriptContract(std::span<const ScriptMember> rows) {
  engine::lua::LuaEnv env;
  RegisterAllExports(env);
  for (const std::string& mismatch : ScriptContractMismatches(env, rows)) ADD_FAILURE() << mismatch;
}

}  // namespace test
