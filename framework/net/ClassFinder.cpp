/*
 * Keeps the process-wide list of class records and answers lookups on it by namespace. Finder
 * works on the copy that Classes returns, so the list's lock is held only for an insert or a copy,
 * and a class added during a lookup shows up in the next one. RegisterNetworkClasses fills in the
 * framework's own entries.
 */
#include "framework/net/ClassFinder.h"

#include <algorithm>
#include <utility>

#include "framework/core/DebugHelper.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace ClassFinder {

void ClassList::Add(ClassInfo info) {
  std::lock_guard lock(m_lock);
  // Namespace and name must both match exactly, so equal names in two namespaces are two entries.
  const auto same = std::find_if(m_classes.begin(), m_classes.end(), [&](const ClassInfo& listed) {
    return listed.nameSpace == info.nameSpace && listed.name == info.name;
  });
  if (same != m_classes.end())
    *same = std::move(info);
  else
    m_classes.push_back(std::move(info));
}

std::vector<ClassInfo> ClassList::Classes() const {
  std::lock_guard lock(m_lock);
  return m_classes;
}

void Finder::FindClassByID(std::string_view spaceName, Table& table) {
  // Emptied first, so a namespace without a match leaves no old builders behind.
  table = Table();
  // Builders are made outside the list's lock: a GetBuilder may be anything a message class wrote.
  for (const ClassInfo& info : ClassList::Instance().Classes()) {
    // Entries without an ID are skipped silently; only an ID without a builder is worth an error.
    if (info.nameSpace != spaceName || info.isAbstract || !info.ID) continue;
    std::shared_ptr<NetWorkMessage::MessageBase::Builder> builder = info.GetBuilder ? info.GetBuilder() : nullptr;
    if (!builder) {
      DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "ClassFinder: " + info.nameSpace + "." + info.name +
                                                           " has the ID " + std::to_string(*info.ID) +
                                                           " but no builder; its messages stay undefined");
      continue;
    }
    table[*info.ID] = std::move(builder);
  }
}

std::vector<std::string> Finder::GetClasses(std::string_view nameSpace) {
  std::vector<std::string> names;
  for (const ClassInfo& info : ClassList::Instance().Classes())
    if (info.nameSpace == nameSpace) names.push_back(info.name);
  return names;
}

}  // namespace ClassFinder

void RegisterNetworkClasses() {
  using ClassFinder::ClassInfo;
  using ClassFinder::Finder;
  // With no ID here, FindClassByID passes over all of these, while GetClasses("NetWork") finds
  // MessageCreater and SocketClientConnection.
  const ClassInfo classes[] = {
      {"MessageBase", "NetWorkMessage", true, std::nullopt, nullptr},
      {"MessageBase.Builder", "NetWorkMessage", true, std::nullopt, nullptr},
      {"MessagePool", "NetWorkMessage", false, std::nullopt, nullptr},
      {"MessageBuilder", "NetWorkMessage", false, std::nullopt, nullptr},
      {"ProcesserBase", "NetWorkMessage", true, std::nullopt, nullptr},
      {"MessageCreater", "NetWork", false, std::nullopt, nullptr},
      {"SocketClientConnection", "NetWork", false, std::nullopt, nullptr},
      {"Finder", "ClassFinder", false, std::nullopt, nullptr},
  };
  // A repeated call changes nothing, since Add replaces equal entries in place.
  for (const ClassInfo& info : classes) Finder::AddClass(info);
}
