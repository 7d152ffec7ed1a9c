// The front door of the path-table stack: loads the resource path table and starts and drops the
// shared loads of resolved paths through the data-creater manager. Exported to the scripts (Init and
// both DelResource). Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/resources/DataCreaterManager.h"

namespace GameCommon::ResLoader {

class ResourceSystem {
 public:
  // Empties the table, clears both managers (running loads are dropped), stores `action` as the
  // table's completion callback and loads the built-in table, then starts the merge of the override
  // list when s_InitSteam is set. False when the built-in table is missing or empty; a malformed one
  // raises (see ResourcePathHelper::InitResource).
  static bool Init(std::function<void(bool ready)> action);

  // The creater of `name` (a resolved path or URL) with the request added; null for the empty name
  // and without a running Player. std::invalid_argument when the path is served by another creater class.
  template <class TCreater, class TLoader>
  static std::shared_ptr<TCreater> CreateResource(const std::string& name,
                                                  typename DataCreaterBase<TLoader>::template Action<TCreater> success,
                                                  typename DataCreaterBase<TLoader>::template Action<TCreater> error,
                                                  std::any userObject) {
    if (name.empty()) return nullptr;
    DataCreaterManager* creaters = DataCreaterManager::Instance();
    if (!creaters) return nullptr;
    return creaters->CreateDataCreater<TCreater, TLoader>(name, std::move(success), std::move(error),
                                                          std::move(userObject));
  }

  // Drops the creater of the head's path.
  static void DelResource(const std::string& head);
  // Drops every creater no longer used.
  static void DelResource();

  // Set by the scripts: Init also merges the override list.
  static inline bool s_InitSteam = false;
};

}  // namespace GameCommon::ResLoader
