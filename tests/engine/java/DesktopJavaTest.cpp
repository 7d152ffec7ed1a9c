/*
 * Drives the Java classes that InstallDesktopJava registers, calling them by name as game code
 * would. Each test starts from an emptied JavaBridge, a fresh install and a small tree of packaged
 * files under StreamingAssets. A call then goes from JavaClass through the bridge to the desktop
 * implementation, which answers from those files, from the player settings or from defaults.
 * Registrations outlive a single test, so the fixture clears them at both ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/java/DesktopJava.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaNames.h"
#include "support/JavaFakes.h"
#include "support/PlayerFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The explicit length keeps the two zero bytes inside; built from the bare literal, the string
// would stop after the first four bytes.
const std::string kPng("\x89PNG\0\r\n\0\x1a", 9);

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so a comparison with real content fails instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DesktopJavaTest : public test::PlayerFixture {
 protected:
  // The order matters: the bridge is emptied before installing, because InstallDesktopJava leaves
  // classes that are already registered in place.
  void SetUp() override {
    PlayerFixture::SetUp();
    JavaBridge::Reset();
    InstallDesktopJava();
    dataFolder().Write("StreamingAssets/Android/UpdateVersion.txt", "0123abcd&7");
    dataFolder().Write("StreamingAssets/Android/lua/main", "return 1");
    dataFolder().Write("StreamingAssets/textures/logo.png", kPng);
    // Lies beside StreamingAssets, not in it, so the path tests aim at a file that really exists
    // and cannot pass merely because nothing was found.
    dataFolder().Write("outside.txt", "not packaged");
    // Comes after the install, since constructing a JavaClass for an unregistered name throws.
    m_helper.emplace(kJavaHelperClass);
  }
  void TearDown() override {
    m_helper.reset();
    JavaBridge::Reset();
    PlayerFixture::TearDown();
  }

  // The memory size is 6 * 2^30 + 1, too large for 32 bits, so a value narrowed on its way through
  // the bridge would show. The settings leave out other device facts on purpose of the defaults
  // test below.
  nlohmann::json PlayerSettings() const override {
    return {{"device", {{"model", "Test Phone"}, {"totalMemory", 6442450945LL}, {"features", 0b0110}}}};
  }

  // Valid only between SetUp and TearDown, while the optional holds a value.
  const JavaClass& helper() const { return *m_helper; }
  fs::path persistent(const std::string& relative) const { return Application::persistentDataPath() / relative; }

 private:
  // Optional because the class can be looked up only after the install, not when the fixture is
  // constructed.
  std::optional<JavaClass> m_helper;
};

TEST_F(DesktopJavaTest, PackagedFilesAreReadFromStreamingAssets) {
  EXPECT_EQ(helper().CallStatic<std::string>("GetTextFromAssets", "Android/UpdateVersion.txt"), "0123abcd&7");
  EXPECT_EQ(helper().CallStatic<JavaBytes>("GetBytesFromAssets", "textures/logo.png"),
            JavaBytes(kPng.begin(), kPng.end()));
  EXPECT_TRUE(helper().CallStatic<bool>("FileExistsInAssets", "Android/lua/main"));
  // The folder exists, yet the answer is false: the question is about files.
  EXPECT_FALSE(helper().CallStatic<bool>("FileExistsInAssets", "Android/lua"));
  // Lists direct children only, so the file lua/main shows up as its folder. The comparison also
  // fixes the order, in which the upper-case name comes first.
  EXPECT_EQ(helper().CallStatic<JavaStringArray>("GetFilesFromAssets", "Android"),
            (JavaStringArray{"UpdateVersion.txt", "lua"}));
  EXPECT_EQ(helper().CallStatic<JavaStringArray>("GetFilesFromAssets", ""), (JavaStringArray{"Android", "textures"}));
}

TEST_F(DesktopJavaTest, MissingFilesAnswerWhatCallersTakeForAbsence) {
  EXPECT_EQ(helper().CallStatic<std::string>("GetTextFromAssets", "Android/none.txt"), "");
  // Asking for an optional keeps null apart from an empty array; a plain JavaBytes result would
  // read both the same.
  EXPECT_EQ(helper().CallStatic<std::optional<JavaBytes>>("GetBytesFromAssets", "textures/none.jpg"), std::nullopt);
  EXPECT_FALSE(helper().CallStatic<bool>("FileExistsInAssets", "none"));
  EXPECT_EQ(helper().CallStatic<JavaStringArray>("GetFilesFromAssets", "none"), JavaStringArray{});
  EXPECT_EQ(helper().CallStatic<std::string>("GetTextFromAssets", "Android"), "") << "a folder is not a file";
}

TEST_F(DesktopJavaTest, CopyFromAssetsReplacesTheDestinationAndMakesItsFolders) {
  // Neither Android nor deep has been made under the persistent folder, so the first copy has to
  // create them.
  const fs::path destination = persistent("Android/deep/UpdateVersion.txt");
  helper().CallStatic("CopyFromAssets", "Android/UpdateVersion.txt", destination.string());
  EXPECT_EQ(ReadFile(destination), "0123abcd&7");

  dataFolder().Write("StreamingAssets/Android/UpdateVersion.txt", "new&8");
  helper().CallStatic("CopyFromAssets", "Android/UpdateVersion.txt", destination.string());
  EXPECT_EQ(ReadFile(destination), "new&8");
  // The iterator skips "." and "..", so a count of 1 means the destination alone; a leftover next
  // to it would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(destination.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(DesktopJavaTest, CopyOfAMissingFileWarnsAndLeavesTheDestinationAlone) {
  const fs::path destination = dataFolder().Write("Persistent/kept.txt", "kept");
  // Must return normally: a missing source is reported by the one warning counted below, not by an
  // exception.
  helper().CallStatic("CopyFromAssets", "Android/none.txt", destination.string());
  EXPECT_EQ(ReadFile(destination), "kept");
  EXPECT_EQ(log().Count(LogType::Warning, "'Android/none.txt'"), 1u);
}

TEST_F(DesktopJavaTest, PathsThatLeaveThePackagedFolderAreRejected) {
  // The link lies inside the packaged folder but points at its parent. The path "link/outside.txt"
  // holds no "..", so it can be refused only by resolving links.
  fs::create_symlink(dataPath(), dataPath() / "StreamingAssets" / "link");
  const fs::path destination = persistent("stolen.txt");
  // Covers climbing with either slash, absolute and drive paths, the link, and an embedded zero
  // byte. The length 9 in the last entry keeps the "x" after the zero; cut there, it would name
  // the existing Android folder.
  const std::vector<std::string> paths = {
      "../outside.txt",
      "Android/../../outside.txt",
      "..",
      "/etc/hostname",
      "\\outside.txt",
      "Android\\..\\..\\outside.txt",
      "C:/outside.txt",
      "link/outside.txt",
      std::string("Android\0x", 9),
  };
  // Each entry point gets every path, 9 * 5 = 45 combinations, so a check left out of one method
  // is noticed. The captures by reference hold because the calls run inside this test.
  const std::vector<std::function<void(const std::string&)>> calls = {
      [&](const std::string& path) { helper().CallStatic<std::string>("GetTextFromAssets", path); },
      [&](const std::string& path) { helper().CallStatic<JavaBytes>("GetBytesFromAssets", path); },
      [&](const std::string& path) { helper().CallStatic<bool>("FileExistsInAssets", path); },
      [&](const std::string& path) { helper().CallStatic<JavaStringArray>("GetFilesFromAssets", path); },
      [&](const std::string& path) { helper().CallStatic("CopyFromAssets", path, destination.string()); },
  };
  for (const auto& path : paths) {
    for (size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(path + " / call " + std::to_string(i));
      try {
        calls[i](path);
        // Records the failure and carries on, so the remaining combinations still run.
        ADD_FAILURE() << "accepted";
      } catch (const JavaException& e) {
        // The type separates a refusal from the quiet "not there" answers that missing files get.
        EXPECT_EQ(e.javaClass(), "java.lang.IllegalArgumentException");
      }
    }
  }
  // Checked after the loop, so it covers all the copy attempts at once.
  EXPECT_FALSE(fs::exists(destination));
}

TEST_F(DesktopJavaTest, CallsThatDoNotFitASignatureAreMissingMethods) {
  EXPECT_THROW(helper().CallStatic<std::string>("GetTextFromAssets", 5), JavaException);
  EXPECT_THROW(helper().CallStatic("CopyFromAssets", "only one"), JavaException);
  // A plain 2 crosses as a primitive int and is not boxed on the way; JavaInteger{2} would match.
  EXPECT_THROW(helper().CallStatic<bool>("isFeature", 2), JavaException) << "isFeature takes a boxed Integer";
  try {
    helper().CallStatic("NoSuchThing");
    ADD_FAILURE();
  } catch (const JavaException& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError");
    EXPECT_NE(e.javaMessage().find("com.morvanta.vostrel.Helper.NoSuchThing()"), std::string::npos);
  }
  // Null does fit a String parameter, so the method is found and the call fails inside it, with
  // another exception than above.
  try {
    helper().CallStatic<std::string>("GetTextFromAssets", nullptr);
    ADD_FAILURE();
  } catch (const JavaException& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.NullPointerException");
  }
}

TEST_F(DesktopJavaTest, DeviceFactsComeFromSettingsOrPlausibleDefaults) {
  EXPECT_EQ(helper().CallStatic<std::string>("GetDeviceModel"), "Test Phone");
  EXPECT_EQ(helper().CallStatic<std::int64_t>("GetTotalMemory"), 6442450945LL);
  // The settings name no such size, so this is the default. The LL makes the shift 64-bit; as an
  // int it would overflow.
  EXPECT_EQ(helper().CallStatic<std::int64_t>("GetInnerSpace"), 32LL << 30);
  EXPECT_EQ(helper().CallStatic<int>("GetDeviceSDK"), 33);
  EXPECT_EQ(helper().CallStatic<int>("getBatteryPercent"), 100);
  EXPECT_EQ(helper().CallStatic<std::string>("GetPackageName"), Application::identifier());
  EXPECT_EQ(helper().CallStatic<std::string>("GetVersionName"), Application::version());
  EXPECT_FALSE(helper().CallStatic<std::string>("GetDeviceFubgerprint").empty());
  EXPECT_FALSE(helper().CallStatic<bool>("isFirstInstall"));
  // The settings hold 0b0110, and a mask passes only if all its bits are set there. 0b0101 shares
  // one bit but lacks the lowest, so it fails; 0 fails too, although a bare "all bits present"
  // test would accept it.
  EXPECT_TRUE(helper().CallStatic<bool>("isFeature", JavaInteger{0b0100}));
  EXPECT_TRUE(helper().CallStatic<bool>("isFeature", JavaInteger{0b0110}));
  EXPECT_FALSE(helper().CallStatic<bool>("isFeature", JavaInteger{0b0101}));
  EXPECT_FALSE(helper().CallStatic<bool>("isFeature", JavaInteger{0}));
}

TEST_F(DesktopJavaTest, TheActivityIsOneObjectThatTheHelperAcceptsAsItsContext) {
  const JavaClass player(kJavaPlayerClass);
  const auto activity = player.GetStatic<JavaObject>(kJavaCurrentActivityField);
  ASSERT_FALSE(activity.IsNull());
  // Objects compare by identity, so equality means that both reads gave the same object, not two
  // alike.
  EXPECT_EQ(player.GetStatic<JavaObject>(kJavaCurrentActivityField), activity);
  // These calls have no expectation of their own: a refused argument or an unknown method would
  // throw and fail the test.
  helper().CallStatic("SetContext", activity);
  helper().CallStatic("RegisterBatteryChanged");
  activity.Call("AnyMethod", JavaObjectArray{JavaValue("arg")});

  const JavaObject manager = JavaClass(kJavaSdkManagerClass).CallStatic<JavaObject>("GetInstance");
  EXPECT_FALSE(manager.Call<bool>("IsLogin"));
}

TEST_F(DesktopJavaTest, InstallingKeepsWhatIsAlreadyRegistered) {
  const auto installed = JavaBridge::Find(kJavaHelperClass);
  InstallDesktopJava();
  EXPECT_EQ(JavaBridge::Find(kJavaHelperClass), installed);

  // The fakes take the place of the desktop classes, and the second install must not put those
  // back.
  test::JavaFakes fakes;
  fakes.helper().Answer("GetTextFromAssets", "faked");
  InstallDesktopJava();
  // The packaged file exists with other text, so "faked" can only come from the fake. The helper
  // handle was made before the fake was registered and still reaches it.
  EXPECT_EQ(helper().CallStatic<std::string>("GetTextFromAssets", "Android/UpdateVersion.txt"), "faked");
  // A single entry also shows that installing made no calls on the fake.
  EXPECT_EQ(fakes.journal().Names(), (std::vector<std::string>{"Helper.GetTextFromAssets"}));
}

}  // namespace
}  // namespace engine
