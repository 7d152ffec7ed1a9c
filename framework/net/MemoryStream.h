// A byte buffer with a read position: how the scripts hand a payload to the typed message road
// (MessageCreater.ParseMessage with a stream). Main thread only, like the scripts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class MemoryStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> buffer) : m_buffer(std::move(buffer)) {}

  std::int64_t Length() const { return static_cast<std::int64_t>(m_buffer.size()); }
  std::int64_t Position() const { return m_position; }
  // Clamped to 0..Length.
  void SetPosition(std::int64_t position);
  // Every byte, whatever the position.
  const std::vector<std::uint8_t>& ToArray() const { return m_buffer; }
  // The bytes from the position on.
  std::span<const std::uint8_t> Remaining() const;

 private:
  std::vector<std::uint8_t> m_buffer;
  std::int64_t m_position = 0;
};
