/*
 * Clamps the read position to the buffer's length, because subspan in Remaining needs an offset
 * within it.
 */
#include "framework/net/MemoryStream.h"

#include <algorithm>

void MemoryStream::SetPosition(std::int64_t position) { m_position = std::clamp<std::int64_t>(position, 0, Length()); }

std::span<const std::uint8_t> MemoryStream::Remaining() const {
  return std::span<const std::uint8_t>(m_buffer).subspan(static_cast<std::size_t>(m_position));
}
