/*
 * Keeps the spelling of the network event keys and check states in two constant tables. The same
 * event table is handed out whole for name lookups and searched by EventKeyName for log lines, so
 * both agree on every name.
 */
#include "framework/net/NetWorkEventEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// A new enumerator needs a row here and a larger count; without the row its log name falls back to
// its number.
constexpr std::array<std::pair<std::string_view, NetWorkEventEnum>, 10> kEventNames{{
    {"GlobalServerConnection_Succeed", NetWorkEventEnum::GlobalServerConnection_Succeed},
    {"GlobalServerConnection_Failed", NetWorkEventEnum::GlobalServerConnection_Failed},
    {"MapServerConnection_Succeed", NetWorkEventEnum::MapServerConnection_Succeed},
    {"MapServerConnection_Failed", NetWorkEventEnum::MapServerConnection_Failed},
    {"NoNetConnection", NetWorkEventEnum::NoNetConnection},
    {"WIFIConnection", NetWorkEventEnum::WIFIConnection},
    {"DataConnection", NetWorkEventEnum::DataConnection},
    {"Connection_Check_Succeed", NetWorkEventEnum::Connection_Check_Succeed},
    {"DisConnection", NetWorkEventEnum::DisConnection},
    {"ChangeMap_MessageGet", NetWorkEventEnum::ChangeMap_MessageGet},
}};

constexpr std::array<std::pair<std::string_view, CheckState>, 2> kCheckStateNames{{
    {"Null", CheckState::Null},
    {"InternetReachability", CheckState::InternetReachability},
}};

}  // namespace

engine::EnumNameTable<NetWorkEventEnum> NetWorkEventEnumNames() { return kEventNames; }

engine::EnumNameTable<CheckState> CheckStateNames() { return kCheckStateNames; }

std::string GameCommon::EventKeyName<NetWorkEventEnum>::Name(const NetWorkEventEnum& key) {
  for (const auto& [name, value] : kEventNames)
    if (value == key) return std::string(name);
  // Reached when no row matches: a key cast from 12 gives "12".
  return std::to_string(static_cast<int>(key));
}
