// Threads: the Impl members marked (server) run on the server thread, inside its io_context, with every
// Beast handler; the public members run on the test's thread and reach the server through the lock and
// posted jobs.
#include "support/WebSocketTestServer.h"

#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <stdexcept>
#include <utility>

#include "support/Loopback.h"

namespace test {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// One queued action; bytes is filled for Kind::Bytes alone. Closes and resets share the queue with
// messages, so a Close queued after two messages waits for both.
struct Output {
  enum class Kind { Bytes, Close, Reset } kind = Kind::Bytes;
  std::vector<std::uint8_t> bytes;
};

// One connection with the buffers its asynchronous operations work on. Each handler captures the
// shared_ptr, which keeps those buffers alive until the handler has run, even after End has
// dropped the session from the list.
struct Session {
  explicit Session(tcp::socket socket) : ws(std::move(socket)) {}
  websocket::stream<tcp::socket> ws;
  beast::flat_buffer requestBuffer;
  http::request<http::string_body> request;
  http::response<http::string_body> refusal;
  beast::flat_buffer message;
  // Holds the bytes of the write in progress, since asio::buffer refers to them without copying.
  std::vector<std::uint8_t> writing;
  bool open = false;
  // Set while a write or a close is under way: Beast allows one write at a time on a stream, so
  // Pump waits for this to clear.
  bool busy = false;
  bool ended = false;
};

}  // namespace

// The members from handshake to output are shared by both threads and are touched under the lock.
// The sessions and their flags belong to the server thread and need none.
struct WebSocketTestServer::Impl {
  asio::io_context context;
  tcp::acceptor acceptor{context};
  std::thread thread;

  mutable std::mutex lock;
  Handshake handshake = Handshake::Accept;
  ProtoCompromise key;
  WebSocketMessage::CheckWordFunction checkWord = &WebSocketMessage::DefaultCheckWord;
  bool countOnly = false;
  int connections = 0;
  bool peerOpen = false;
  std::size_t count = 0;
  std::vector<GameFrame> frames;
  std::vector<std::vector<std::uint8_t>> messages;
  std::vector<std::string> bad;
  std::deque<Output> output;

  // (server) The connection the output goes to, and every connection still open.
  std::shared_ptr<Session> current;
  std::vector<std::shared_ptr<Session>> sessions;

  // (server)
  void Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      // Closing the acceptor ends the loop here. Arming another accept would leave work in the
      // context, and run() would not return.
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!ec) Start(std::make_shared<Session>(std::move(socket)));
      Accept();
    });
  }

  // (server)
  void Start(const std::shared_ptr<Session>& s) {
    Handshake mode;
    {
      std::lock_guard guard(lock);
      ++connections;
      peerOpen = true;
      // Copied once as the connection arrives, so a later SetHandshake changes later connections
      // and not this one.
      mode = handshake;
    }
    // The newest connection takes over the output. An older one stays open and its messages are
    // still recorded, but nothing more is sent to it.
    current = s;
    sessions.push_back(s);
    // The upgrade request is read as plain HTTP from the TCP socket, which leaves the server free
    // to stall or refuse before the WebSocket layer answers.
    http::async_read(
        s->ws.next_layer(), s->requestBuffer, s->request, [this, s, mode](beast::error_code ec, std::size_t) {
          if (ec) return End(s);
          // A stalled handshake keeps the socket and answers nothing; it only sees the
          // client go.
          if (mode == Handshake::Stall) {
            // A client that closes makes the socket readable, which completes this wait.
            s->ws.next_layer().async_wait(tcp::socket::wait_read, [this, s](beast::error_code) { End(s); });
            return;
          }
          if (mode == Handshake::Refuse) {
            // 11 is Beast's way to write HTTP/1.1. The response lives in the session because
            // async_write needs it until its handler runs; prepare_payload sets the
            // Content-Length, 8 for "no entry".
            s->refusal = http::response<http::string_body>(http::status::forbidden, 11);
            s->refusal.body() = "no entry";
            s->refusal.prepare_payload();
            http::async_write(s->ws.next_layer(), s->refusal, [this, s](beast::error_code, std::size_t) { End(s); });
            return;
          }
          s->ws.async_accept(s->request, [this, s](beast::error_code acceptError) {
            if (acceptError) return End(s);
            // Must be set before Pump, which does nothing on a connection that is not open. Output
            // queued before or during the handshake starts to go out here.
            s->open = true;
            s->ws.binary(true);
            Read(s);
            Pump();
          });
        });
  }

  // (server)
  void Read(const std::shared_ptr<Session>& s) {
    s->ws.async_read(s->message, [this, s](beast::error_code ec, std::size_t) {
      if (ec) return End(s);
      const auto* data = static_cast<const std::uint8_t*>(s->message.cdata().data());
      const std::span<const std::uint8_t> bytes(data, s->message.size());
      {
        // Held across the check, because the key and the check word it uses can be replaced from
        // the test's thread. A message that fails is still counted, and its raw bytes are kept
        // unless only counting.
        std::lock_guard guard(lock);
        ++count;
        std::string why;
        const auto checked = WebSocketMessage::Check(key, checkWord, bytes, &why);
        if (!checked) bad.push_back(why);
        if (!countOnly) {
          messages.emplace_back(bytes.begin(), bytes.end());
          if (checked)
            frames.push_back(
                GameFrame{checked->type, std::vector<std::uint8_t>(checked->payload.begin(), checked->payload.end())});
        }
      }
      // async_read appends to the buffer, so without this the next message would be checked with
      // the old one in front of it.
      s->message.consume(s->message.size());
      Read(s);
    });
  }

  // (server) Carries out the next queued output on the current connection once it is open.
  void Pump() {
    // Starts at most one operation, and each finished write calls it again until the queue is
    // empty. Calling it at a wrong moment costs nothing: the output stays queued for the next
    // call.
    const std::shared_ptr<Session> s = current;
    if (!s || !s->open || s->busy || s->ended) return;
    Output next;
    {
      std::lock_guard guard(lock);
      if (output.empty()) return;
      next = std::move(output.front());
      // Taken off before it is sent, so the lock is not held during the operation and the bytes in
      // flight no longer count as pending.
      output.pop_front();
    }
    switch (next.kind) {
      case Output::Kind::Bytes:
        s->busy = true;
        s->writing = std::move(next.bytes);
        s->ws.async_write(asio::buffer(s->writing), [this, s](beast::error_code ec, std::size_t) {
          s->busy = false;
          if (ec) return End(s);
          Pump();
        });
        return;
      case Output::Kind::Close:
        // Never cleared again: nothing may be written after the close frame, and End follows in
        // any case.
        s->busy = true;
        s->ws.async_close(websocket::close_code::normal, [this, s](beast::error_code) { End(s); });
        return;
      case Output::Kind::Reset: {
        beast::error_code ignored;
        // A linger time of zero makes the close in End abort the connection with a TCP reset
        // instead of an orderly shutdown.
        s->ws.next_layer().set_option(asio::socket_base::linger(true, 0), ignored);
        End(s);
        return;
      }
    }
  }

  // (server)
  void End(const std::shared_ptr<Session>& s) {
    // Closing the socket aborts the operations still waiting on it, and their handlers call End as
    // well; those later calls stop here.
    if (s->ended) return;
    s->ended = true;
    beast::error_code ignored;
    s->ws.next_layer().close(ignored);
    std::erase(sessions, s);
    // An older connection that ends must not mark the newer one closed or drop its output. When
    // the current one ends, the rest of its queue goes, so it cannot reach the next client.
    if (s == current) {
      std::lock_guard guard(lock);
      peerOpen = false;
      output.clear();
    }
  }

  // Moves the work to the server thread, the one place where sockets may be touched.
  void Post() {
    asio::post(context, [this] { Pump(); });
  }
};

WebSocketTestServer::WebSocketTestServer() : m_impl(std::make_unique<Impl>()) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  m_port = BindLoopback(fd, 16);
  if (m_port == 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("WebSocketTestServer: cannot listen on 127.0.0.1");
  }
  // From here the acceptor owns the descriptor and closes it.
  m_impl->acceptor.assign(tcp::v4(), fd);
  // Armed before the thread starts, because run() returns at once when the context has no work.
  m_impl->Accept();
  Impl* impl = m_impl.get();
  m_impl->thread = std::thread([impl] { impl->context.run(); });
}

WebSocketTestServer::~WebSocketTestServer() {
  Impl* impl = m_impl.get();
  // The sockets are closed on their own thread. Once the aborted handlers have run, no work is
  // left, run() returns and the join can finish.
  asio::post(impl->context, [impl] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    // A copy, because End erases from sessions while this loop runs.
    const auto open = impl->sessions;
    for (const auto& s : open) impl->End(s);
  });
  m_impl->thread.join();
}

// All three parts change under one lock, so no message is checked against a half-replaced state.
void WebSocketTestServer::SetKey(std::int32_t k1, std::int32_t k2, std::int32_t k3) {
  std::lock_guard guard(m_impl->lock);
  m_impl->key.k1 = k1;
  m_impl->key.k2 = k2;
  m_impl->key.k3 = k3;
}

void WebSocketTestServer::SetHandshake(Handshake handshake) {
  std::lock_guard guard(m_impl->lock);
  m_impl->handshake = handshake;
}

void WebSocketTestServer::SetCheckWord(WebSocketMessage::CheckWordFunction checkWord) {
  std::lock_guard guard(m_impl->lock);
  m_impl->checkWord = std::move(checkWord);
}

void WebSocketTestServer::SetCountOnly(bool countOnly) {
  std::lock_guard guard(m_impl->lock);
  m_impl->countOnly = countOnly;
}

void WebSocketTestServer::SendMessage(std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard guard(m_impl->lock);
    m_impl->output.push_back(Output{Output::Kind::Bytes, std::move(bytes)});
  }
  m_impl->Post();
}

void WebSocketTestServer::Close() {
  {
    std::lock_guard guard(m_impl->lock);
    m_impl->output.push_back(Output{Output::Kind::Close, {}});
  }
  m_impl->Post();
}

void WebSocketTestServer::Reset() {
  {
    std::lock_guard guard(m_impl->lock);
    m_impl->output.push_back(Output{Output::Kind::Reset, {}});
  }
  m_impl->Post();
}

int WebSocketTestServer::Connections() const {
  std::lock_guard guard(m_impl->lock);
  return m_impl->connections;
}

bool WebSocketTestServer::IsPeerOpen() const {
  std::lock_guard guard(m_impl->lock);
  return m_impl->peerOpen;
}

std::vector<GameFrame> WebSocketTestServer::Frames() const {
  std::lock_guard guard(m_impl->lock);
  return m_impl->frames;
}

std::size_t WebSocketTestServer::MessageCount() const {
  std::lock_guard guard(m_impl->lock);
  return m_impl->count;
}

std::vector<std::vector<std::uint8_t>> WebSocketTestServer::Messages() const {
  std::lock_guard guard(m_impl->lock);
  return m_impl->messages;
}

std::vector<std::string> WebSocketTestServer::BadMessages() const {
  std::lock_guard guard(m_impl->lock);
  return m_impl->bad;
}

// Messages of 10 and 5 bytes give 15, then 5 once the first is taken for sending; a queued close
// or reset adds 0.
std::size_t WebSocketTestServer::PendingOutput() const {
  std::lock_guard guard(m_impl->lock);
  std::size_t bytes = 0;
  for (const Output& o : m_impl->output) bytes += o.bytes.size();
  return bytes;
}

}  // namespace test
