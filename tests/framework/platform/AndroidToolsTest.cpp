#include "framework/platform/AndroidTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/java/DesktopJava.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaNames.h"
#include "engine/java/JavaValue.h"
#include "support/JavaFakes.h"
#include "support/PlayerFixture.h"

namespace {

using engine::JavaBytes;
using engine::JavaCallKind;
using engine::JavaException;
using engine::JavaInteger;
using engine::JavaStringArray;
using engine::JavaValue;

// The four Java targets as recording fakes; Instance() is forgotten around every case so that each one
// sees its own first access.
class AndroidToolsTest : public testing::Test {
 protected:
  void SetUp() override { AndroidTools::DestroyInstance(); }
  void TearDown() override { AndroidTools::DestroyInstance(); }

  // A fresh instance whose construction calls are already out of the journal.
  std::unique_ptr<AndroidTools> MakeTools() {
    auto tools = std::make_unique<AndroidTools>();
    fakes.journal().Clear();
    return tools;
  }

  test::JavaFakes fakes;
  engine::LogCapture log;
};

// What escaped `call`, or an empty class name when nothing did.
JavaException CaughtJavaException(const std::function<void()>& call) {
  try {
    call();
  } catch (const JavaException& e) {
    return e;
  }
  return JavaException("", "nothing was thrown");
}

TEST_F(AndroidToolsTest, FirstInstanceAccessReadsActivitySetsContextAndRegistersBatteryOnce) {
  AndroidTools& first = AndroidTools::Instance();

  const auto& calls = fakes.journal().calls();
  ASSERT_EQ(fakes.journal().Names(), (std::vector<std::string>{"PlayerActivity.currentActivity", "Helper.SetContext",
                                                               "Helper.RegisterBatteryChanged"}));
  EXPECT_EQ(calls[0].kind, JavaCallKind::GetStatic);
  EXPECT_EQ(calls[1].kind, JavaCallKind::Static);
  EXPECT_EQ(calls[1].args, std::vector<JavaValue>{fakes.activityObject()});
  EXPECT_TRUE(calls[2].args.empty());

  fakes.journal().Clear();
  EXPECT_EQ(&AndroidTools::Instance(), &first);
  EXPECT_TRUE(fakes.journal().calls().empty());
}

TEST_F(AndroidToolsTest, FailedConstructionReachesTheCallerAndTheNextAccessTriesAgain) {
  struct Case {
    const char* name;
    std::function<void(test::JavaFakes&)> breakJava;
    const char* javaClass;
  };
  const std::vector<Case> cases = {
      {"helper class missing", [](test::JavaFakes&) { engine::JavaBridge::Unregister(engine::kJavaHelperClass); },
       engine::kJavaClassNotFound},
      {"SetContext missing", [](test::JavaFakes& f) { f.helper().SetStrict(true); }, engine::kJavaNoSuchMethod},
      {"SetContext throws",
       [](test::JavaFakes& f) { f.helper().Throw("SetContext", "java.lang.SecurityException", "no context"); },
       "java.lang.SecurityException"},
      {"battery receiver throws",
       [](test::JavaFakes& f) { f.helper().Throw("RegisterBatteryChanged", "java.lang.SecurityException", "denied"); },
       "java.lang.SecurityException"},
      {"activity field missing",
       [](test::JavaFakes& f) { f.activity().Throw(engine::kJavaCurrentActivityField, engine::kJavaNoSuchField, "x"); },
       engine::kJavaNoSuchField},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::JavaFakes broken;
    c.breakJava(broken);
    AndroidTools::DestroyInstance();
    EXPECT_EQ(CaughtJavaException([] { AndroidTools::Instance(); }).javaClass(), c.javaClass);
  }

  // Nothing was kept from the failure: once the Java side answers, the instance is made in full.
  test::JavaFakes java;
  AndroidTools::DestroyInstance();
  int setContextCalls = 0;
  java.helper().Handle("SetContext", [&setContextCalls](const engine::JavaCall&) -> JavaValue {
    if (++setContextCalls == 1) throw JavaException("java.lang.IllegalStateException", "not yet");
    return {};
  });
  EXPECT_THROW(AndroidTools::Instance(), JavaException);
  EXPECT_NO_THROW(AndroidTools::Instance());
  EXPECT_EQ(setContextCalls, 2);
  EXPECT_EQ(java.journal().CallsTo("RegisterBatteryChanged").size(), 1u);
}

TEST_F(AndroidToolsTest, EveryHelperMemberCallsItsJavaMethodByItsExactName) {
  using Call = std::function<JavaValue(const AndroidTools&)>;
  struct Case {
    const char* javaMethod;
    std::vector<JavaValue> args;
    JavaValue answer;
    Call call;
  };
  const std::int64_t kBig = 5'000'000'000LL;  // beyond 32 bits: a long must stay a long
  const std::vector<Case> cases = {
      {"RegisterBatteryChanged",
       {},
       {},
       [](const AndroidTools& t) {
         t.RegisterBatteryReceiver();
         return JavaValue();
       }},
      {"UnRegisterBatteryChanaged",
       {},
       {},
       [](const AndroidTools& t) {
         t.UnRegisterBatteryReceiver();
         return JavaValue();
       }},
      {"getBatteryPercent", {}, 87, [](const AndroidTools& t) -> JavaValue { return t.GetBatteryPerent(); }},
      {"GetVersionName", {}, "2.4.1", [](const AndroidTools& t) -> JavaValue { return t.GetVersionName(); }},
      {"GetInnerSpace", {}, kBig, [](const AndroidTools& t) -> JavaValue { return t.GetInnerSpace(); }},
      {"GetExternalSpace", {}, kBig + 1, [](const AndroidTools& t) -> JavaValue { return t.GetExternalSpace(); }},
      {"GetSdTotalSize", {}, kBig + 2, [](const AndroidTools& t) -> JavaValue { return t.GetSdTotalSize(); }},
      {"GetTotalMemory", {}, kBig + 3, [](const AndroidTools& t) -> JavaValue { return t.GetTotalMemory(); }},
      {"GetDeviceManufacturer",
       {},
       "Acme",
       [](const AndroidTools& t) -> JavaValue { return t.GetDeviceManufacturer(); }},
      {"GetDeviceProduct", {}, "product", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceProduct(); }},
      {"GetDeviceBrand", {}, "brand", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceBrand(); }},
      {"GetDeviceModel", {}, "model", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceModel(); }},
      {"GetDeviceBoard", {}, "board", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceBoard(); }},
      {"GetDeviceDevice", {}, "device", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceDevice(); }},
      {"GetDeviceFubgerprint",
       {},
       "fingerprint",
       [](const AndroidTools& t) -> JavaValue { return t.GetDeviceFubgerprint(); }},
      {"GetDeviceHardware", {}, "hardware", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceHardware(); }},
      {"GetDeviceHost", {}, "host", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceHost(); }},
      {"GetDeviceDisplay", {}, "display", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceDisplay(); }},
      {"GetDeviceId", {}, "id", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceId(); }},
      {"GetDeviceUser", {}, "user", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceUser(); }},
      {"GetDeviceSerial", {}, "serial", [](const AndroidTools& t) -> JavaValue { return t.GetDeviceSerial(); }},
      {"GetDeviceSDK", {}, 33, [](const AndroidTools& t) -> JavaValue { return t.GetDeviceSDK(); }},
      {"GetDeviceAndroidVersion",
       {},
       "13",
       [](const AndroidTools& t) -> JavaValue { return t.GetDeviceAndroidVersion(); }},
      {"GetDeviceDefaultLanguage",
       {},
       "zh",
       [](const AndroidTools& t) -> JavaValue { return t.GetDeviceDefaultLanguage(); }},
      {"GetCpuName", {}, "arm64", [](const AndroidTools& t) -> JavaValue { return t.GetCpuName(); }},
      {"GetCPUSerial", {}, "cpu-serial", [](const AndroidTools& t) -> JavaValue { return t.GetCPUSerial(); }},
      {"GetPackageName", {}, "com.x.y", [](const AndroidTools& t) -> JavaValue { return t.GetPackageName(); }},
      {"GetIMEI", {}, "imei", [](const AndroidTools& t) -> JavaValue { return t.GetIMEI(); }},
      {"InstallApk",
       {"/data/game.apk"},
       {},
       [](const AndroidTools& t) {
         t.InstallApk("/data/game.apk");
         return JavaValue();
       }},
      {"CGPlayingOver",
       {},
       {},
       [](const AndroidTools& t) {
         t.CGPlayingOver();
         return JavaValue();
       }},
      {"GetTextFromAssets",
       {"Android/UpdateVersion.txt"},
       "md5|7",
       [](const AndroidTools& t) -> JavaValue { return t.GetTextFromAssets("Android/UpdateVersion.txt"); }},
      {"FileExistsInAssets",
       {"a/b.txt"},
       true,
       [](const AndroidTools& t) -> JavaValue { return t.FileExistsInAssets("a/b.txt"); }},
      {"GetFilesFromAssets",
       {"lua"},
       JavaStringArray{"a.lua", "b.lua"},
       [](const AndroidTools& t) -> JavaValue { return t.GetFilesFromAssets("lua"); }},
      {"GetBytesFromAssets",
       {"icon.png"},
       JavaBytes{0x89, 0x00, 0xff},
       [](const AndroidTools& t) -> JavaValue { return t.GetBytesFromAssets("icon.png"); }},
      {"CopyFromAssets",
       {"Android/x.bin", "/tmp/x.bin"},
       {},
       [](const AndroidTools& t) {
         t.CopyFromAssets("Android/x.bin", "/tmp/x.bin");
         return JavaValue();
       }},
      {"isFeature", {JavaInteger{6}}, true, [](const AndroidTools& t) -> JavaValue { return t.isFeature(6); }},
      {"isFirstInstall", {}, true, [](const AndroidTools& t) -> JavaValue { return t.isFirstInstall(); }},
  };

  auto tools = MakeTools();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.javaMethod);
    fakes.helper().Answer(c.javaMethod, c.answer);
    fakes.journal().Clear();

    EXPECT_EQ(c.call(*tools), c.answer);

    const auto& calls = fakes.journal().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, JavaCallKind::Static);
    EXPECT_EQ(calls[0].className, engine::kJavaHelperClass);
    EXPECT_EQ(calls[0].member, c.javaMethod);
    EXPECT_EQ(calls[0].args, c.args);
  }
}

TEST_F(AndroidToolsTest, VersionNameAndManufacturerAreLoggedWithTheirValues) {
  auto tools = MakeTools();
  fakes.helper().Answer("GetVersionName", "2.4.1").Answer("GetDeviceManufacturer", "Acme");
  tools->GetVersionName();
  tools->GetDeviceManufacturer();
  EXPECT_EQ(log.Count(engine::LogType::Info, "GetVersionName : 2.4.1"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Info, "getDeviceManufacturer : Acme"), 1u);
}

TEST_F(AndroidToolsTest, PackagedFilesJavaCannotFindReadAsEmpty) {
  auto tools = MakeTools();
  fakes.helper()
      .Answer("GetTextFromAssets", nullptr)
      .Answer("GetBytesFromAssets", nullptr)
      .Answer("GetFilesFromAssets", nullptr);
  EXPECT_EQ(tools->GetTextFromAssets("missing.txt"), "");
  EXPECT_TRUE(tools->GetBytesFromAssets("missing.png").empty());
  EXPECT_TRUE(tools->GetFilesFromAssets("missing").empty());
}

TEST_F(AndroidToolsTest, MyCardCallMakesTheClassOnceAndStartsEveryPaymentForSDKListener) {
  auto tools = MakeTools();
  tools->MyCardCall("first");
  tools->MyCardCall("second");

  const auto calls = fakes.myCard().Calls();
  ASSERT_EQ(calls.size(), 2u);
  const char* const data[] = {"first", "second"};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, JavaCallKind::Static);
    EXPECT_EQ(calls[i].member, "StartPayment");
    EXPECT_EQ(calls[i].args, (std::vector<JavaValue>{"SDKListener", false, data[i]}));
  }
  EXPECT_EQ(fakes.journal().calls().size(), 2u);
}

TEST_F(AndroidToolsTest, MyCardCallLogsThePaymentRequestsLengthNeverItsText) {
  auto tools = MakeTools();
  const std::string request = R"({"card":"4111111111111111","amount":150,"user":"alice"})";
  tools->MyCardCall(request);

  EXPECT_EQ(log.Count(engine::LogType::Info, "MyCardCall : "), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Info, std::to_string(request.size())), 1u);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("4111111111111111"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("alice"), std::string::npos) << line.text;
  }
}

TEST_F(AndroidToolsTest, PaymentClassIsLookedUpAtThePaymentAndNotKeptWhenMissing) {
  engine::JavaBridge::Unregister(engine::kJavaMyCardClass);
  auto tools = MakeTools();  // a package without the payment SDK still starts

  EXPECT_EQ(CaughtJavaException([&] { tools->MyCardCall("pay"); }).javaClass(), engine::kJavaClassNotFound);

  auto myCard = std::make_shared<test::RecordingJavaClass>(engine::kJavaMyCardClass);
  engine::JavaBridge::Register(engine::kJavaMyCardClass, myCard);
  tools->MyCardCall("pay");
  EXPECT_EQ(myCard->journal().Names(), std::vector<std::string>{"MyCardSDK.StartPayment"});
}

TEST_F(AndroidToolsTest, SDKManagerIsFetchedOnceAndAnswersTheBoolOfEachCall) {
  auto tools = MakeTools();
  fakes.sdkManager().Answer("IsLogined", true);
  EXPECT_TRUE(tools->SDKManagerCallBool("IsLogined"));
  fakes.sdkManager().Answer("IsLogined", false);
  EXPECT_FALSE(tools->SDKManagerCallBool("IsLogined"));

  EXPECT_EQ(fakes.journal().Names(),
            (std::vector<std::string>{"SDKManager.GetInstance", "SDKManager.IsLogined", "SDKManager.IsLogined"}));
  const auto& calls = fakes.journal().calls();
  EXPECT_EQ(calls[0].kind, JavaCallKind::Static);
  EXPECT_TRUE(calls[0].args.empty());
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, JavaCallKind::Instance);
    EXPECT_EQ(calls[i].self, fakes.sdkManagerObject());
    EXPECT_TRUE(calls[i].args.empty());
  }
  EXPECT_EQ(tools->SDKManager(), fakes.sdkManagerObject());
}

TEST_F(AndroidToolsTest, SDKManagerNotYetThereIsAskedForAgainAtTheNextUse) {
  auto tools = MakeTools();
  fakes.sdkManager().Answer("GetInstance", nullptr);
  EXPECT_EQ(CaughtJavaException([&] { tools->SDKManagerCallBool("IsLogined"); }).javaClass(), engine::kJavaNullPointer);

  fakes.sdkManager().Answer("GetInstance", fakes.sdkManagerObject()).Answer("IsLogined", true);
  EXPECT_TRUE(tools->SDKManagerCallBool("IsLogined"));
  EXPECT_EQ(fakes.journal().CallsTo("GetInstance").size(), 2u);
}

TEST_F(AndroidToolsTest, EngineActivityIsReadAfreshOnceAndTakesTheArgumentsAsGiven) {
  auto tools = MakeTools();  // construction read the activity but did not keep it
  fakes.activity().Answer("showToast", "ignored result");
  const std::vector<JavaValue> args = {"hello", 3, nullptr, JavaInteger{4}};
  tools->EngineActivityCall("showToast", args);
  tools->EngineActivityCall("showToast", {});

  EXPECT_EQ(fakes.journal().Names(),
            (std::vector<std::string>{"PlayerActivity.currentActivity", "PlayerActivity.showToast",
                                      "PlayerActivity.showToast"}));
  const auto& calls = fakes.journal().calls();
  EXPECT_EQ(calls[1].kind, JavaCallKind::Instance);
  EXPECT_EQ(calls[1].self, fakes.activityObject());
  EXPECT_EQ(calls[1].args, args);
  EXPECT_TRUE(calls[2].args.empty());
  EXPECT_EQ(tools->EngineActivity(), fakes.activityObject());
}

TEST_F(AndroidToolsTest, ActivityNotYetThereIsReadAgainAtTheNextUse) {
  fakes.activity().Answer(engine::kJavaCurrentActivityField, nullptr);
  auto tools = MakeTools();
  EXPECT_EQ(CaughtJavaException([&] { tools->EngineActivityCall("finish", {}); }).javaClass(),
            engine::kJavaNullPointer);

  fakes.activity().Answer(engine::kJavaCurrentActivityField, fakes.activityObject());
  tools->EngineActivityCall("finish", {});
  EXPECT_EQ(fakes.journal().CallsTo(engine::kJavaCurrentActivityField).size(), 2u);
  EXPECT_EQ(fakes.journal().CallsTo("finish").size(), 1u);
}

TEST_F(AndroidToolsTest, ExceptionsFromTheJavaSideReachTheCaller) {
  struct Case {
    const char* name;
    std::function<void(test::JavaFakes&)> script;
    std::function<void(AndroidTools&)> call;
    const char* javaClass;
  };
  const std::vector<Case> cases = {
      {"helper method throws",
       [](test::JavaFakes& f) { f.helper().Throw("GetTextFromAssets", engine::kJavaIOException, "boom"); },
       [](AndroidTools& t) { t.GetTextFromAssets("a.txt"); }, engine::kJavaIOException},
      {"helper method missing", [](test::JavaFakes& f) { f.helper().SetStrict(true); },
       [](AndroidTools& t) { t.isFeature(1); }, engine::kJavaNoSuchMethod},
      {"helper answers another type", [](test::JavaFakes& f) { f.helper().Answer("getBatteryPercent", "full"); },
       [](AndroidTools& t) { t.GetBatteryPerent(); }, nullptr},
      {"account SDK throws",
       [](test::JavaFakes& f) { f.sdkManager().Throw("Login", "java.lang.IllegalStateException", "boom"); },
       [](AndroidTools& t) { t.SDKManagerCallBool("Login"); }, "java.lang.IllegalStateException"},
      {"payment SDK throws",
       [](test::JavaFakes& f) { f.myCard().Throw("StartPayment", "java.lang.RuntimeException", "boom"); },
       [](AndroidTools& t) { t.MyCardCall("pay"); }, "java.lang.RuntimeException"},
      {"activity method throws",
       [](test::JavaFakes& f) { f.activity().Throw("finish", "java.lang.RuntimeException", "boom"); },
       [](AndroidTools& t) { t.EngineActivityCall("finish", {}); }, "java.lang.RuntimeException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::JavaFakes java;
    AndroidTools tools;
    c.script(java);
    const JavaException caught = CaughtJavaException([&] { c.call(tools); });
    if (c.javaClass) {
      EXPECT_EQ(caught.javaClass(), c.javaClass);
    } else {
      EXPECT_NE(caught.javaClass(), "");
    }
  }
}

// The desktop Java side checks signatures the way JNI does, so a member that passed the wrong Java
// type (int for Integer, say) would fail here.
class AndroidToolsDesktopTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::JavaBridge::Reset();
    engine::InstallDesktopJava();
  }
  void TearDown() override {
    engine::JavaBridge::Reset();
    PlayerFixture::TearDown();
  }
};

TEST_F(AndroidToolsDesktopTest, EveryMemberFitsTheDesktopJavaSignatures) {
  dataFolder().Write("StreamingAssets/Android/UpdateVersion.txt", "abc|3");
  AndroidTools tools;

  EXPECT_EQ(tools.GetTextFromAssets("Android/UpdateVersion.txt"), "abc|3");
  EXPECT_EQ(tools.GetBytesFromAssets("Android/UpdateVersion.txt"), (JavaBytes{'a', 'b', 'c', '|', '3'}));
  EXPECT_TRUE(tools.FileExistsInAssets("Android/UpdateVersion.txt"));
  EXPECT_EQ(tools.GetFilesFromAssets("Android"), std::vector<std::string>{"UpdateVersion.txt"});
  const auto copy = engine::Application::persistentDataPath() / "Android" / "UpdateVersion.txt";
  tools.CopyFromAssets("Android/UpdateVersion.txt", copy.string());
  std::ifstream copied(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "abc|3");

  EXPECT_EQ(tools.GetBatteryPerent(), 100);
  EXPECT_EQ(tools.GetDeviceSDK(), 33);
  EXPECT_GT(tools.GetInnerSpace(), std::int64_t{1} << 32);
  EXPECT_FALSE(tools.isFeature(1));
  EXPECT_FALSE(tools.isFirstInstall());
  EXPECT_FALSE(tools.SDKManagerCallBool("IsLogined"));
  EXPECT_NO_THROW({
    tools.GetVersionName();
    tools.GetExternalSpace();
    tools.GetSdTotalSize();
    tools.GetTotalMemory();
    tools.GetDeviceManufacturer();
    tools.GetDeviceProduct();
    tools.GetDeviceBrand();
    tools.GetDeviceModel();
    tools.GetDeviceBoard();
    tools.GetDeviceDevice();
    tools.GetDeviceFubgerprint();
    tools.GetDeviceHardware();
    tools.GetDeviceHost();
    tools.GetDeviceDisplay();
    tools.GetDeviceId();
    tools.GetDeviceUser();
    tools.GetDeviceSerial();
    tools.GetDeviceAndroidVersion();
    tools.GetDeviceDefaultLanguage();
    tools.GetCpuName();
    tools.GetCPUSerial();
    tools.GetPackageName();
    tools.GetIMEI();
    tools.InstallApk("/tmp/none.apk");
    tools.CGPlayingOver();
    tools.UnRegisterBatteryReceiver();
    tools.MyCardCall("{}");
    tools.EngineActivityCall("anything", {"x"});
  });
  // The desktop payment SDK answers the receiver the request named, which this scene lacks.
  player().RunFrame(0.02f);
  EXPECT_EQ(log().Count(engine::LogType::Warning, "'SDKListener'"), 1u);
}

}  // namespace
