// The category of a log line; its name prefixes the line. The host code logs under ResourseLog,
// PathLog, OtherLog, RunningLog, MsgLog and NetWorkLog; the other names belong to the scripts.
#pragma once

#include <string>

namespace GameCommon::DebugTools {

enum class DebugTypeEnum : int {
  Start = 0,
  EditorLog = 1,
  ResourseLog = 2,
  PathLog = 3,
  OtherLog = 4,
  RunningLog = 5,
  DownLoadLog = 6,
  MsgLog = 7,
  NetWorkLog = 8,
  Skill = 9,
  Ranking = 10,
  Activity = 11,
  EndlessPurgatory = 12,
  Task = 13,
  UI = 14,
  SandCity = 15,
  IOS = 16,
  End = 17,
};

// The value's name; a value the scripts made up outside the enumeration answers its decimal number.
std::string DebugTypeName(DebugTypeEnum type);

}  // namespace GameCommon::DebugTools
