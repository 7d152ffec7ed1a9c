// Any thread: every call works on its own curl handle and its own answer.
#include "framework/net/HttpServerConnection.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Text.h"
#include "engine/web/NoProxy.h"

namespace HttpServer {
namespace {

// A longer redirect chain makes the transfer fail, which the caller sees as an HttpRequestError
// with TimedOut() false. The type is long because curl reads numeric options as long.
constexpr long kMaxRedirects = 32;

// A NUL would cut the text short inside curl, and a line break would start a header of the caller's making.
bool BreaksHeaderLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos; }

// Safe to call from any thread: the first caller initialises curl, the others wait for it.
void InitCurlOnce() {
  static const bool initialised = [] {
    // Must run before the first curl_easy_init, which would otherwise do this global set-up
    // itself, and not safely from several threads in every curl build.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)initialised;
}

// Filled by the two callbacks below while curl_easy_perform runs. It lives on the calling thread's
// stack, so it needs no lock.
struct Answer {
  engine::WebHeaders headers;
  std::vector<uint8_t> body;
};

// curl calls this once per complete header line, which is not NUL-terminated, hence the explicit
// length. Any return value other than the size received would make curl abort the transfer.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto& answer = *static_cast<Answer*>(user);
  const std::string_view line(data, size * count);
  // Each redirect and each interim answer starts with its own status line; only the last one's headers count.
  if (line.rfind("HTTP/", 0) == 0) {
    // With a 302 followed by a 200, the Location of the 302 is dropped here and only the headers
    // of the 200 remain.
    answer.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    // Split at the first colon only: "Host: a:80" gives "Host" and "a:80". A repeated name gets an
    // entry of its own, and the blank line that ends the headers has no colon and is ignored.
    answer.headers.emplace_back(std::string(engine::Trim(line.substr(0, colon))),
                                std::string(engine::Trim(line.substr(colon + 1))));
  }
  return size * count;
}

// The body arrives in pieces of any size, so each one is appended; a return value that differs
// from the size received would abort the transfer.
size_t OnBodyData(char* data, size_t size, size_t count, void* user) {
  auto& answer = *static_cast<Answer*>(user);
  answer.body.insert(answer.body.end(), data, data + size * count);
  return size * count;
}

// Owns the curl handle and its header list together, so that every exit, the throwing ones
// included, frees both. curl does not copy the list, so it has to stay alive until the transfer is
// over.
class EasyHandle {
 public:
  EasyHandle() : m_easy(curl_easy_init()) {}
  ~EasyHandle() {
    if (m_easy) curl_easy_cleanup(m_easy);
    if (m_headers) curl_slist_free_all(m_headers);
  }
  // A copy would free the same handle and list twice.
  EasyHandle(const EasyHandle&) = delete;
  EasyHandle& operator=(const EasyHandle&) = delete;

  CURL* get() const { return m_easy; }
  void AddHeader(const std::string& line) { m_headers = curl_slist_append(m_headers, line.c_str()); }
  curl_slist* headers() const { return m_headers; }

 private:
  CURL* m_easy;
  curl_slist* m_headers = nullptr;
};

}  // namespace

// The base class is initialised first, so the message has read paramName before it is moved into
// the member.
ArgumentError::ArgumentError(std::string paramName, const std::string& problem)
    : std::invalid_argument(problem + " (parameter \"" + paramName + "\")"), m_paramName(std::move(paramName)) {}

HttpRequestError::HttpRequestError(const std::string& message, bool timedOut)
    : std::runtime_error(message), m_timedOut(timedOut) {}

HttpResponse::HttpResponse(long statusCode, engine::WebHeaders headers, std::vector<uint8_t> body)
    : m_statusCode(statusCode), m_headers(std::move(headers)), m_body(std::move(body)) {}

std::string HttpResponse::GetResponseHeader(std::string_view name) const {
  for (const auto& [key, value] : m_headers) {
    // The first match wins; when a header such as Set-Cookie came several times, the others are
    // reached only through Headers().
    if (engine::SameHeaderName(key, name)) return value;
  }
  return {};
}

// All arguments are checked before curl is touched, so a refused call sends nothing. After that
// the transfer runs to its end on this thread, and the callbacks' results are moved into the
// response.
std::unique_ptr<HttpResponse> HttpServerConnection::CreateGetHttpResponse(const std::string& url,
                                                                          std::optional<int> timeout,
                                                                          const std::string& userAgent,
                                                                          const std::string& cookies) {
  if (url.empty()) throw ArgumentError("url", "CreateGetHttpResponse needs an address to GET");
  const auto schemeEnd = url.find("://");
  // Refuses "host/path", which has no scheme, and "://host", whose scheme is empty.
  if (schemeEnd == std::string::npos || schemeEnd == 0) {
    throw ArgumentError("url", "CreateGetHttpResponse: \"" + url + "\" is not an absolute address");
  }
  // Zero has to be refused because curl takes it as no limit at all; a caller who wants no limit
  // passes no value.
  if (timeout && *timeout <= 0) {
    throw ArgumentError("timeout", "CreateGetHttpResponse: the time limit " + std::to_string(*timeout) + " ms for " +
                                       url + " is not a positive number of milliseconds");
  }
  if (BreaksHeaderLine(userAgent)) {
    throw ArgumentError("userAgent", "CreateGetHttpResponse: the user agent for " + url +
                                         " holds a line break or NUL, which would forge header lines");
  }
  if (BreaksHeaderLine(cookies)) {
    throw ArgumentError("cookies", "CreateGetHttpResponse: the cookies for " + url +
                                       " hold a line break or NUL, which would forge header lines");
  }
  const std::string scheme = url.substr(0, schemeEnd);
  // The comparison ignores case, so "HTTPS" passes. The check comes after the others: a bad
  // timeout throws even for an address that would give null.
  if (!engine::SameHeaderName(scheme, "http") && !engine::SameHeaderName(scheme, "https")) return nullptr;

  InitCurlOnce();
  EasyHandle easy;
  if (!easy.get()) throw HttpRequestError("CreateGetHttpResponse: cannot start a request for " + url, false);
  // Zeroed so that its first byte tells later whether curl wrote a reason.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Answer answer;
  const std::string& noProxy = engine::NoProxyList();
  const std::string agent = userAgent.empty() ? std::string(DefaultUserAgent) : userAgent;

  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
  // Signals cannot reach the thread that set a time limit; the other threads would get them instead.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets need their own limit, since the scheme check above sees only the first
  // address.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate names the host that was asked for; the option above checks only
  // who issued it.
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
  // The cast matters: the option is read as a long through variable arguments, where an int may
  // have another size.
  if (timeout) curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(*timeout));
  if (!cookies.empty()) easy.AddHeader("Cookie: " + cookies);
  // Set only once the list is complete, because appending to an empty list gives a new head
  // pointer.
  if (easy.headers()) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, easy.headers());
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, static_cast<void*>(&answer));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBodyData);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, static_cast<void*>(&answer));

  // Blocks until the exchange ends. An HTTP error status is no failure to curl here, so a 404
  // still gives CURLE_OK and is returned as a response.
  const CURLcode code = curl_easy_perform(handle);
  if (code == CURLE_OPERATION_TIMEDOUT) {
    // curl has a connect limit of its own, so a time-out can occur even when the caller set none.
    const std::string limit = timeout ? " (limit " + std::to_string(*timeout) + " ms)" : "";
    throw HttpRequestError("GET " + url + ": " + std::string(engine::WebRequest::TimeoutError) + limit, true);
  }
  if (code != CURLE_OK) {
    // The buffer's text is more specific; the general text for the code stands in when curl left
    // it empty.
    throw HttpRequestError("GET " + url + " failed: " + (errorBuffer[0] ? errorBuffer : curl_easy_strerror(code)),
                           false);
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return std::make_unique<HttpResponse>(status, std::move(answer.headers), std::move(answer.body));
}

// The url is checked before the encoding, so a call lacking both is refused for "url". The other
// arguments are not read.
std::unique_ptr<HttpResponse> HttpServerConnection::CreatePostHttpResponse(
    const std::string& url, const std::map<std::string, std::string>& parameters, int timeout,
    const std::string& userAgent, const std::optional<std::string>& requestEncoding,
    const std::map<std::string, std::string>& cookies) {
  if (url.empty()) throw ArgumentError("url", "CreatePostHttpResponse needs an address to POST to");
  if (!requestEncoding) throw ArgumentError("requestEncoding", "CreatePostHttpResponse needs a text encoding");
  throw std::logic_error("CreatePostHttpResponse: no POST is made here, so nothing was sent to " + url +
                         "; form POSTs go through HttpWorker");
}

}  // namespace HttpServer
