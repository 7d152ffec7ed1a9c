// Shared by the web tests: a Player on the virtual clock, a loopback server, and a bounded pump that
// runs frames (each drains the main-thread queue) until an operation is done.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebRequest.h"
#include "support/HttpTestServer.h"
#include "support/PlayerFixture.h"

namespace test {

class WebTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    m_server = std::make_unique<HttpTestServer>();
  }
  void TearDown() override {
    // The web thread first: nothing may still be talking to the server, or to the Player's queue.
    engine::WebRequest::ShutdownAll();
    m_server.reset();
    PlayerFixture::TearDown();
  }

  HttpTestServer& server() { return *m_server; }

  // Runs frames until `done()` holds, calling `each()` after every frame; false when it never held.
  template <class Done, class Each>
  bool PumpUntil(Done done, Each each) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      player().RunFrame(0.02f);
      each();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  template <class Done>
  bool PumpUntil(Done done) {
    return PumpUntil(done, [] {});
  }
  template <class Operation>
  bool Finish(const std::shared_ptr<Operation>& operation) {
    return PumpUntil([&] { return operation->IsDone(); });
  }

  // Sends `request` and runs frames until it is done.
  bool SendAndFinish(const std::shared_ptr<engine::WebRequest>& request) { return Finish(request->SendWebRequest()); }

  static std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  // A body that text handling would break: NUL bytes inside, high bytes, and long enough for curl to
  // hand it over in several pieces.
  static std::string BinaryBody(size_t size) {
    std::string body;
    body.reserve(size);
    for (size_t i = 0; i < size; ++i) body.push_back(static_cast<char>((i * 7) % 256));
    return body;
  }

 private:
  std::unique_ptr<HttpTestServer> m_server;
};

}  // namespace test
