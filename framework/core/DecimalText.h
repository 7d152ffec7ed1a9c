// The one reading of a decimal integer out of a text that the client shares: the version files' number
// and the role records' zone and level. Pure function: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// White space around it allowed, then one optional "+" or "-", then ASCII digits only, the value within
// 32 bits; anything else ("", "1.5", "0x1A", "1 2", "+-3", "2147483648") reads as nothing.
std::optional<std::int32_t> ParseDecimalInt(std::string_view text);
