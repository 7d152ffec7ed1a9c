// The update-server side of dev-server: serves an update-server tree (bundle-pack --patch) over HTTP on
// 127.0.0.1, read-only, and the login-server list at GET /serverlist. Paths are looked up inside the
// root only; anything else answers 404.
// Threads: Start and Stop on the owner's thread; requests are answered on the server's own threads.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace devserver {

// The login-server list the demo's scripts read (keys as the server-list records name their fields):
// a group "Demo" holding the game server at 127.0.0.1:`gamePort` when one runs, and an empty group
// "Test".
std::string ServerListJson(std::optional<int> gamePort);

class UpdateServer {
 public:
  UpdateServer();
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  // Listens on 127.0.0.1:`port` (0: a port the system picks) and serves `root`, and `serverList` as
  // the answer to GET /serverlist. Returns the port, or throws std::runtime_error when the root is no
  // folder or the port cannot be bound.
  int Start(int port, const std::filesystem::path& root, std::string serverList);
  // Stops listening and joins the server thread; later calls do nothing.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace devserver
