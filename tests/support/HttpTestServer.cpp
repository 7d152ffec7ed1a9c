// Threads: the constructor, Stop and the destructor run on the test's thread; Answer and the content
// provider run on cpp-httplib's worker threads; the rest on any thread, under Impl::mutex.
#include "support/HttpTestServer.h"

#include "support/Loopback.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const std::string* Find(const HttpFields& fields, std::string_view name, bool anyCase) {
  for (const auto& [key, value] : fields) {
    if (anyCase ? SameName(key, name) : key == name) return &value;
  }
  return nullptr;
}

constexpr auto kStartLimit = std::chrono::seconds(5);

}  // namespace

std::string HttpRequestRecord::Header(std::string_view name) const {
  const std::string* value = Find(headers, name, true);
  return value ? *value : std::string();
}

bool HttpRequestRecord::HasHeader(std::string_view name) const { return Find(headers, name, true) != nullptr; }

std::string HttpRequestRecord::Param(std::string_view name) const {
  const std::string* value = Find(params, name, false);
  return value ? *value : std::string();
}

struct HttpTestServer::Impl {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listenEnded{false};
  int port = -1;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, HttpRoute> routes;
  std::vector<HttpRequestRecord> log;
  bool stopping = false;

  // Sleeps on the server's side; false (at once) when the server is stopping.
  bool Wait(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex);
    return !changed.wait_for(lock, duration, [this] { return stopping; });
  }

  void Answer(const httplib::Request& request, httplib::Response& response) {
    HttpRoute route;
    bool found = false;
    {
      std::lock_guard lock(mutex);
      HttpRequestRecord record{request.method, request.path, {}, {}, request.body};
      for (const auto& [name, value] : request.headers) record.headers.emplace_back(name, value);
      for (const auto& [name, value] : request.params) record.params.emplace_back(name, value);
      log.push_back(std::move(record));
      auto it = routes.find(request.path);
      if (it != routes.end()) {
        route = it->second;
        found = true;
      }
    }
    changed.notify_all();
    if (!found) {
      response.status = 404;
      response.set_content("no route for " + request.path, "text/plain");
      return;
    }
    if (route.delay.count() > 0 && !Wait(route.delay)) {
      response.status = 503;
      return;
    }
    if (route.honourIfRange && request.has_header("If-Range") && !request.ranges.empty()) {
      const std::string* validator = Find(route.headers, "ETag", true);
      if (!validator) validator = Find(route.headers, "Last-Modified", true);
      // cpp-httplib 0.11 knows no "If-Range": it slices every answer by the ranges it parsed, so they go
      // when the answer must be the whole file. The request it hands over is its own, not a constant.
      if (!validator || *validator != request.get_header_value("If-Range"))
        const_cast<httplib::Request&>(request).ranges.clear();
    }
    // Left unset for 200, so that cpp-httplib answers a Range request with 206 and the slice.
    if (route.status != 200) response.status = route.status;
    for (const auto& [name, value] : route.headers) response.set_header(name, value);
    if (route.pieceSize == 0 && route.breakAfter == 0) {
      response.set_content(route.body, route.contentType);
      return;
    }
    auto body = std::make_shared<std::string>(std::move(route.body));
    const size_t piece = route.pieceSize > 0 ? route.pieceSize : body->size();
    response.set_content_provider(body->size(), route.contentType,
                                  [this, body, piece, pause = route.pieceDelay, cut = route.breakAfter](
                                      size_t offset, size_t length, httplib::DataSink& sink) {
                                    if (cut > 0 && offset >= cut) return false;
                                    if (offset > 0 && !Wait(pause)) return false;
                                    size_t size = std::min(piece, length);
                                    if (cut > 0) size = std::min(size, cut - offset);
                                    sink.write(body->data() + offset, size);
                                    return true;
                                  });
  }
};

HttpTestServer::HttpTestServer() : m_impl(std::make_unique<Impl>()) {
  Impl& impl = *m_impl;
  // One answer a connection: a kept-alive connection would hold a server thread for seconds after Stop.
  impl.server.set_keep_alive_max_count(1);
  auto answer = [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Answer(request, response);
  };
  impl.server.Get(".*", answer);
  impl.server.Post(".*", answer);
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) throw std::runtime_error("HttpTestServer: cannot bind 127.0.0.1 on a free port");
  impl.thread = std::thread([&impl] {
    impl.server.listen_after_bind();
    impl.listenEnded = true;
  });
  // Stop only works on a running server; until then the thread must not be left to listen forever.
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (!impl.server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!impl.server.is_running()) {
    Stop();
    throw std::runtime_error("HttpTestServer: the server did not start listening");
  }
}

HttpTestServer::~HttpTestServer() { Stop(); }

void HttpTestServer::Stop() {
  Impl& impl = *m_impl;
  if (!impl.thread.joinable()) return;
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
  }
  impl.changed.notify_all();
  // stop() does nothing before the thread is listening, so it is repeated until the thread returns.
  while (!impl.listenEnded) {
    impl.server.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl.thread.join();
}

void HttpTestServer::Route(std::string path, HttpRoute route) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->routes[std::move(path)] = std::move(route);
}

int HttpTestServer::port() const { return m_impl->port; }

std::string HttpTestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(m_impl->port) + std::string(path);
}

std::vector<HttpRequestRecord> HttpTestServer::Requests() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->log;
}

bool HttpTestServer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(m_impl->mutex);
  return m_impl->changed.wait_for(lock, limit, [&] { return m_impl->log.size() >= count; });
}

}  // namespace test
