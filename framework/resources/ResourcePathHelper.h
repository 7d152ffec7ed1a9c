// The resource path table: head → where the resource lives and which loader reads it, loaded from the
// built-in text resource "ResourcePathList" and, when ResourceSystem::s_InitSteam is set, merged with
// the override list "ResourcePathList.xml" of the persistent data folder (fetched by URL, answered in a
// later physics step). The format is an XML root `root` whose child elements are the entries, each
// with the attributes `head`, `value` and `type` (a decimal integer). Static storage for the process.
// Exported to the scripts. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "framework/resources/ResourceFileInfo.h"

namespace GameCommon::ResLoader {

class WWWCreater;

class ResourcePathHelper {
 public:
  using PathMap = std::unordered_map<std::string, std::shared_ptr<ResourceFileInfo>>;
  using Callback = std::function<void(bool ready)>;

  // The head's entry (the table's own, shared); null, with a PathLog error line, when the head is not
  // in the table, or no table was loaded.
  static std::shared_ptr<ResourceFileInfo> GetPath(const std::string& head);

  // Loads the built-in table into m_data, the old table replaced. False, with m_callback told false,
  // when the resource is missing or empty (the old table stays) or its root has no entry (the table is
  // then empty). A text that is no such table raises std::runtime_error naming the resource and the
  // problem: no XML, no root, an entry lacking an attribute, a type that is no decimal integer, a head
  // met twice, a file path that would leave the persistent data folder or a file URL; the entries read
  // before it stay. Without s_InitSteam, m_callback is told true and dropped. `object` is not read.
  static bool InitResource(const std::any& object = {});
  // Starts the merge of the override list; true.
  static bool InitSteam();
  // The built-in text resource `resourceName` read as a table into a map of its own; m_data is left
  // alone. None when it is missing, empty or without entries; a malformed text raises as InitResource.
  static std::optional<PathMap> InitFileList(const std::string& resourceName);
  static void Clear();

  // The merge's answers. A malformed override list merges nothing (it is read whole first) and is
  // logged with what is wrong; either way m_callback is told true and stays registered.
  static void WWWSus(const std::shared_ptr<WWWCreater>& creater, const std::any& userObject);
  static void WWWError(const std::shared_ptr<WWWCreater>& creater, const std::any& userObject);

  // Absent until the first load.
  static inline std::optional<PathMap> m_data;
  static inline Callback m_callback;
};

}  // namespace GameCommon::ResLoader
