// A blocking HTTP GET for the scripts, for the few places that want an answer before they go on.
// Threads: CreateGetHttpResponse and CreatePostHttpResponse may be called from any thread; a GET
// blocks the thread that calls it, and touches nothing that belongs to the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/WebRequest.h"

namespace HttpServer {

// A call refused for one of its arguments, named by ParamName().
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(std::string paramName, const std::string& problem);
  const std::string& ParamName() const { return m_paramName; }

 private:
  std::string m_paramName;
};

// A GET that got no answer: refused, unreachable, broken off or out of time.
class HttpRequestError : public std::runtime_error {
 public:
  HttpRequestError(const std::string& message, bool timedOut);
  bool TimedOut() const { return m_timedOut; }

 private:
  bool m_timedOut;
};

// The final answer of a GET (after redirects), whatever its status.
class HttpResponse {
 public:
  HttpResponse(long statusCode, engine::WebHeaders headers, std::vector<uint8_t> body);

  long StatusCode() const { return m_statusCode; }
  // Names compare without case; "" when absent.
  std::string GetResponseHeader(std::string_view name) const;
  const engine::WebHeaders& Headers() const { return m_headers; }
  const std::vector<uint8_t>& Bytes() const { return m_body; }
  // The bytes as they came, with no decoding.
  std::string Text() const { return std::string(m_body.begin(), m_body.end()); }

 private:
  long m_statusCode;
  engine::WebHeaders m_headers;
  std::vector<uint8_t> m_body;
};

class HttpServerConnection {
 public:
  static constexpr std::string_view DefaultUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";

  // GETs `url` with the user agent `userAgent` (DefaultUserAgent when empty) and, when `cookies` is not
  // empty, the header "Cookie" holding it; `timeout` limits the whole exchange, in milliseconds.
  // Returns the answer of any HTTP status; null for an address that is not http(s), which has no HTTP
  // answer (nothing is sent). Throws ArgumentError for an empty or relative url, a timeout that is not
  // positive, or a user agent or cookie text that would break the header lines; HttpRequestError when
  // no answer came.
  static std::unique_ptr<HttpResponse> CreateGetHttpResponse(const std::string& url, std::optional<int> timeout,
                                                             const std::string& userAgent, const std::string& cookies);

  // Sends nothing, ever: throws ArgumentError naming "url" for an empty url, "requestEncoding" for a
  // missing encoding, and otherwise a std::logic_error saying that no POST is made here (form POSTs go
  // through HttpWorker).
  static std::unique_ptr<HttpResponse> CreatePostHttpResponse(const std::string& url,
                                                              const std::map<std::string, std::string>& parameters,
                                                              int timeout, const std::string& userAgent,
                                                              const std::optional<std::string>& requestEncoding,
                                                              const std::map<std::string, std::string>& cookies);
};

}  // namespace HttpServer
