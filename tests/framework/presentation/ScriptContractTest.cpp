// The script contract of the presentation's exports: the shape in which the scripts use each member of
// the game units and their pool, checked against the registered binding.
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kReadOnly = MemberKind::ReadOnlyProperty;
constexpr MemberKind kNew = MemberKind::Constructor;

constexpr test::ScriptMember kUnitContract[] = {
    {"GameUnitBase", "m_transform", kReadOnly},
    {"GameUnitBase", "InitResource", kMethod},
    {"GameUnitBase", "Destroy", kMethod},
    {"GameUnitBase", "Free", kMethod},
    {"MonsterModelPos", "InitResource", kMethod},
    {"MonsterModelPos", "m_transform", kReadOnly},
    {"buff", "InitResource", kMethod},
    {"GameUnitBaseInfo", "New", kNew},
    {"GameUnitBasePool_MonsterModelPos", "New", kNew},
    {"GameUnitBasePool_MonsterModelPos", "m_poolObject", kReadOnly},
    {"GameUnitBasePool_MonsterModelPos", "Spawn", kMethod},
    {"GameUnitBasePool_MonsterModelPos", "Free", kMethod},
    {"GameUnitBasePool_MonsterModelPos", "Clear", kMethod},
};

class PresentationScriptContractTest : public test::ProcessResetTest {};

TEST_F(PresentationScriptContractTest, TheGameUnitsHaveTheirScriptShapes) { test::ExpectScriptContract(kUnitContract); }

}  // namespace
