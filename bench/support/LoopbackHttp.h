// An HTTP server on 127.0.0.1 for the benchmarks (cpp-httplib, ranges answered), serving bodies held in
// memory in 1 MB pieces.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace bench {

class LoopbackHttp {
 public:
  LoopbackHttp() = default;
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;
  ~LoopbackHttp() {
    if (!m_thread.joinable()) return;
    m_server.stop();
    m_thread.join();
  }

  // Routes are added before Start.
  httplib::Server& server() { return m_server; }
  // `etag`, when given, is sent with every answer, as a server that versions its files does.
  void ServeBody(const std::string& path, std::shared_ptr<const std::string> body, const char* type,
                 std::string etag = {}) {
    m_server.Get(path, [body = std::move(body), type, etag](const httplib::Request&, httplib::Response& response) {
      if (!etag.empty()) response.set_header("ETag", etag);
      response.set_content_provider(body->size(), type, [body](size_t offset, size_t length, httplib::DataSink& sink) {
        sink.write(body->data() + offset, std::min<size_t>(length, 1 << 20));
        return true;
      });
    });
  }

  void Start() {
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::yield();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

 private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
};

}  // namespace bench
