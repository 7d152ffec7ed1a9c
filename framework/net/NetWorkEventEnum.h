// The keys of the network event channel, raised and handled by the scripts only, and the check state
// the scripts keep. Each value's name is how log lines and the scripts spell it.
#pragma once

#include <string>

#include "engine/core/EnumNames.h"
#include "framework/core/EventControler.h"

enum class NetWorkEventEnum {
  GlobalServerConnection_Succeed = 0,
  GlobalServerConnection_Failed = 1,
  MapServerConnection_Succeed = 2,
  MapServerConnection_Failed = 3,
  NoNetConnection = 4,
  WIFIConnection = 5,
  DataConnection = 6,
  Connection_Check_Succeed = 7,
  DisConnection = 8,
  ChangeMap_MessageGet = 9,
};

engine::EnumNameTable<NetWorkEventEnum> NetWorkEventEnumNames();

enum class CheckState { Null = 0, InternetReachability = 1 };

engine::EnumNameTable<CheckState> CheckStateNames();

// A key shows its name in the channel's log lines; a value outside the enumeration, its number.
template <>
struct GameCommon::EventKeyName<NetWorkEventEnum> {
  static std::string Name(const NetWorkEventEnum& key);
};
