// The outgoing message of the WebSocket transport, as the client builds it and the server checks it:
// one binary WebSocket message of
//   u16 length (payload + 6, the whole message), u16 check word, u16 type, payload
// (little-endian, payload plain). The check word ties the message to the scrambler's generator state,
// stepped once per message, so a server holding the same state can tell a message that was forged,
// replayed or sent out of turn.
// Threads: no state of its own; each call uses only what it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/net/ProtoCompromise.h"

class WebSocketMessage {
 public:
  static constexpr int kHeaderSize = 6;
  // The length field counts the whole message in 16 bits.
  static constexpr int kMaxPayloadLength = 0xFFFF - kHeaderSize;

  // The check word of a message from the generator state after its step, the length and type fields
  // and the payload. Client and server must agree on it; the server's copy is the one to change with it.
  using CheckWordFunction = std::function<std::uint16_t(const ProtoCompromise& state, std::uint16_t length,
                                                        std::uint16_t type, std::span<const std::uint8_t> payload)>;

  // CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF, no reflection, no final XOR).
  static std::uint16_t Crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0xFFFF);

  // The default check word: Crc16 over k1, k2 and k3 (each 32-bit little-endian), then the length and
  // type fields (little-endian) and the payload.
  static std::uint16_t DefaultCheckWord(const ProtoCompromise& state, std::uint16_t length, std::uint16_t type,
                                        std::span<const std::uint8_t> payload);

  // Steps `state` once and builds the message of `type` and `payload` with its check word. The caller
  // keeps the payload within kMaxPayloadLength.
  static std::vector<std::uint8_t> Make(ProtoCompromise& state, const CheckWordFunction& checkWord, std::uint16_t type,
                                        std::span<const std::uint8_t> payload);

  struct Checked {
    std::uint16_t type = 0;
    std::span<const std::uint8_t> payload;
  };
  // The server's side of Make: steps `state` once and answers the type and payload of `message`, or
  // nothing (with the reason in `why`) when its length field or check word is wrong. The state steps
  // also for a bad message, since the client stepped for it too.
  static std::optional<Checked> Check(ProtoCompromise& state, const CheckWordFunction& checkWord,
                                      std::span<const std::uint8_t> message, std::string* why = nullptr);
};
