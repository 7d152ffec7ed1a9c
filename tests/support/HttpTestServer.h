// A loopback HTTP server for tests: cpp-httplib on 127.0.0.1, on a port the system picks, answering
// scripted routes and logging every request it gets. The constructor starts it and the destructor (or
// Stop) stops it, so no test leaves one running; delays inside routes end early when it stops.
// Threads: Route, Requests and WaitForRequests may be called from any thread (the test's, usually);
// the answers run on the server's own threads; the routes and the log are guarded by one lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// What one path answers, to GET, HEAD and POST alike (HEAD gets the headers of the GET answer). A GET
// with a Range header gets 206 with the asked slice of `body`, unless it also carries an "If-Range" that
// is not the route's ETag header (else its Last-Modified header): then it gets the whole body, as HTTP
// says.
struct HttpRoute {
  int status = 200;
  std::string body = {};
  std::string contentType = "application/octet-stream";
  HttpFields headers = {};
  // Waits this long before answering.
  std::chrono::milliseconds delay{0};
  // Above 0: the body goes out in pieces of this many bytes, `pieceDelay` apart, under a Content-Length
  // known from the start (a slow download whose progress can be watched).
  size_t pieceSize = 0;
  std::chrono::milliseconds pieceDelay{0};
  // Above 0: the answer breaks off after this many bytes of the body (counted from the start of the
  // body, not of the slice) and the connection is dropped, as when a phone loses its network.
  size_t breakAfter = 0;
  // False: "If-Range" is ignored and every range is answered from `body`, as some servers do.
  bool honourIfRange = true;
};

struct HttpRequestRecord {
  std::string method;
  std::string path;
  HttpFields headers;
  // Query parameters and url-encoded form fields, decoded.
  HttpFields params;
  std::string body;

  // Names compare without case; "" when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // "" when absent.
  std::string Param(std::string_view name) const;
};

class HttpTestServer {
 public:
  // Throws std::runtime_error when it cannot bind or does not come up.
  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Sets (or replaces) what `path` answers. A path without a route answers 404.
  void Route(std::string path, HttpRoute route);

  int port() const;
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(std::string_view path) const;

  // Every request so far, in arrival order; a request is logged as it arrives, before its answer.
  std::vector<HttpRequestRecord> Requests() const;
  // Waits until `count` requests arrived; false when they did not within `limit`.
  bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

  // Ends delays in progress, stops listening and joins the server's threads. Later calls do nothing.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace test
