/*
 * Serves a folder and one fixed JSON answer over HTTP, with one thread running the listening loop.
 * Start sets up the mount, the route and the logger, binds the port and only then starts that
 * thread, so a bad root or a taken port throws to the caller with no thread to clean up. Stop ends
 * the loop and joins the thread, and the destructor goes through it.
 */
#include "tools/dev-server/UpdateServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <utility>

namespace devserver {

struct UpdateServer::Impl {
  httplib::Server server;
  std::thread thread;
};

std::string ServerListJson(std::optional<int> gamePort) {
  nlohmann::json servers = nlohmann::json::array();
  if (gamePort)
    servers.push_back(
        {{"Id", 1}, {"Info", "dev-server"}, {"Status", 1}, {"Url", "127.0.0.1:" + std::to_string(*gamePort)}});
  const nlohmann::json list = {{"Groups",
                                {{{"Order", 1}, {"Name", "Demo"}, {"Servers", servers}},
                                 {{"Order", 2}, {"Name", "Test"}, {"Servers", nlohmann::json::array()}}}}};
  return list.dump();
}

UpdateServer::UpdateServer() : m_impl(std::make_unique<Impl>()) {}

UpdateServer::~UpdateServer() { Stop(); }

int UpdateServer::Start(int port, const std::filesystem::path& root, std::string serverList) {
  if (!std::filesystem::is_directory(root))
    throw std::runtime_error("update server: the root " + root.string() + " is not a folder");
  // The mount point refuses paths that climb out of the root.
  if (!m_impl->server.set_mount_point("/", root.string()))
    throw std::runtime_error("update server: cannot serve " + root.string());
  // Files of the tree come first; the tree has no file of this name.
  m_impl->server.Get("/serverlist",
                     [serverList = std::move(serverList)](const httplib::Request&, httplib::Response& response) {
                       response.set_content(serverList, "application/json");
                     });
  m_impl->server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    std::fprintf(stderr, "dev-server: update %s %s -> %d\n", request.method.c_str(), request.path.c_str(),
                 response.status);
  });
  // Both branches end in the bound port or -1; bind_to_port itself gives only a bool.
  const int bound = port == 0 ? m_impl->server.bind_to_any_port("127.0.0.1")
                              : (m_impl->server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) throw std::runtime_error("update server: cannot listen on 127.0.0.1:" + std::to_string(port));
  // The wait below makes sure that a Stop right after Start finds a running loop to end.
  m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
  while (!m_impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

void UpdateServer::Stop() {
  // Not joinable before a Start, after one that threw and after an earlier Stop.
  if (!m_impl->thread.joinable()) return;
  m_impl->server.stop();
  m_impl->thread.join();
}

}  // namespace devserver
