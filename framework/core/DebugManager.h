// The per-category log store behind the on-screen log window; categories are made on demand and never
// removed. Threads: AddData and GetData may be called from any thread (the map takes its own lock, a
// leaf); the DebugData they reach guards itself.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "framework/core/DebugData.h"
#include "framework/core/DebugTypeEnum.h"
#include "framework/core/SingleInstance.h"

namespace GameCommon::DebugTools {

class DebugManager : public GameCommon::SingleInstance::SingleInstance<DebugManager> {
 public:
  void AddData(DebugTypeEnum type, std::string text);
  // Null while the category has no line yet. The store lives as long as the manager.
  DebugData* GetData(DebugTypeEnum type);

 private:
  std::mutex m_mutex;
  // A map's nodes never move, so a DebugData handed out stays put while other categories are added.
  std::map<DebugTypeEnum, DebugData> m_dic;
};

}  // namespace GameCommon::DebugTools
