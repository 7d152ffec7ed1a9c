/*
 * Resets the path-table stack and reloads it, and drops creaters by head or by disuse. Init clears
 * the old state before it loads, and the override merge starts only after the built-in table
 * succeeded.
 */
#include "framework/resources/ResourceSystem.h"

#include "framework/resources/ResourcePathHelper.h"

namespace GameCommon::ResLoader {

bool ResourceSystem::Init(std::function<void(bool ready)> action) {
  ResourcePathHelper::Clear();
  if (DataCreaterManager* creaters = DataCreaterManager::Current()) creaters->Clear();
  if (LoaderManager* loaders = LoaderManager::Current()) loaders->Clear();
  // Set before InitResource, which may already answer through it.
  ResourcePathHelper::m_callback = std::move(action);
  if (!ResourcePathHelper::InitResource()) return false;
  if (s_InitSteam) ResourcePathHelper::InitSteam();
  return true;
}

void ResourceSystem::DelResource(const std::string& head) {
  const auto info = ResourcePathHelper::GetPath(head);
  if (!info) return;
  if (DataCreaterManager* creaters = DataCreaterManager::Current()) creaters->DelDataCreater(info->Path());
}

void ResourceSystem::DelResource() {
  if (DataCreaterManager* creaters = DataCreaterManager::Current()) creaters->DelNoUseCreater();
}

}  // namespace GameCommon::ResLoader
