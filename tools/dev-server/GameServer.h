// The dev-server's game server: listens on 127.0.0.1, reads each client's greeting, descrambles its
// frames and answers the demo's login frame with a welcome frame. Nothing else of the game is served.
// Threads: the constructor starts one accept thread and one thread per connection; the destructor stops
// and joins them all. Port() may be called from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

class GameServer {
 public:
  // The demo's message types: the login request (payload: the account name) and its answer (payload:
  // "welcome " and the name).
  static constexpr std::uint16_t kLoginRequest = 1001;
  static constexpr std::uint16_t kLoginReply = 1002;
  // The scrambler state every connection starts from; the demo's scripts set the same one.
  static constexpr std::int32_t kKey[3] = {1, 2, 3};

  // Throws std::runtime_error when the port cannot be bound. Port 0 picks a free one.
  explicit GameServer(int port);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  int Port() const { return m_port; }

  // A frame as the server sends it: length, type, payload.
  static std::vector<std::uint8_t> Frame(std::uint16_t type, const std::string& payload);

 private:
  void Accept();
  void Serve(int client);

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::vector<int> m_clients;
  std::list<std::thread> m_threads;
  std::thread m_accept;
};

}  // namespace devserver
