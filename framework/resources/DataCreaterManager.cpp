/*
 * Keeps one creater per path in m_table and steps those with waiting requests through m_pending in
 * the fixed step. Dropping takes a creater out of both tables before releasing it and discarding
 * its requests unanswered.
 */
#include "framework/resources/DataCreaterManager.h"

#include <vector>

#include "engine/content/Resources.h"
#include "framework/core/DebugHelper.h"

namespace GameCommon::ResLoader {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

void DataCreaterManager::Awake() {
  BehaviourSingleInstanceDontDestroy::Awake();
  s_current = this;
}

void DataCreaterManager::MarkPending(const std::string& path, const std::shared_ptr<IDataCreaterBase>& creater) {
  if (m_pending.Contains(path)) return;
  // Only the creater listed for the path is stepped, so it must be in m_table before its first
  // request is added, as CreateDataCreater does. One already dropped gets no further steps from
  // its old holders.
  if (const auto* listed = m_table.Find(path); listed && *listed == creater) m_pending.Add(path, creater);
}

void DataCreaterManager::Drop(const std::string& path) {
  m_pending.Remove(path);
  // The local pointer keeps the creater alive through Release and DropRequirements, even if the
  // table or its own requests held the last reference.
  const std::shared_ptr<IDataCreaterBase> creater = m_table.Remove(path);
  if (!creater) return;
  creater->Release();
  creater->DropRequirements();
  DebugHelper::Log(DebugTypeEnum::ResourseLog, "remove resource name is = ; " + path);
}

void DataCreaterManager::DelDataCreater(const std::string& path) { Drop(path); }

void DataCreaterManager::DelNoUseCreater() {
  // Paths are collected first because Drop removes entries from the table being walked.
  std::vector<std::string> unused;
  m_table.ForEach([&unused](const std::string& path, const std::shared_ptr<IDataCreaterBase>& creater) {
    if (creater->GetLoaderCount() <= 0 && creater->GetRequirementCount() == 0) unused.push_back(path);
  });
  for (const std::string& path : unused) Drop(path);
  engine::Resources::UnloadUnusedAssets();
}

void DataCreaterManager::Clear() {
  std::vector<std::shared_ptr<IDataCreaterBase>> released;
  released.reserve(m_table.size());
  m_table.ForEach([&released](const std::string&, const std::shared_ptr<IDataCreaterBase>& creater) {
    released.push_back(creater);
  });
  // Both tables are empty before the first Release, so code reached from there finds no
  // half-cleared creater.
  m_table.Clear();
  m_pending.Clear();
  for (const auto& creater : released) {
    creater->Release();
    creater->DropRequirements();
  }
}

std::shared_ptr<IDataCreaterBase> DataCreaterManager::GetCreater(const std::string& path) const {
  const auto* found = m_table.Find(path);
  return found ? *found : nullptr;
}

void DataCreaterManager::FixedUpdate() {
  m_pending.Walk([](IDataCreaterBase& creater) {
    creater.Do();
    // The count is read after Do, so a request added by an answer keeps the creater pending for
    // the next step.
    return creater.GetRequirementCount() == 0;
  });
}

void DataCreaterManager::OnDestroy() { Clear(); }

}  // namespace GameCommon::ResLoader
