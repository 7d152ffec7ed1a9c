/*
 * Turns a log category into text through a table indexed by the enum's value.
 */
#include "framework/core/DebugTypeEnum.h"

#include <array>
#include <string_view>

namespace GameCommon::DebugTools {
namespace {

// Order must match the enum: index 7 is MsgLog.
constexpr std::array<std::string_view, 18> kNames{
    "Start",  "EditorLog",  "ResourseLog", "PathLog", "OtherLog", "RunningLog",       "DownLoadLog",
    "MsgLog", "NetWorkLog", "Skill",       "Ranking", "Activity", "EndlessPurgatory", "Task",
    "UI",     "SandCity",   "IOS",         "End",
};

}  // namespace

// Checks both bounds before indexing, so -1 gives "-1" and 18 gives "18".
std::string DebugTypeName(DebugTypeEnum type) {
  const int value = static_cast<int>(type);
  if (value >= 0 && value < static_cast<int>(kNames.size())) return std::string(kNames[value]);
  return std::to_string(value);
}

}  // namespace GameCommon::DebugTools
