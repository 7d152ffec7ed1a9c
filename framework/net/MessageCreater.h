// The frame splitter of a game-server connection: holds the bytes received so far, cuts every whole
// frame (u16 total length, u16 type, payload; little-endian) off their front and queues each as one
// LuaMessage on MessageProcesser.
// Threads: not locked. One thread at a time uses a splitter: the TCP connection's worker thread (it
// appends and splits in the same cycle) or the WebSocket receive callback. Its only cross-thread output
// is MessageProcesser::AddMessage, reached while the splitter holds no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "framework/net/LuaMessage.h"
#include "framework/net/MessageBase.h"

namespace NetWork {

class MessageCreater {
 public:
  static constexpr int TYPESIZE = 2;
  // The receive buffer: the bytes held between passes lie at its front.
  static constexpr int kReceiveBufferSize = 409600;
  // Type and payload of one frame must fit this many bytes.
  static constexpr int kFrameBufferSize = 40960;
  // Valid length fields are 2 (an empty frame) and 4 to this.
  static constexpr int kMaxFrameLength = kFrameBufferSize + 2;

  // Does nothing: the buffers are made by Init.
  MessageCreater() = default;
  MessageCreater(const MessageCreater&) = delete;
  MessageCreater& operator=(const MessageCreater&) = delete;

  // Allocates the receive buffer, forgets every held byte and any earlier protocol error, and builds the
  // table of typed-message builders from the message classes listed with ClassFinder::Finder.
  void Init();

  // Appends the first `length` bytes of `arr` behind the held bytes. Throws std::length_error, appending
  // nothing, when they do not fit FreeRoom() (or before Init), std::invalid_argument when `length` is
  // negative or beyond `arr`.
  void AddMessage(std::span<const std::uint8_t> arr, int length);
  void AddMessage(std::span<const std::uint8_t> arr) { AddMessage(arr, static_cast<int>(arr.size())); }

  // One splitting pass: queues every whole frame held and moves a partial one to the front. Returns false
  // when the stream is broken: a length field outside the valid set was met (now or by an earlier pass).
  // Frames before the bad one are still queued; from then on the splitter takes and cuts nothing more
  // until the next Init, and its owner closes the connection.
  bool Work();

  // Bytes the receive buffer can still take; a reader asks for no more than this, so that what does not
  // fit waits in the kernel instead of being dropped.
  int FreeRoom() const;
  // Number of held bytes.
  int MessageLength() const { return m_messageLength; }
  // The whole receive buffer, the held bytes at its front; empty before Init.
  std::span<const std::uint8_t> ReceiveBuffer() const;
  // A copy of the payload of the last frame cut, kept for the scripts; nothing here reads it.
  const std::vector<std::uint8_t>& LastPayload() const { return m_stream; }
  bool HasProtocolError() const { return m_protocolError; }

  // Queues one received message for the scripts.
  void ParseMessage(int MsgType, std::vector<std::uint8_t> stream);
  // The typed road: decodes the payload with the builder registered for the type and queues the typed
  // message. A type without a builder is logged as unknown and dropped; a failed decode is logged and
  // drops that message only (back to its pool), never the bytes the splitter holds.
  void ParseMessage(int MsgType, std::span<const std::uint8_t> stream);

  // Builders of typed messages by type; empty while no message class is listed.
  std::map<int, std::shared_ptr<NetWorkMessage::MessageBase::Builder>> m_MessageClassNameTable;

 private:
  // Cuts all whole frames from the front of the held bytes; returns the number of bytes consumed.
  int Process();
  // Drops the consumed bytes and moves the rest to the front.
  void AfterProcess(int ProcessLength);
  // One frame's type and payload.
  void parse(const std::uint8_t* data, int length);

  std::unique_ptr<std::uint8_t[]> m_messageArr;
  int m_messageLength = 0;
  std::vector<std::uint8_t> m_stream;
  // Bytes of this connection's stream consumed so far, so that a protocol error names where it was.
  std::uint64_t m_streamOffset = 0;
  bool m_protocolError = false;
  // The messages of the running pass, handed over together when it ends.
  std::vector<LuaMessage> m_pending;
};

}  // namespace NetWork
