// Shared by the connection tests: a Player whose worker cycle is short, a bare Lua host whose
// "NetMessageMgr.Process" records every delivered message and whose "NetworkHelper" singleton counts
// reconnect requests, and a loopback game server.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/core/ActionList.h"
#include "framework/net/MapServer.h"
#include "framework/net/MessageProcesser.h"
#include "framework/net/ProtoCompromise.h"
#include "framework/net/SocketClientConnection.h"
#include "framework/scripting/LuaManager.h"
#include "support/GameTestServer.h"
#include "support/PlayerFixture.h"

namespace test {

struct Received {
  int type;
  std::vector<std::uint8_t> payload;
};

class GameServerFixture : public PlayerFixture {
 protected:
  virtual int CycleMilliseconds() const { return 2; }
  nlohmann::json PlayerSettings() const override { return {{"network", {{"cycleMilliseconds", CycleMilliseconds()}}}}; }

  void SetUp() override {
    PlayerFixture::SetUp();
    LuaManager::Instance().luaEnv = std::make_unique<engine::lua::LuaEnv>();
    engine::lua::LuaEnv& lua = *LuaManager::Instance().luaEnv;
    lua.ExportFunction("HostRecord", [this](int type, std::string payload) {
      m_received.push_back(Received{type, std::vector<std::uint8_t>(payload.begin(), payload.end())});
    });
    lua.ExportFunction("HostReconnect", [this]() { ++m_reconnects; });
    lua.DoString(R"(
      NetMessageMgr = { Process = function(t, s) HostRecord(t, s) end }
      package.preload.NetworkHelper = function()
        local instance = {}
        function instance.DoReconnect(self) HostReconnect() end
        return { Instance = function() return instance end }
      end)");
    // A key stream that is not all zeros, so that a frame scrambled with the wrong state shows.
    SetKey(171, 172, 170);
  }

  void TearDown() override {
    EXPECT_TRUE(MapServer::Shutdown()) << "a worker thread did not end";
    Pump();
    PlayerFixture::TearDown();
  }

  void SetKey(std::int32_t k1, std::int32_t k2, std::int32_t k3) {
    ProtoCompromise& key = ProtoCompromise::Instance();
    key.k1 = k1;
    key.k2 = k2;
    key.k3 = k3;
    m_server.SetKey(k1, k2, k3);
  }

  // The main thread's share of a frame: the action queue, then the messages.
  void Pump() {
    ActionList::Instance().Update();
    MessageProcesser::Instance().Update();
  }
  bool PumpUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
      Pump();
      return condition();
    });
  }

  MapServer& Server() { return MapServer::Instance(); }
  void ConnectAndWait() {
    Server().DisConnect();
    Server().ConnectionServer("127.0.0.1", m_server.Port());
    ASSERT_TRUE(PumpUntil([&] { return Server().IsConnected() && m_server.Greeting().size() == 6; }));
  }

  // A payload that carries its sequence number and bytes derived from it, so that a frame that is cut,
  // joined or repeated shows.
  static std::vector<std::uint8_t> Numbered(std::uint32_t sequence, std::size_t size) {
    std::vector<std::uint8_t> payload(std::max<std::size_t>(size, 4));
    for (int i = 0; i < 4; ++i) payload[i] = static_cast<std::uint8_t>(sequence >> (8 * i));
    for (std::size_t i = 4; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(sequence * 7 + i);
    return payload;
  }

  GameTestServer m_server;
  std::vector<Received> m_received;
  int m_reconnects = 0;
};

}  // namespace test
