// The script contract of the core's exports (and of the Helpers face the scripts reach them with): the
// shape in which the scripts use each member, checked against the registered binding.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;

constexpr test::ScriptMember kCoreContract[] = {
    {"ActionList", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"ActionList", "Add", MemberKind::Method},
    {"ActionList", "Update", MemberKind::Method},
    {"ApplicationSettings", "DebugMode", MemberKind::WritableStaticProperty},
    {"ApplicationSettings", "gameFps", MemberKind::WritableStaticProperty},
    {"GameCommon.DebugTools.DebugHelper", "Log", MemberKind::StaticMethod},
    {"GameCommon.DebugTools.DebugHelper", "LogError", MemberKind::StaticMethod},
    {"GameCommon.DebugTools.DebugHelper", "m_debug", MemberKind::WritableStaticProperty},
    {"GameCommon.DebugTools.DebugTypeEnum", "NetWorkLog", MemberKind::EnumValue},
    {"TimeTaskManager", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"TimeTaskManager", "AddTask", MemberKind::Method},
    {"TimeTaskManager", "RemoveTask", MemberKind::Method},
    {"TimeTask", "Name", MemberKind::WritableProperty},
    {"TimeCounter", "New", MemberKind::Constructor},
    {"TimeCounter", "GetEndTime", MemberKind::Method},
    {"Delay", "delayTime", MemberKind::WritableProperty},
    {"LayerDefault", "UILayer", MemberKind::Constant},
    {"CoroutineHelper", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"CoroutineHelper", "StartCoroutine", MemberKind::Method},
    {"Helpers", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"Helpers", "defaultTime", MemberKind::ReadOnlyStaticProperty},
    {"Helpers", "GetMD5", MemberKind::StaticMethod},
    {"Helpers", "mIsCantClick", MemberKind::ReadOnlyProperty},
    {"Helpers.FinishedTask", "Result", MemberKind::ReadOnlyProperty},
    {"Helpers.FinishedTask", "isDone", MemberKind::ReadOnlyProperty},
};

class ScriptContractTest : public test::ProcessResetTest {};

TEST_F(ScriptContractTest, TheCoreExportsHaveTheirScriptShapes) { test::ExpectScriptContract(kCoreContract); }

TEST_F(ScriptContractTest, EachRowThatDoesNotHoldIsOneFailureNamingItsMember) {
  constexpr test::ScriptMember kWrong[] = {
      {"ActionList", "Instance", MemberKind::StaticMethod},
      {"ActionList", "Add", MemberKind::Method},
      {"GameCommon.DebugTools.DebugHelper", "Shout", MemberKind::StaticMethod},
  };
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    test::ExpectScriptContract(kWrong);
  }
  ASSERT_EQ(failures.size(), 2);
  EXPECT_THAT(failures.GetTestPartResult(0).message(),
              testing::EndsWith("ActionList.Instance: expected static method, exported as read-only static property"));
  EXPECT_THAT(failures.GetTestPartResult(1).message(),
              testing::EndsWith("GameCommon.DebugTools.DebugHelper.Shout: expected static method, absent"));
  EXPECT_TRUE(failures.GetTestPartResult(1).nonfatally_failed()) << "the rows after a failing one are checked too";
}

}  // namespace
