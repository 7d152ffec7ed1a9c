/*
 * Builds and verifies the framed messages by hand, byte by byte, so the layout does not depend on
 * the host's byte order. Make and Check mirror each other: each steps the generator state first,
 * then has the check word computed from the stepped state, the length, the type and the payload.
 * The two ends therefore agree only while both have handled the same number of messages from the
 * same starting state.
 */
#include "framework/net/WebSocketMessage.h"

#include <array>
#include <cstring>

namespace {

// Entry i is what the CRC register holds after byte i has been shifted through it bit by bit. For
// i = 1 the register starts at 0x0100, reaches 0x8000 after seven shifts, and the eighth drops the
// top bit and leaves 0x1021.
constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    auto crc = static_cast<std::uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    table[static_cast<std::size_t>(i)] = crc;
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutI32(std::uint8_t* at, std::int32_t value) {
  // Shifting the unsigned form keeps negative values well defined: -2 is written as FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::uint16_t ReadU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

}  // namespace

std::uint16_t WebSocketMessage::Crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
  for (const std::uint8_t byte : bytes)
    crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ byte) & 0xFF]);
  return crc;
}

std::uint16_t WebSocketMessage::DefaultCheckWord(const ProtoCompromise& state, std::uint16_t length, std::uint16_t type,
                                                 std::span<const std::uint8_t> payload) {
  std::uint8_t head[16];
  PutI32(head, state.k1);
  PutI32(head + 4, state.k2);
  PutI32(head + 8, state.k3);
  PutU16(head + 12, length);
  PutU16(head + 14, type);
  // The head's CRC seeds the payload's, which equals one CRC over both joined, without copying the
  // payload. An empty payload leaves the head's CRC as the result.
  return Crc16(payload, Crc16(head));
}

std::vector<std::uint8_t> WebSocketMessage::Make(ProtoCompromise& state, const CheckWordFunction& checkWord,
                                                 std::uint16_t type, std::span<const std::uint8_t> payload) {
  state.Step();
  // The largest permitted payload, 65529 bytes, gives 65535; one byte more would wrap the field to
  // 0.
  const auto length = static_cast<std::uint16_t>(payload.size() + kHeaderSize);
  std::vector<std::uint8_t> message(payload.size() + kHeaderSize);
  PutU16(message.data(), length);
  PutU16(message.data() + 2, checkWord(state, length, type, payload));
  PutU16(message.data() + 4, type);
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!payload.empty()) std::memcpy(message.data() + kHeaderSize, payload.data(), payload.size());
  return message;
}

std::optional<WebSocketMessage::Checked> WebSocketMessage::Check(ProtoCompromise& state,
                                                                 const CheckWordFunction& checkWord,
                                                                 std::span<const std::uint8_t> message,
                                                                 std::string* why) {
  state.Step();
  auto refuse = [&](std::string reason) -> std::optional<Checked> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Must come before the reads below, which reach up to byte 5.
  if (message.size() < static_cast<std::size_t>(kHeaderSize))
    return refuse("a message of " + std::to_string(message.size()) + " bytes is shorter than its header");
  const std::uint16_t length = ReadU16(message.data());
  if (length != message.size())
    return refuse("length field " + std::to_string(length) + " in a message of " + std::to_string(message.size()) +
                  " bytes");
  Checked checked;
  checked.type = ReadU16(message.data() + 4);
  // A view into `message`, not a copy: the caller keeps those bytes alive as long as it uses the
  // result.
  checked.payload = message.subspan(kHeaderSize);
  const std::uint16_t expected = checkWord(state, length, checked.type, checked.payload);
  const std::uint16_t got = ReadU16(message.data() + 2);
  if (got != expected)
    return refuse("check word " + std::to_string(got) + " where the state gives " + std::to_string(expected));
  return checked;
}
