/*
 * Pins down the defaults of the static application settings and the behaviour of SetDebugMode,
 * which stores false and reports false to LoaderTypeSwitch whatever it is given. The settings are
 * shared by the whole process, so a guard object removes the installed switch for a test and puts
 * it back afterwards.
 */
#include "framework/core/ApplicationSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

// Reads the static values as they stand, so it holds only while nothing earlier in the process has
// changed them.
TEST(ApplicationSettings, ValuesBeforeStartUpFillsThem) {
  EXPECT_FALSE(ApplicationSettings::GetDebugMode());
  EXPECT_FALSE(ApplicationSettings::GetCheckUpdate());
  EXPECT_EQ(ApplicationSettings::GetChannelType(), 0);
  EXPECT_EQ(ApplicationSettings::GetAssetChannelType(), 0);
  EXPECT_EQ(ApplicationSettings::GetVersion(), 0);
  EXPECT_FALSE(ApplicationSettings::GetConnectOuterNet());
  EXPECT_FALSE(ApplicationSettings::showLuaLog);
  EXPECT_EQ(ApplicationSettings::gameFps, 45);
  EXPECT_EQ(ApplicationSettings::uiFps, 60);
  EXPECT_EQ(ApplicationSettings::webPath, "");
  EXPECT_EQ(ApplicationSettings::lgListDomain.rfind("http://127.0.0.1", 0), 0u);
}

// Sets aside, while it lives, the loader switch that the test main installs (it reaches the loader
// manager), so that a test sees only the switch it installs itself.
class SwitchSetAside {
 public:
  SwitchSetAside() : m_installed(std::exchange(ApplicationSettings::LoaderTypeSwitch, nullptr)) {}
  ~SwitchSetAside() { ApplicationSettings::LoaderTypeSwitch = std::move(m_installed); }
  SwitchSetAside(const SwitchSetAside&) = delete;
  SwitchSetAside& operator=(const SwitchSetAside&) = delete;

 private:
  std::function<void(bool)> m_installed;
};

class ApplicationSettingsDebugMode : public ::testing::TestWithParam<bool> {
 private:
  // Lives as long as the test object, so the test's lambda, which refers to a local, is replaced
  // when the fixture is destroyed.
  SwitchSetAside m_setAside;
};

TEST_P(ApplicationSettingsDebugMode, IsStoredOffAndTheLoaderSwitchIsToldOff) {
  // Empty until the switch is called, which tells "never told" from "told false".
  std::optional<bool> told;
  ApplicationSettings::LoaderTypeSwitch = [&](bool debugMode) { told = debugMode; };

  ApplicationSettings::SetDebugMode(GetParam());

  EXPECT_FALSE(ApplicationSettings::GetDebugMode());
  EXPECT_FALSE(ApplicationSettings::debugMode);
  ASSERT_TRUE(told.has_value());
  EXPECT_FALSE(*told);
}

INSTANTIATE_TEST_SUITE_P(AnyGivenValue, ApplicationSettingsDebugMode, ::testing::Bool());

TEST(ApplicationSettings, DebugModeSetterWithoutALoaderSwitchOnlyStores) {
  const SwitchSetAside setAside;
  // Starts from true, so the false read below must come from the setter.
  ApplicationSettings::debugMode = true;
  ApplicationSettings::SetDebugMode(true);
  EXPECT_FALSE(ApplicationSettings::GetDebugMode());
}

}  // namespace
