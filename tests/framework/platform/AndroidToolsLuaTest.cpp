// AndroidTools as the scripts call it: through the binding, answered by the desktop Java side (device
// facts from the run's settings, packaged files from StreamingAssets/) or by recording fakes where the
// Java values a script hands over must be seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/java/DesktopJava.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "support/ExportsFixture.h"
#include "support/JavaFakes.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace {

using engine::JavaValue;

class AndroidToolsLuaTest : public test::ExportsFixture<> {
 protected:
  nlohmann::json PlayerSettings() const override {
    return {{"device", {{"model", "Vostrel Test Phone"}, {"sdk", 31}, {"features", 6}}}};
  }

  void SetUp() override {
    ExportsFixture::SetUp();
    engine::JavaBridge::Reset();
    engine::InstallDesktopJava();
  }
  void TearDown() override {
    engine::JavaBridge::Reset();
    ExportsFixture::TearDown();
  }
};

TEST_F(AndroidToolsLuaTest, ScriptsReadDeviceFactsAndPackagedFilesFromTheJavaSide) {
  dataFolder().Write("StreamingAssets/Android/PackageInfo.txt", R"({"appVer": 7})");
  dataFolder().Write("StreamingAssets/Android/table.bin", std::string("a\0b", 3));
  struct Case {
    const char* chunk;
    const char* expected;
  };
  const Case cases[] = {
      {"return AndroidTools.Instance:GetDeviceModel()", "Vostrel Test Phone"},
      {"local sdk = AndroidTools.Instance:GetDeviceSDK() return math.type(sdk) .. ' ' .. sdk", "integer 31"},
      // A long stays an exact Lua integer beyond 32 bits.
      {"local space = AndroidTools.Instance:GetInnerSpace() return math.type(space) .. ' ' .. space",
       "integer 34359738368"},
      {"return tostring(AndroidTools.Instance:isFeature(6)) .. tostring(AndroidTools.Instance:isFeature(8))",
       "truefalse"},
      {"return AndroidTools.Instance:GetTextFromAssets('Android/PackageInfo.txt')", R"({"appVer": 7})"},
      {"return tostring(AndroidTools.Instance:GetBytesFromAssets('Android/table.bin') == 'a\\0b')", "true"},
      {"return table.concat(AndroidTools.Instance:GetFilesFromAssets('Android'), ',')", "PackageInfo.txt,table.bin"},
      {"return tostring(AndroidTools.Instance:FileExistsInAssets('Android/missing.txt'))", "false"},
      {"return tostring(AndroidTools.Instance:SDKManagerCallBool('IsLogined'))", "false"},
      {"return AndroidTools.Instance.SDKManager.className", "com.morvanta.ferlun.sdk.SDKManager"},
      {"local tools = AndroidTools.Instance return tostring(tools.EngineActivity == tools.EngineActivity)", "true"},
      {"return tostring(AndroidTools.Instance == AndroidTools.Instance)", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;
}

TEST_F(AndroidToolsLuaTest, AJavaExceptionReachesTheScriptAsAnErrorNamingIt) {
  const std::string result = Run("return AndroidTools.Instance:GetTextFromAssets('../settings.json')");
  EXPECT_EQ(result.rfind("error: ", 0), 0u) << result;
  EXPECT_NE(result.find("java.lang.IllegalArgumentException"), std::string::npos) << result;
  EXPECT_EQ(Run("return tostring(pcall(function() return AndroidTools.Instance:GetDeviceModel() end))"), "true")
      << "the instance outlives a failed call";
}

TEST_F(AndroidToolsLuaTest, EngineActivityCallHandsEachLuaValueOverAsTheJavaValueThatKeepsIt) {
  test::JavaFakes java;
  EXPECT_EQ(Run("local tools = AndroidTools.Instance\n"
                "tools:EngineActivityCall('showToast', {7, -2147483648, 5000000000, 0.5, 'hi', true, nil, "
                "tools.SDKManager})\n"
                "tools:EngineActivityCall('finish')"),
            "<none>");
  const auto toasts = java.journal().CallsTo("showToast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].self, java.activityObject());
  const std::vector<JavaValue> expected = {
      std::int32_t{7},    std::int32_t{-2147483647 - 1}, std::int64_t{5000000000}, 0.5, "hi", true,
      engine::JavaNull{}, java.sdkManagerObject()};
  EXPECT_EQ(toasts[0].args, expected);
  const auto finishes = java.journal().CallsTo("finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_TRUE(finishes[0].args.empty());

  const std::string wrong = Run("AndroidTools.Instance:EngineActivityCall('showToast', {1, {}})");
  EXPECT_NE(wrong.find("Java argument 2 is table"), std::string::npos) << wrong;
  EXPECT_EQ(java.journal().CallsTo("showToast").size(), 1u) << "a call with an argument Java cannot take is not made";
}

}  // namespace
