/*
 * Follows SDK messages from a Java-side thread through the bridge and the listener into a Lua
 * singleton that records what it receives. The fixture packs that singleton as a script module and
 * starts the Lua host, but leaves Listener().Init() to the tests, because binding the listener to
 * the singleton is part of what they check. Messages sent from the other thread reach Lua only
 * when a frame runs, whereas direct calls on the listener arrive at once. Once the host is
 * destroyed, or if the module was never there, messages are dropped with a warning that gives
 * their length and not their text.
 */
#include "framework/scripting/SDKListener.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/java/JavaBridge.h"
#include "engine/lua/Lua.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/scripting/LuaManager.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

namespace lua = engine::lua;

// A packed "SDKManager" whose singleton records every text it gets, and whether it came as `self`.
// A text "raise" makes it throw after recording.
constexpr const char* kSdkManager = R"(
  local SDKManager = {}
  local instance
  function SDKManager.Instance()
    instance = instance or setmetatable({ received = {}, selfOk = true }, { __index = SDKManager })
    return instance
  end
  function SDKManager.OnGetEngineMessage(self, text)
    if self ~= instance then instance.selfOk = false end
    instance.received[#instance.received + 1] = text
    if text == 'raise' then error('sdk handler failed') end
  end
  return SDKManager)";

class SDKListenerTest : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  void SetUp() override {
    PlayerFixture::SetUp();
    // WithManager is virtual and is asked here, not in a constructor, so a derived fixture's
    // answer takes effect. The other module is written in both cases, so the script folder has
    // content even without the manager.
    if (WithManager()) m_source.Write("lua/parent/sdkmanager.lua", kSdkManager);
    m_source.Write("lua/parent/other.lua", "return {}");
    m_source.Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
    m_source.PackInto(dataPath());
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
    LuaManager::Instance().Init();
  }
  virtual bool WithManager() const { return true; }

  static SDKListener& Listener() {
    SDKListener* listener = SDKListener::Instance();
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void.
    EXPECT_NE(listener, nullptr);
    return *listener;
  }
  static lua::Table Manager() { return LuaManager::Instance().GetLuaSingleton("SDKManager"); }
  static std::vector<std::string> Received() {
    std::vector<std::string> texts;
    const lua::Table received = Manager().Get<lua::Table>("received");
    // The length is not known beforehand, so reading stops at the first index that holds no
    // string.
    for (int i = 1;; ++i) {
      const lua::Value text = received.Get<lua::Value>(i);
      if (!text.Is<std::string>()) break;
      texts.push_back(text.As<std::string>());
    }
    return texts;
  }
  // Java's side: from its own thread, as the device does.
  static void SendFromJava(const std::vector<std::pair<std::string, std::string>>& messages) {
    // One thread sends the whole batch, which fixes the order. It is joined before returning, so
    // every message has been sent when the caller checks, and the captured reference stays valid.
    std::thread java([&messages] {
      for (const auto& [method, text] : messages) engine::JavaBridge::SendMessage("SDKListener", method, text);
    });
    java.join();
  }
  void NextFrame() { player().RunFrame(0.02f); }

  test::ContentSource m_source;
};

TEST_F(SDKListenerTest, InitCreatesTheNamedPersistentObjectAndBindsTheSingleton) {
  Listener().Init();
  EXPECT_EQ(Listener().gameObject()->name(), "SDKListener");
  EXPECT_TRUE(Listener().sdkManager == Manager());
  EXPECT_TRUE(static_cast<bool>(Listener().luaSDKMessage));
}

TEST_F(SDKListenerTest, JavaMessagesFromAnotherThreadReachTheScriptsOnTheMainThreadInOrder) {
  Listener().Init();
  // OnGetEngineMessage and PayCompleted pass their text on unchanged. PayCancel discards what Java
  // said and sends a fixed OnPayCancel message, as the third expected entry shows.
  SendFromJava({{"OnGetEngineMessage", R"({"type":"Login","token":"t"})"},
                {"PayCompleted", R"({"order":"A-1"})"},
                {"PayCancel", "whatever java said"},
                {"OnGetEngineMessage", ""}});
  EXPECT_TRUE(Received().empty()) << "nothing reaches Lua before the main thread drains";
  NextFrame();
  EXPECT_EQ(Received(), (std::vector<std::string>{R"({"type":"Login","token":"t"})", R"({"order":"A-1"})",
                                                  R"({"type":"OnPayCancel"})", ""}));
  // The script clears selfOk if any call comes without the singleton as first argument, so one
  // check covers all four messages.
  EXPECT_TRUE(Manager().Get<bool>("selfOk")) << "the singleton is the first argument";
}

TEST_F(SDKListenerTest, PaymentTextsAreLoggedByKindAndLengthNotInTheClear) {
  Listener().Init();
  const std::string secret = R"({"order":"SECRET-ORDER","card":"4111"})";
  Listener().PayCompleted(secret);
  Listener().PayCancel("SECRET-CANCEL");
  // The log states the size alone: 38 bytes for this order text and 13 for "SECRET-CANCEL".
  EXPECT_EQ(
      log().Count(engine::LogType::Info, "MyCardCall PayCompleted: <" + std::to_string(secret.size()) + " bytes>"), 1u);
  EXPECT_EQ(log().Count(engine::LogType::Info, "MyCardCall PayCancel: <13 bytes>"), 1u);
  // Both texts contain "SECRET", so one search per log level finds a leak of either.
  EXPECT_EQ(log().Count(engine::LogType::Info, "SECRET"), 0u);
  EXPECT_EQ(log().Count(engine::LogType::Warning, "SECRET") + log().Count(engine::LogType::Error, "SECRET"), 0u);
}

TEST_F(SDKListenerTest, AScriptErrorIsLoggedByTheDispatchAndLaterMessagesStillArrive) {
  Listener().Init();
  SendFromJava({{"OnGetEngineMessage", "raise"}, {"OnGetEngineMessage", "after"}});
  NextFrame();
  // The script records a text before it raises, so "raise" is listed too; "after" shows that the
  // error ended only its own call.
  EXPECT_EQ(Received(), (std::vector<std::string>{"raise", "after"}));
  EXPECT_GE(log().Count(engine::LogType::Error, "sdk handler failed"), 1u);
}

TEST_F(SDKListenerTest, AnUnknownMethodIsLeftToTheEngine) {
  Listener().Init();
  // The return value tells the caller whether the listener handled the method.
  EXPECT_FALSE(Listener().OnJavaMessage("Unknown", "x"));
  EXPECT_TRUE(Listener().OnJavaMessage("OnGetEngineMessage", "x"));
}

TEST_F(SDKListenerTest, ALateMessageAfterTheHostIsDestroyedIsDroppedAndLogged) {
  Listener().Init();
  // Only the Lua host goes; the listener object lives on and still gets the message, which it has
  // to refuse by itself.
  LuaManager::Instance().Destroy();
  SendFromJava({{"PayCompleted", "SECRET-LATE"}});
  NextFrame();
  EXPECT_EQ(log().Count(engine::LogType::Warning, "the Lua host is gone, dropped PayCompleted message <11 bytes>"), 1u);
  EXPECT_EQ(log().Count(engine::LogType::Warning, "SECRET") + log().Count(engine::LogType::Error, "SECRET"), 0u);

  // A later host is not the one the listener was bound to: still dropped, never a call into it.
  LuaManager::Instance().Init();
  Listener().OnGetEngineMessage("late again");
  EXPECT_TRUE(Received().empty());
  // One warning from the Java message and one from the direct call. Starting a new host does not
  // bind the listener again.
  EXPECT_EQ(log().Count(engine::LogType::Warning, "the Lua host is gone"), 2u);
}

class SDKListenerWithoutManagerTest : public SDKListenerTest {
 protected:
  // Leaves sdkmanager.lua out of the packed scripts, while the rest of the setup stays the same.
  bool WithManager() const override { return false; }
};

TEST_F(SDKListenerWithoutManagerTest, WithoutTheModuleInitLeavesItUnboundAndMessagesAreDropped) {
  EXPECT_NO_THROW(Listener().Init());
  EXPECT_FALSE(static_cast<bool>(Listener().luaSDKMessage));
  // Without a bound function the message is dropped with a warning of its own wording, different
  // from the one for a host that is gone.
  EXPECT_NO_THROW(Listener().OnGetEngineMessage("x"));
  EXPECT_EQ(log().Count(engine::LogType::Warning, "not bound, dropped OnGetEngineMessage message <1 bytes>"), 1u);
}

TEST_F(SDKListenerTest, TheScriptsReachTheListenerThroughItsExport) {
  Listener().Init();
  lua::LuaEnv& env = *LuaManager::GetUniqueEnv();
  env.DoString("SDKListener.Instance:PayCancel('from lua') SDKListener.Instance:OnGetEngineMessage('hello')");
  // No frame has to run: calls from a script are on the main thread already and reach the
  // singleton directly.
  EXPECT_EQ(Received(), (std::vector<std::string>{R"({"type":"OnPayCancel"})", "hello"}));
}

}  // namespace
