// Shared by the WebSocket tests: the connection fixture's Lua host and TCP game server, and a loopback
// WebSocket server whose key follows the client's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameServerFixture.h"
#include "framework/net/WebSocketConnection.h"
#include "support/WebSocketTestServer.h"

namespace test {

class WebSocketFixture : public GameServerFixture {
 protected:
  void SetUp() override {
    GameServerFixture::SetUp();
    SetKeys(171, 172, 170);
  }

  void TearDown() override {
    EXPECT_TRUE(Ws().Shutdown()) << "the I/O thread did not end";
    GameServerFixture::TearDown();
  }

  // The client's state, and the state both servers expect its next messages from.
  void SetKeys(std::int32_t k1, std::int32_t k2, std::int32_t k3) {
    SetKey(k1, k2, k3);
    m_ws.SetKey(k1, k2, k3);
  }

  WebSocketConnection& Ws() { return WebSocketConnection::Instance(); }

  using GameServerFixture::ConnectAndWait;
  void ConnectAndWait(WebSocketTestServer& server) {
    Ws().Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(WaitUntil([&] { return Ws().IsConnected(); })) << "no open connection";
  }

  // Lines of exactly this text and type.
  std::size_t Lines(engine::LogType type, std::string_view text) {
    std::size_t count = 0;
    for (const auto& line : log().Lines())
      if (line.type == type && line.text == text) ++count;
    return count;
  }
  std::size_t Opened() { return Lines(engine::LogType::Info, "OnOpen连接成功"); }
  std::size_t Closed() { return Lines(engine::LogType::Info, "WebSocket is now Closed!"); }
  std::size_t Failures() { return log().Count(engine::LogType::Error, "OnError连接失败,reason:"); }

  static std::vector<std::uint8_t> Concat(const std::vector<std::vector<std::uint8_t>>& parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  WebSocketTestServer m_ws;
};

}  // namespace test
