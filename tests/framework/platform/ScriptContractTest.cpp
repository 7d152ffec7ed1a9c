// The script contract of the bridge to the Android side: the shape in which the scripts use each member
// of AndroidTools and of the Java object handles it answers, checked against the registered binding.
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;

// Each row names a class, one of its members and the kind of use the scripts make of it, so a
// property may not turn into a method or the other way round. The names are compared as the
// scripts spell them, so GetBatteryPerent and GetDeviceFubgerprint must keep these spellings here
// and in the binding. Only Instance is static; SDKManager and EngineActivity are read from the
// instance, and className from a handle. A member the scripts start to use needs a row here, or
// nothing in this test notices when it goes.
constexpr test::ScriptMember kPlatformContract[] = {
    {"AndroidTools", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"AndroidTools", "SDKManager", MemberKind::ReadOnlyProperty},
    {"AndroidTools", "SDKManagerCallBool", MemberKind::Method},
    {"AndroidTools", "MyCardCall", MemberKind::Method},
    {"AndroidTools", "EngineActivity", MemberKind::ReadOnlyProperty},
    {"AndroidTools", "EngineActivityCall", MemberKind::Method},
    {"AndroidTools", "RegisterBatteryReceiver", MemberKind::Method},
    {"AndroidTools", "UnRegisterBatteryReceiver", MemberKind::Method},
    {"AndroidTools", "GetBatteryPerent", MemberKind::Method},
    {"AndroidTools", "GetVersionName", MemberKind::Method},
    {"AndroidTools", "GetInnerSpace", MemberKind::Method},
    {"AndroidTools", "GetExternalSpace", MemberKind::Method},
    {"AndroidTools", "GetSdTotalSize", MemberKind::Method},
    {"AndroidTools", "GetTotalMemory", MemberKind::Method},
    {"AndroidTools", "GetDeviceManufacturer", MemberKind::Method},
    {"AndroidTools", "GetDeviceProduct", MemberKind::Method},
    {"AndroidTools", "GetDeviceBrand", MemberKind::Method},
    {"AndroidTools", "GetDeviceModel", MemberKind::Method},
    {"AndroidTools", "GetDeviceBoard", MemberKind::Method},
    {"AndroidTools", "GetDeviceDevice", MemberKind::Method},
    {"AndroidTools", "GetDeviceFubgerprint", MemberKind::Method},
    {"AndroidTools", "GetDeviceHardware", MemberKind::Method},
    {"AndroidTools", "GetDeviceHost", MemberKind::Method},
    {"AndroidTools", "GetDeviceDisplay", MemberKind::Method},
    {"AndroidTools", "GetDeviceId", MemberKind::Method},
    {"AndroidTools", "GetDeviceUser", MemberKind::Method},
    {"AndroidTools", "GetDeviceSerial", MemberKind::Method},
    {"AndroidTools", "GetDeviceSDK", MemberKind::Method},
    {"AndroidTools", "GetDeviceAndroidVersion", MemberKind::Method},
    {"AndroidTools", "GetDeviceDefaultLanguage", MemberKind::Method},
    {"AndroidTools", "GetCpuName", MemberKind::Method},
    {"AndroidTools", "GetCPUSerial", MemberKind::Method},
    {"AndroidTools", "GetPackageName", MemberKind::Method},
    {"AndroidTools", "GetIMEI", MemberKind::Method},
    {"AndroidTools", "InstallApk", MemberKind::Method},
    {"AndroidTools", "CGPlayingOver", MemberKind::Method},
    {"AndroidTools", "GetTextFromAssets", MemberKind::Method},
    {"AndroidTools", "FileExistsInAssets", MemberKind::Method},
    {"AndroidTools", "GetFilesFromAssets", MemberKind::Method},
    {"AndroidTools", "GetBytesFromAssets", MemberKind::Method},
    {"AndroidTools", "CopyFromAssets", MemberKind::Method},
    {"AndroidTools", "isFeature", MemberKind::Method},
    {"AndroidTools", "isFirstInstall", MemberKind::Method},
    {"JavaObject", "className", MemberKind::ReadOnlyProperty},
    {"JavaObject", "IsNull", MemberKind::Method},
};

// Adds nothing to its base. It exists to give the suite a name of its own, since the fixture class
// names the suite and all tests of one suite must share one class.
class PlatformScriptContractTest : public test::ProcessResetTest {};

// The whole table is checked in one test, so a new row needs no new test.
TEST_F(PlatformScriptContractTest, ThePlatformExportsHaveTheirScriptShapes) {
  test::ExpectScriptContract(kPlatformContract);
}

}  // namespace
