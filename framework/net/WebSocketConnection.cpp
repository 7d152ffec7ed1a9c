// Threads: the WebSocketConnection members run on the main thread; every member of Io whose comment
// says "(I/O)" runs on the I/O thread only, inside its io_context, and so do all the Beast handlers.
// What both sides touch: Io::generation (main writes, I/O reads), Io::openGeneration (I/O writes,
// main reads), both atomic, and the pending writes under Io::writeLock.
#include "framework/net/WebSocketConnection.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "framework/core/DebugHelper.h"
#include "framework/net/MessageCreater.h"
#include "framework/net/ProtoCompromise.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace {

int g_shutdownKey;

// One read hands the splitter at most this much: a large message goes in pieces, each split at once.
constexpr std::size_t kReadChunk = 64 * 1024;

void LogOpen() { engine::Debug::Log("OnOpen连接成功"); }
void LogFailure(const std::string& reason) { engine::Debug::LogError("OnError连接失败,reason:" + reason); }
void LogClosed() { engine::Debug::Log("WebSocket is now Closed!"); }

struct Outgoing {
  std::uint64_t generation;
  std::vector<std::uint8_t> bytes;
};

// One connection attempt and, once open, the connection. Every handler holds a share of it, so it
// lives until the last of its operations has finished.
struct Client {
  Client(asio::io_context& context, std::uint64_t generation)
      : resolver(context), ws(context), deadline(context), generation(generation), readBuffer(kReadChunk) {}

  tcp::resolver resolver;
  // On the bare socket: every write of a flood of small messages goes through it, and the time-outs are
  // the deadline's and the WebSocket layer's own.
  websocket::stream<tcp::socket> ws;
  // Bounds the connect with its handshake, and a requested close with the writes before it.
  asio::steady_timer deadline;
  const std::uint64_t generation;
  std::vector<std::uint8_t> readBuffer;
  std::deque<std::vector<std::uint8_t>> outbox;
  websocket::close_code closeCode = websocket::close_code::normal;
  bool open = false;
  bool writing = false;
  bool closeRequested = false;
  bool closeStarted = false;
  bool finished = false;
};

}  // namespace

struct WebSocketConnection::Io {
  // One thread runs it (others only post to it), which lets Asio keep the handlers it queues itself in
  // a list of that thread's own.
  asio::io_context context{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::thread thread;

  // Counts the Connect and Close calls (main thread writes): a client reports itself open only while
  // no later call has come, and a message is written only by the client it was sent to.
  std::atomic<std::uint64_t> generation{0};
  // The generation of the client that is open now, 0 when none is (I/O writes).
  std::atomic<std::uint64_t> openGeneration{0};

  // Messages built on the main thread and not yet taken by the I/O thread; a flush is posted only
  // when none is on its way already.
  std::mutex writeLock;
  std::vector<Outgoing> pending;
  bool flushPosted = false;

  // (I/O) The splitter, the current client and the clients a Connect replaced, closing quietly.
  NetWork::MessageCreater creater;
  std::shared_ptr<Client> client;
  std::vector<std::shared_ptr<Client>> retired;

  bool IsCurrent(const std::shared_ptr<Client>& c) const { return c == client; }

  // (I/O) Replaces the current client with one for host:port.
  void Open(const std::string& host, const std::string& port, std::uint64_t clientGeneration) {
    if (client) Retire();
    DropPending();
    creater.Init();
    auto c = std::make_shared<Client>(context, clientGeneration);
    client = c;
    c->ws.set_option(websocket::stream_base::timeout{kHandshakeTimeout, websocket::stream_base::none(), false});
    c->ws.binary(true);
    c->ws.auto_fragment(false);
    // The message is streamed into the splitter piece by piece, so its size needs no bound here.
    c->ws.read_message_max(0);
    c->resolver.async_resolve(
        host, port, [this, c, host, port](beast::error_code ec, tcp::resolver::results_type found) {
          if (c->finished) return;
          if (ec) return Fail(c, ec);
          c->deadline.expires_after(kHandshakeTimeout);
          c->deadline.async_wait([this, c](beast::error_code waitError) {
            if (waitError || c->finished || c->open) return;
            if (IsCurrent(c)) LogFailure("no connection within " + std::to_string(kHandshakeTimeout.count()) + " s");
            Finish(c, true);
          });
          asio::async_connect(
              c->ws.next_layer(), found, [this, c, host, port](beast::error_code connectError, const tcp::endpoint&) {
                if (c->finished) return;
                if (connectError) return Fail(c, connectError);
                c->ws.async_handshake(host + ":" + port, "/", [this, c](beast::error_code handshakeError) {
                  if (c->finished) return;
                  if (handshakeError) return Fail(c, handshakeError);
                  Opened(c);
                });
              });
        });
  }

  // (I/O)
  void Opened(const std::shared_ptr<Client>& c) {
    c->open = true;
    c->deadline.cancel();
    if (!IsCurrent(c)) return;
    if (generation.load() == c->generation) openGeneration.store(c->generation);
    LogOpen();
    Read(c);
  }

  // (I/O)
  void Read(const std::shared_ptr<Client>& c) {
    const std::size_t room = std::min<std::size_t>(c->readBuffer.size(), static_cast<std::size_t>(creater.FreeRoom()));
    if (room == 0) {
      // Cannot happen while each piece is split at once; refuse to spin if it ever does.
      engine::Debug::LogError("WebSocketConnection: the splitter has no room left; closing");
      return RequestClose(c, websocket::close_code::policy_error);
    }
    c->ws.async_read_some(asio::buffer(c->readBuffer.data(), room), [this, c](beast::error_code ec, std::size_t got) {
      if (c->finished) return;
      if (ec == websocket::error::closed) return Finish(c, false);
      if (ec) return Fail(c, ec);
      if (IsCurrent(c)) Received(c, got);
      if (!c->finished) Read(c);
    });
  }

  // (I/O) One piece of a message: a binary one goes to the splitter, which cuts it at once.
  void Received(const std::shared_ptr<Client>& c, std::size_t got) {
    if (!c->ws.got_binary()) {
      if (c->ws.is_message_done()) engine::Debug::LogWarning("WebSocketConnection: a text message was ignored");
      return;
    }
    try {
      creater.AddMessage(std::span<const std::uint8_t>(c->readBuffer.data(), got));
    } catch (const std::exception& error) {
      engine::Debug::LogError(std::string("WebSocketConnection: ") + error.what() + "; closing");
      return RequestClose(c, websocket::close_code::policy_error);
    }
    // A length no frame can have: the stream cannot be cut any more (the splitter logged where).
    if (!creater.Work()) RequestClose(c, websocket::close_code::protocol_error);
  }

  // (I/O) Takes the pending messages sent to `c`; those sent to an earlier client are dropped.
  void TakePending(Client& c) {
    std::lock_guard lock(writeLock);
    for (Outgoing& message : pending)
      if (message.generation == c.generation) c.outbox.push_back(std::move(message.bytes));
    pending.clear();
    flushPosted = false;
  }

  void DropPending() {
    std::lock_guard lock(writeLock);
    pending.clear();
    flushPosted = false;
  }

  // (I/O) A flush the main thread posted.
  void Flush() {
    if (!client) return DropPending();
    if (!client->writing) WriteNext(client);
  }

  // (I/O) One write outstanding: the next one starts when the last has completed.
  void WriteNext(const std::shared_ptr<Client>& c) {
    if (c->writing || c->finished) return;
    if (c->outbox.empty() && IsCurrent(c)) TakePending(*c);
    if (c->outbox.empty()) {
      if (c->closeRequested) StartClose(c);
      return;
    }
    c->writing = true;
    c->ws.async_write(asio::buffer(c->outbox.front()), [this, c](beast::error_code ec, std::size_t) {
      c->writing = false;
      if (c->finished) return;
      if (ec) return Fail(c, ec);
      c->outbox.pop_front();
      WriteNext(c);
    });
  }

  // (I/O) Closes `c` once its queued messages are written, within the handshake time-out. A client
  // that has not opened yet is dropped at once.
  void RequestClose(const std::shared_ptr<Client>& c, websocket::close_code code) {
    if (c->finished || c->closeRequested) return;
    if (!c->open) return Finish(c, true);
    c->closeRequested = true;
    c->closeCode = code;
    c->deadline.expires_after(kHandshakeTimeout);
    c->deadline.async_wait([this, c](beast::error_code ec) {
      if (!ec && !c->finished) Finish(c, false);
    });
    if (!c->writing) WriteNext(c);
  }

  void StartClose(const std::shared_ptr<Client>& c) {
    if (c->closeStarted) return;
    c->closeStarted = true;
    c->ws.async_close(c->closeCode, [this, c](beast::error_code) { Finish(c, false); });
  }

  // (I/O) The Connect that replaces the current client: it closes, but reports nothing any more.
  void Retire() {
    std::shared_ptr<Client> old = std::move(client);
    client.reset();
    old->outbox.clear();
    retired.push_back(old);
    RequestClose(old, websocket::close_code::normal);
  }

  // (I/O)
  void Fail(const std::shared_ptr<Client>& c, beast::error_code ec) {
    if (IsCurrent(c) && !c->closeRequested && ec != asio::error::operation_aborted) LogFailure(ec.message());
    Finish(c, false);
  }

  // (I/O) The end of `c`: its socket closed, its operations cancelled (their handlers find it
  // finished), and, when it was the open current client, the close line.
  void Finish(std::shared_ptr<Client> c, bool quiet) {
    if (c->finished) return;
    c->finished = true;
    beast::error_code ignored;
    c->deadline.cancel();
    c->resolver.cancel();
    c->ws.next_layer().close(ignored);
    c->outbox.clear();
    std::uint64_t mine = c->generation;
    openGeneration.compare_exchange_strong(mine, 0);
    if (IsCurrent(c)) {
      if (c->open && !quiet) LogClosed();
      client.reset();
      DropPending();
    } else {
      retired.erase(std::remove(retired.begin(), retired.end(), c), retired.end());
    }
  }

  // (I/O) The shutdown: every client ends at once, without a line.
  void FinishAll() {
    if (client) Finish(client, true);
    const std::vector<std::shared_ptr<Client>> closing = retired;
    for (const auto& c : closing) Finish(c, true);
  }
};

WebSocketConnection::WebSocketConnection() : m_checkWord(&WebSocketMessage::DefaultCheckWord), m_io(new Io) {
  m_io->creater.Init();
  // The I/O thread must not outlive the engine services it logs to and queues on.
  engine::Player::AddShutdownHook(&g_shutdownKey, [] {
    if (HasInstance()) Instance().Shutdown();
  });
}

WebSocketConnection::~WebSocketConnection() { Shutdown(); }

std::string WebSocketConnection::Address(const std::string& host, int port) {
  return "ws://" + host + ":" + std::to_string(port);
}

void WebSocketConnection::EnsureThread() {
  if (m_io->thread.joinable()) return;
  m_io->context.restart();
  m_io->work.emplace(asio::make_work_guard(m_io->context));
  Io* io = m_io.get();
  m_io->thread = std::thread([io] {
    for (;;) {
      try {
        io->context.run();
        return;
      } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("WebSocketConnection: ") + error.what());
      }
    }
  });
}

void WebSocketConnection::Init() {
  if (!m_io->thread.joinable()) {
    // No I/O thread: nothing else touches the splitter.
    m_io->creater.Init();
    return;
  }
  Io* io = m_io.get();
  asio::post(io->context, [io] { io->creater.Init(); });
}

void WebSocketConnection::Connect(std::string IPString, int port) {
  if (port < 1 || port > 65535) {
    LogFailure("port " + std::to_string(port) + " is outside 1..65535");
    return;
  }
  engine::Debug::LogError(Address(IPString, port));
  const std::uint64_t generation = m_io->generation.load() + 1;
  m_io->generation.store(generation);
  EnsureThread();
  Io* io = m_io.get();
  asio::post(io->context, [io, host = std::move(IPString), port = std::to_string(port), generation] {
    io->Open(host, port, generation);
  });
}

void WebSocketConnection::Close() {
  m_io->generation.store(m_io->generation.load() + 1);
  if (!m_io->thread.joinable()) return;
  Io* io = m_io.get();
  asio::post(io->context, [io] {
    if (!io->client) return;
    const std::shared_ptr<Client> c = io->client;
    // The messages sent before the call go first.
    io->TakePending(*c);
    io->RequestClose(c, websocket::close_code::normal);
  });
}

bool WebSocketConnection::IsConnected() const {
  const std::uint64_t generation = m_io->generation.load();
  return generation != 0 && m_io->openGeneration.load() == generation;
}

bool WebSocketConnection::Send(std::span<const std::uint8_t> bytes, std::uint16_t codeID) {
  if (!IsConnected()) {
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "WebSocketConnection: message of type " + std::to_string(codeID) +
                                                         " not sent: the connection is not open");
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(WebSocketMessage::kMaxPayloadLength)) {
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "WebSocketConnection: message of type " + std::to_string(codeID) +
                                                         " not sent: its " + std::to_string(bytes.size()) +
                                                         " payload bytes are more than " +
                                                         std::to_string(WebSocketMessage::kMaxPayloadLength));
    return false;
  }
  m_sendData = WebSocketMessage::Make(ProtoCompromise::Instance(), m_checkWord, codeID, bytes);
  m_sendLength = static_cast<int>(m_sendData.size());
  bool post = false;
  {
    std::lock_guard lock(m_io->writeLock);
    m_io->pending.push_back(Outgoing{m_io->generation.load(), m_sendData});
    post = !m_io->flushPosted;
    m_io->flushPosted = true;
  }
  if (post) {
    Io* io = m_io.get();
    asio::post(io->context, [io] { io->Flush(); });
  }
  return true;
}

bool WebSocketConnection::ImmediatelySend(std::span<const std::uint8_t> bytes, std::uint16_t codeID) {
  return Send(bytes, codeID);
}

void WebSocketConnection::SetCheckWord(CheckWordFunction checkWord) {
  m_checkWord = checkWord ? std::move(checkWord) : CheckWordFunction(&WebSocketMessage::DefaultCheckWord);
}

bool WebSocketConnection::Shutdown() {
  if (!m_io || !m_io->thread.joinable()) return true;
  m_io->generation.store(m_io->generation.load() + 1);
  Io* io = m_io.get();
  asio::post(io->context, [io] {
    io->FinishAll();
    io->work.reset();
  });
  if (m_io->thread.get_id() == std::this_thread::get_id()) return false;
  m_io->thread.join();
  m_io->DropPending();
  return true;
}

void WebSocketConnection::Destroy() {
  Shutdown();
  SingleInstance::Destroy();
}
