// The outgoing scrambler: the generator state shared with the game server and the append of scrambled
// frames to a send batch. The scripts set the state (normally from values the server hands out at
// login); nothing here seeds it.
// Threads: no lock of its own. Every step happens on the main thread: the game-server connection calls
// EncrytBytes there under its socket lock, and the scripts and the WebSocket connection touch the state
// there too.
#pragma once

#include <cstdint>
#include <span>

#include "framework/core/SingleInstance.h"

class ProtoCompromise : public SingleInstance<ProtoCompromise> {
 public:
  // The largest payload whose length field (payload length as a signed 16-bit number, plus 4) still
  // equals the frame's length.
  static constexpr int kMaxPayloadLength = 32767;

  ProtoCompromise() = default;

  void Reset();

  // One generator step, applied to the state in place.
  void Step();

  // Steps the generator once and writes the frame of type `codeID` and payload `bytes` at `sendLength`
  // of `sendData`, its type and payload scrambled, advancing `sendLength` past it. A frame that does not
  // fit behind `sendLength` (or whose payload is longer than kMaxPayloadLength, or a `sendLength`
  // outside `sendData`) is refused: an error line, false, and neither the state nor the batch changes,
  // so the client's and the server's key streams stay in step.
  bool EncrytBytes(std::span<const std::uint8_t> bytes, std::uint16_t codeID, std::span<std::uint8_t> sendData,
                   int& sendLength);

  std::int32_t k1 = 0;
  std::int32_t k2 = 0;
  std::int32_t k3 = 0;
};
