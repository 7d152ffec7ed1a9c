/*
 * Finds or creates a category's store under the map's lock, then appends after releasing it, so
 * the two locks are never nested here.
 */
#include "framework/core/DebugManager.h"

#include <utility>

namespace GameCommon::DebugTools {

void DebugManager::AddData(DebugTypeEnum type, std::string text) {
  DebugData* data = nullptr;
  {
    std::lock_guard lock(m_mutex);
    data = &m_dic[type];
  }
  data->Add(std::move(text));
}

DebugData* DebugManager::GetData(DebugTypeEnum type) {
  std::lock_guard lock(m_mutex);
  auto found = m_dic.find(type);
  return found == m_dic.end() ? nullptr : &found->second;
}

}  // namespace GameCommon::DebugTools
