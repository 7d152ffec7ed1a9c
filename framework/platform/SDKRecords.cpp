/*
 * Turns the records' optional text fields into numbers with a fallback, and holds the tables that
 * pair two enums' values with their names.
 */
#include "framework/platform/SDKRecords.h"

#include <array>
#include <string_view>
#include <utility>

#include "framework/core/DecimalText.h"

namespace {

// Absent text and text that ParseDecimalInt gives no number for both end as the fallback, so
// callers cannot tell them apart.
int NumberOr(const std::optional<std::string>& text, int fallback) {
  if (!text) return fallback;
  return ParseDecimalInt(*text).value_or(fallback);
}

// The size is written out: a row too many does not compile, but a row too few leaves an entry with
// an empty name.
constexpr std::array<std::pair<std::string_view, CHANNEL_TYPE>, 12> kChannelTypeNames{{
    {"Editor", CHANNEL_TYPE::Editor},
    {"HuaWei", CHANNEL_TYPE::HuaWei},
    {"Oppo", CHANNEL_TYPE::Oppo},
    {"Vivo", CHANNEL_TYPE::Vivo},
    {"TapTap", CHANNEL_TYPE::TapTap},
    {"Kalmet", CHANNEL_TYPE::Kalmet},
    {"Wendrol", CHANNEL_TYPE::Wendrol},
    {"TianYi", CHANNEL_TYPE::TianYi},
    {"TianYi1", CHANNEL_TYPE::TianYi1},
    {"DouYu", CHANNEL_TYPE::DouYu},
    {"Quick", CHANNEL_TYPE::Quick},
    {"TovarinQuick", CHANNEL_TYPE::TovarinQuick},
}};

constexpr std::array<std::pair<std::string_view, SlotTokenCheckServer>, 2> kSlotTokenCheckServerNames{{
    {"Release", SlotTokenCheckServer::Release},
    {"Test", SlotTokenCheckServer::Test},
}};

}  // namespace

int GameInfo::zoneIdInt() const { return NumberOr(zoneId, 0); }

// A role level of "12" gives 12; a missing one counts as level 1, whereas a missing zone is 0.
int GameInfo::roleLevelInt() const { return NumberOr(roleLevel, 1); }

engine::EnumNameTable<CHANNEL_TYPE> ChannelTypeNames() { return kChannelTypeNames; }

engine::EnumNameTable<SlotTokenCheckServer> SlotTokenCheckServerNames() { return kSlotTokenCheckServerNames; }
