// Forgets the process-wide singletons of the script and bundle stacks between tests, so that each test
// starts from a host, a bundle manager and loader caches that no earlier test touched.
#pragma once

#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaManager.h"

namespace test {

inline void ResetScriptingSingletons() {
  if (LuaManager::HasInstance()) LuaManager::Instance().Destroy();
  ResourceManager::loaderDict.clear();
  if (AssetBundleManager::HasInstance()) AssetBundleManager::Instance().Destroy();
  if (LoadManager::HasInstance()) LoadManager::Instance().Destroy();
  AssetBundlePath::cachedBundlePath.clear();
  AssetBundlePath::streamingBundlePath.clear();
}

}  // namespace test
