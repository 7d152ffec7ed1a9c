// Shared by the message tests: a Lua host whose "NetMessageMgr.Process" records every delivered message,
// and a fresh message queue per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/lua/Lua.h"
#include "framework/net/MessageProcesser.h"
#include "framework/scripting/LuaManager.h"
#include "support/ProcessReset.h"

namespace test {

struct Delivered {
  int type;
  std::string payload;
  friend bool operator==(const Delivered&, const Delivered&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Delivered& d) {
  out << "{" << d.type << ", ";
  for (unsigned char c : d.payload) out << std::hex << static_cast<int>(c) << ' ';
  return out << std::dec << "}";
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

inline std::vector<std::uint8_t> Raw(const std::string& bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

class MessageQueueTest : public ProcessResetTest {
 protected:
  void SetUp() override {
    LuaManager::Instance().luaEnv = std::make_unique<engine::lua::LuaEnv>();
    env().ExportFunction("HostRecord", [this](int type, std::string payload) {
      m_delivered.push_back(Delivered{type, std::move(payload)});
    });
  }
  void TearDown() override {
    if (!env().IsDisposed()) {
      EXPECT_EQ(lua_gettop(env().State()), 0) << "a call left values on the Lua stack";
    }
    ProcessResetTest::TearDown();
  }

  engine::lua::LuaEnv& env() { return *LuaManager::Instance().luaEnv; }
  engine::LogCapture& log() { return m_log; }

  // Binds the recording handler; `body` runs before the record (it may raise or queue).
  void BindRecorder(const std::string& body = "") {
    env().DoString("NetMessageMgr = { Process = function(t, s) " + body + " HostRecord(t, s) end }");
    LuaMessage::InitAction();
  }

  // One frame's drain: what reached the scripts, in order.
  std::vector<Delivered> Drain() {
    m_delivered.clear();
    MessageProcesser::Instance().Update();
    return m_delivered;
  }

  std::vector<Delivered> m_delivered;

 private:
  engine::LogCapture m_log;
};

}  // namespace test
