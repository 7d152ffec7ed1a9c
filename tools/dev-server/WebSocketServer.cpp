// Threads: Impl's members and every Beast handler run on the server thread; the constructor and the
// destructor on main's thread.
#include "tools/dev-server/WebSocketServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/ProtoCompromise.h"
#include "framework/net/WebSocketMessage.h"
#include "tools/dev-server/GameServer.h"

namespace devserver {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// A client's message is at most the length field's range; anything longer is no message of ours.
constexpr std::size_t kMaxMessage = 0xFFFF;

// One client's state. Pending handlers hold a shared_ptr to it, so the stream and the buffers
// outlive an End that drops it from the list. Each session has its own key, set to the common
// start values.
struct Session {
  explicit Session(tcp::socket socket) : ws(std::move(socket)) {
    key.k1 = GameServer::kKey[0];
    key.k2 = GameServer::kKey[1];
    key.k3 = GameServer::kKey[2];
  }
  websocket::stream<tcp::socket> ws;
  beast::flat_buffer buffer;
  ProtoCompromise key;
  std::deque<std::vector<std::uint8_t>> replies;
  bool writing = false;
};

}  // namespace

struct WebSocketServer::Impl {
  asio::io_context context;
  tcp::acceptor acceptor{context};
  std::vector<std::shared_ptr<Session>> sessions;
  std::thread thread;

  void Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      // The destructor's close completes the pending accept too; returning without a new one lets
      // run() finish. Another failed accept is skipped and the next one armed.
      if (!acceptor.is_open()) return;
      if (!ec) Start(std::make_shared<Session>(std::move(socket)));
      Accept();
    });
  }

  void Start(const std::shared_ptr<Session>& s) {
    sessions.push_back(s);
    s->ws.binary(true);
    // A longer message fails the read with an error, which ends the session.
    s->ws.read_message_max(kMaxMessage);
    s->ws.async_accept([this, s](beast::error_code ec) {
      if (ec) return End(s, "its handshake failed: " + ec.message());
      std::fprintf(stderr, "dev-server: websocket client connected\n");
      Read(s);
    });
  }

  void Read(const std::shared_ptr<Session>& s) {
    s->ws.async_read(s->buffer, [this, s](beast::error_code ec, std::size_t) {
      if (ec) return End(s, ec == websocket::error::closed ? "" : ec.message());
      const auto* data = static_cast<const std::uint8_t*>(s->buffer.cdata().data());
      std::string why;
      const auto checked = WebSocketMessage::Check(s->key, &WebSocketMessage::DefaultCheckWord,
                                                   std::span<const std::uint8_t>(data, s->buffer.size()), &why);
      if (!checked) {
        std::fprintf(stderr, "dev-server: a websocket client's message failed its check (%s); closing it\n",
                     why.c_str());
        // No Read follows a failed check; the close handler ends the session whether or not the
        // closing handshake worked.
        s->ws.async_close(websocket::close_code::policy_error, [this, s](beast::error_code) { End(s, ""); });
        return;
      }
      std::fprintf(stderr, "dev-server: websocket message type %u, %zu bytes\n", checked->type,
                   checked->payload.size());
      if (checked->type == GameServer::kLoginRequest) {
        s->replies.push_back(GameServer::Frame(
            GameServer::kLoginReply, "welcome " + std::string(checked->payload.begin(), checked->payload.end())));
        Write(s);
      }
      // async_read appends to the buffer, so bytes left in it would be checked as part of the next
      // message. It is emptied only here because data points into it.
      s->buffer.consume(s->buffer.size());
      Read(s);
    });
  }

  // Sends one reply and is called again from the handler until the queue is empty, as Beast allows
  // one write at a time. If two logins come close together, the second finds writing set and only
  // queues its frame; the first one's handler sends it.
  void Write(const std::shared_ptr<Session>& s) {
    if (s->writing || s->replies.empty()) return;
    s->writing = true;
    // asio::buffer only refers to the frame's bytes, so the frame stays in the deque until the
    // write is done; push_back on a deque does not move it.
    s->ws.async_write(asio::buffer(s->replies.front()), [this, s](beast::error_code ec, std::size_t) {
      s->writing = false;
      if (ec) return;
      s->replies.pop_front();
      Write(s);
    });
  }

  void End(const std::shared_ptr<Session>& s, const std::string& why) {
    if (!why.empty())
      std::fprintf(stderr, "dev-server: websocket client gone: %s\n", why.c_str());
    else
      std::fprintf(stderr, "dev-server: websocket client gone\n");
    beast::error_code ignored;
    s->ws.next_layer().close(ignored);
    std::erase(sessions, s);
  }
};

WebSocketServer::WebSocketServer(int port) : m_impl(std::make_unique<Impl>()) {
  const auto refuse = [port] {
    return std::runtime_error("websocket server: cannot listen on 127.0.0.1:" + std::to_string(port));
  };
  // Checked before the cast, where 65536 would become 0 and bind a free port instead.
  if (port < 0 || port > 65535) throw refuse();
  beast::error_code ec;
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
  tcp::acceptor& acceptor = m_impl->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  // Each step runs only if the one before worked, so ec keeps the first error.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(16, ec);
  if (ec) throw refuse();
  m_port = m_impl->acceptor.local_endpoint().port();
  // Queued before the thread starts, since run() returns at once when it has no work.
  m_impl->Accept();
  Impl* impl = m_impl.get();
  m_impl->thread = std::thread([impl] { impl->context.run(); });
}

WebSocketServer::~WebSocketServer() {
  Impl* impl = m_impl.get();
  // The acceptor and the sessions belong to the server thread, so the closing is posted to it.
  // Closing makes the pending operations finish with errors, and run() returns once none are left;
  // the join waits for that.
  asio::post(impl->context, [impl] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    for (const auto& s : impl->sessions) s->ws.next_layer().close(ignored);
  });
  m_impl->thread.join();
}

}  // namespace devserver
