// Loopback WebSocket servers for the WebSocket benchmarks (Beast, 127.0.0.1 port 0):
//   FloodWebSocketServer    sends every connection the prepared messages, one after the other, as fast
//                           as the connection takes them;
//   CountingWebSocketServer checks each message a client sends (length and check word, against its own
//                           scrambler state) and counts them, with a digest of their bytes, so that two
//                           clients' runs can be shown to have sent the same messages.
// Threads: each server runs every socket operation on a thread of its own; the public members may be
// called from any thread.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/net/ProtoCompromise.h"
#include "framework/net/WebSocketMessage.h"
#include "tests/support/Loopback.h"

namespace bench {

namespace websocketbench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// The accept loop and the thread both servers share; Derived::Serve takes each accepted stream.
template <class Derived>
class ServerBase {
 public:
  ServerBase() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_port = test::BindLoopback(fd, 16);
    if (m_port == 0) {
      if (fd >= 0) ::close(fd);
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_acceptor.assign(tcp::v4(), fd);
  }
  ~ServerBase() { Stop(); }
  ServerBase(const ServerBase&) = delete;
  ServerBase& operator=(const ServerBase&) = delete;

  int Port() const { return m_port; }

 protected:
  using Stream = websocket::stream<tcp::socket>;

  void Run() {
    Accept();
    m_thread = std::thread([this] { m_context.run(); });
  }
  // Closes every socket and joins the thread; a derived server calls it first in its destructor, so
  // that no handler runs once its members are gone.
  void Stop() {
    if (!m_thread.joinable()) return;
    asio::post(m_context, [this] {
      beast::error_code ignored;
      m_acceptor.close(ignored);
      for (const auto& stream : m_streams) beast::get_lowest_layer(*stream).close(ignored);
    });
    m_thread.join();
  }

  void Forget(const std::shared_ptr<Stream>& stream) {
    beast::error_code ignored;
    beast::get_lowest_layer(*stream).close(ignored);
    std::erase(m_streams, stream);
  }

 private:
  void Accept() {
    m_acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (!m_acceptor.is_open()) return;
      if (!ec) {
        auto stream = std::make_shared<Stream>(std::move(socket));
        m_streams.push_back(stream);
        stream->binary(true);
        stream->async_accept([this, stream](beast::error_code acceptError) {
          if (acceptError) return Forget(stream);
          static_cast<Derived*>(this)->Serve(stream);
        });
      }
      Accept();
    });
  }

  asio::io_context m_context;
  tcp::acceptor m_acceptor{m_context};
  std::vector<std::shared_ptr<Stream>> m_streams;
  std::thread m_thread;
  int m_port = 0;
};

}  // namespace websocketbench

class FloodWebSocketServer : public websocketbench::ServerBase<FloodWebSocketServer> {
 public:
  // Every connection gets `messages`, each one binary message, in order.
  explicit FloodWebSocketServer(const std::vector<std::vector<std::uint8_t>>& messages) : m_messages(messages) {
    Run();
  }
  ~FloodWebSocketServer() { Stop(); }

  void Serve(const std::shared_ptr<Stream>& stream) { Write(stream, 0); }

 private:
  void Write(const std::shared_ptr<Stream>& stream, std::size_t next) {
    if (next == m_messages.size()) return Drain(stream);
    stream->async_write(websocketbench::asio::buffer(m_messages[next]),
                        [this, stream, next](websocketbench::beast::error_code ec, std::size_t) {
                          if (ec) return Forget(stream);
                          Write(stream, next + 1);
                        });
  }
  // Reads until the client goes, so that its close is answered.
  void Drain(const std::shared_ptr<Stream>& stream, std::shared_ptr<websocketbench::beast::flat_buffer> discard =
                                                        std::make_shared<websocketbench::beast::flat_buffer>()) {
    stream->async_read(*discard, [this, stream, discard](websocketbench::beast::error_code ec, std::size_t) {
      if (ec) return Forget(stream);
      discard->consume(discard->size());
      Drain(stream, discard);
    });
  }

  const std::vector<std::vector<std::uint8_t>>& m_messages;
};

class CountingWebSocketServer : public websocketbench::ServerBase<CountingWebSocketServer> {
 public:
  CountingWebSocketServer() { Run(); }
  ~CountingWebSocketServer() { Stop(); }

  // The state the next messages are checked from; the count and the digest start again.
  void Reset(const ProtoCompromise& key) {
    std::lock_guard lock(m_lock);
    m_key = key;
    m_digest = 0xcbf29ce484222325ull;
    m_bad = 0;
    m_count.store(0);
  }
  std::size_t Count() const { return m_count.load(std::memory_order_acquire); }
  std::size_t Bad() const {
    std::lock_guard lock(m_lock);
    return m_bad;
  }
  // FNV-1a over the bytes of every message since the reset, in order.
  std::uint64_t Digest() const {
    std::lock_guard lock(m_lock);
    return m_digest;
  }

  void Serve(const std::shared_ptr<Stream>& stream) {
    auto buffer = std::make_shared<websocketbench::beast::flat_buffer>();
    Read(stream, buffer);
  }

 private:
  void Read(const std::shared_ptr<Stream>& stream, const std::shared_ptr<websocketbench::beast::flat_buffer>& buffer) {
    stream->async_read(*buffer, [this, stream, buffer](websocketbench::beast::error_code ec, std::size_t) {
      if (ec) return Forget(stream);
      const auto* data = static_cast<const std::uint8_t*>(buffer->cdata().data());
      const std::span<const std::uint8_t> message(data, buffer->size());
      {
        std::lock_guard lock(m_lock);
        if (!WebSocketMessage::Check(m_key, &WebSocketMessage::DefaultCheckWord, message)) ++m_bad;
        for (const std::uint8_t byte : message) m_digest = (m_digest ^ byte) * 0x100000001b3ull;
      }
      m_count.fetch_add(1, std::memory_order_release);
      buffer->consume(buffer->size());
      Read(stream, buffer);
    });
  }

  mutable std::mutex m_lock;
  ProtoCompromise m_key;
  std::uint64_t m_digest = 0xcbf29ce484222325ull;
  std::size_t m_bad = 0;
  std::atomic<std::size_t> m_count{0};
};

}  // namespace bench
