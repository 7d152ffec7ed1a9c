#include "framework/net/ProtoCompromise.h"

#include <cstring>
#include <string>

#include "framework/core/DebugHelper.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace {

// The three component steps of the Wichmann-Hill generator. The product wraps in 32 bits as the
// server's arithmetic does; computing it unsigned and converting back keeps that wrap defined, and
// C++'s remainder already takes the sign of the dividend.
std::int32_t StepPart(std::int32_t value, std::uint32_t multiplier, std::int32_t modulus) {
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * multiplier);
  return product % modulus;
}

}  // namespace

void ProtoCompromise::Reset() {
  k1 = 0;
  k2 = 0;
  k3 = 0;
}

void ProtoCompromise::Step() {
  k1 = StepPart(k1, 171u, 30269);
  k2 = StepPart(k2, 172u, 30307);
  k3 = StepPart(k3, 170u, 30323);
}

bool ProtoCompromise::EncrytBytes(std::span<const std::uint8_t> bytes, std::uint16_t codeID,
                                  std::span<std::uint8_t> sendData, int& sendLength) {
  const std::size_t payload = bytes.size();
  const bool positionValid = sendLength >= 0 && static_cast<std::size_t>(sendLength) <= sendData.size();
  const std::size_t room = positionValid ? sendData.size() - static_cast<std::size_t>(sendLength) : 0;
  // Refused before the state steps: a frame the server never sees must not use up a key.
  if (!positionValid || payload > static_cast<std::size_t>(kMaxPayloadLength) || payload + 4 > room) {
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog,
                          "ProtoCompromise: frame of type " + std::to_string(codeID) + " with " +
                              std::to_string(payload) + " payload bytes does not fit the send batch (" +
                              std::to_string(room) + " bytes free at " + std::to_string(sendLength) + "); not sent");
    return false;
  }
  Step();
  std::uint8_t* frame = sendData.data() + sendLength;
  const auto length = static_cast<std::uint16_t>(static_cast<std::int16_t>(payload) + 4);
  frame[0] = static_cast<std::uint8_t>(length & 0xFF);
  frame[1] = static_cast<std::uint8_t>(length >> 8);
  frame[2] = static_cast<std::uint8_t>(codeID & 0xFF);
  frame[3] = static_cast<std::uint8_t>(codeID >> 8);
  if (payload > 0) std::memcpy(frame + 4, bytes.data(), payload);
  const std::uint8_t key[3] = {static_cast<std::uint8_t>(k1), static_cast<std::uint8_t>(k2),
                               static_cast<std::uint8_t>(k3)};
  std::uint8_t* scrambled = frame + 2;
  const std::size_t count = payload + 2;
  for (std::size_t i = 0; i < count; ++i) scrambled[i] ^= key[i % 3];
  sendLength += static_cast<int>(payload + 4);
  return true;
}
