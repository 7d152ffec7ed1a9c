/*
 * Reads the path table from XML text and answers look-ups by head. Both the built-in table and the
 * override list go through ReadTable, which checks each entry in ReadEntry before passing it on.
 * InitResource adds entries straight to m_data, whereas WWWSus collects the whole override list
 * first and merges it afterwards. The built-in table therefore has to be loaded before InitSteam
 * starts the merge, or it would replace the merged entries. Tell passes the outcome to the shared
 * callback.
 */
#include "framework/resources/ResourcePathHelper.h"

#include <charconv>
#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/web/UrlFetch.h"
#include "framework/core/DebugHelper.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/ResourceCreaters.h"
#include "framework/resources/ResourceSystem.h"

namespace GameCommon::ResLoader {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

namespace {

constexpr std::string_view kTableName = "ResourcePathList";
constexpr std::string_view kOverrideFile = "ResourcePathList.xml";

struct TableEntry {
  std::string head;
  std::string value;
  ResourceType type;
};

[[noreturn]] void Malformed(const std::string& source, const std::string& problem) {
  throw std::runtime_error(source + ": " + problem);
}

bool IsFileKind(ResourceType type) { return type == ResourceType::Type_Stream || type == ResourceType::Type_Download; }

// `number` counts the element children of the root from 1 and serves only the error texts, so that
// a faulty entry can be found in a long list.
TableEntry ReadEntry(const pugi::xml_node& node, size_t number, const std::string& source) {
  const std::string where = "entry " + std::to_string(number) + " <" + node.name() + ">";
  const auto attribute = [&](const char* name) {
    const pugi::xml_attribute found = node.attribute(name);
    if (!found) Malformed(source, where + " has no \"" + name + "\" attribute");
    return std::string(found.value());
  };
  TableEntry entry{attribute("head"), attribute("value"), ResourceType::Type_NONE};
  const std::string typeText = attribute("type");
  int type = 0;
  const char* end = typeText.data() + typeText.size();
  const auto [stop, error] = std::from_chars(typeText.data(), end, type);
  // The whole text has to be the number: "2" passes, while "2x" stops before the x, and " 2" or
  // "+2" do not parse at all. A number too large for int is refused through `error`. Negative and
  // unlisted numbers pass and are kept as they are.
  if (typeText.empty() || error != std::errc() || stop != end)
    Malformed(source,
              where + " (head \"" + entry.head + "\") has the type \"" + typeText + "\", which is no decimal integer");
  entry.type = static_cast<ResourceType>(type);
  // The table decides which files are read: files of the persistent data folder by their path in it,
  // never a file elsewhere.
  if (IsFileKind(entry.type)) {
    if (const std::string why = ContainedPath::Why(entry.value); !why.empty())
      Malformed(source, where + " (head \"" + entry.head + "\") names the file \"" + entry.value +
                            "\", which would leave the persistent data folder: " + why);
  } else if (entry.type != ResourceType::Type_Resource && entry.value.size() >= 5 &&
             std::string_view(entry.value).substr(0, 5) == "file:") {
    Malformed(source, where + " (head \"" + entry.head + "\") names the file URL \"" + entry.value +
                          "\"; files are named by their path in the persistent data folder (types 2 and 3)");
  }
  return entry;
}

// Calls `add` for every entry of the table text in document order; answers how many there were.
// Raises for a malformed text (see InitResource) after the entries before the fault were added.
template <class Add>
size_t ReadTable(std::string_view text, const std::string& source, Add&& add) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  // An empty text ends here too, since a document without a root element counts as a parse error.
  if (!parsed)
    Malformed(source, std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                          std::to_string(parsed.offset));
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "root")
    Malformed(source, "the root element is <" + std::string(root.name()) + ">, not <root>");
  size_t count = 0;
  for (const pugi::xml_node& node : root.children()) {
    // Comments and other nodes that are no elements are passed over and not counted, so a root
    // holding only comments gives 0.
    if (node.type() != pugi::node_element) continue;
    add(ReadEntry(node, ++count, source));
  }
  return count;
}

void AddEntry(ResourcePathHelper::PathMap& map, const TableEntry& entry, const std::string& source) {
  // Checked before the insert, because emplace would silently keep the first entry and lose the
  // second.
  if (map.contains(entry.head)) Malformed(source, "the head \"" + entry.head + "\" occurs twice");
  map.emplace(entry.head, std::make_shared<ResourceFileInfo>(entry.value, entry.type));
}

std::string BuiltinText(std::string_view name) {
  const auto text = engine::Resources::Load<engine::TextAsset>(name);
  return text ? std::string(text->text()) : std::string();
}

std::string OverridePath() { return ResourceFileInfo::PersistentFolder() + "/" + std::string(kOverrideFile); }

// Told once per answer; a callback set again from inside itself stays set.
void Tell(bool ready, bool drop) {
  // Calls a copy, so that the callback may replace or clear m_callback while it runs. Clearing
  // comes before the call; done afterwards, it would wipe a callback newly set from inside.
  ResourcePathHelper::Callback callback = ResourcePathHelper::m_callback;
  if (drop) ResourcePathHelper::m_callback = nullptr;
  if (callback) callback(ready);
}

}  // namespace

std::shared_ptr<ResourceFileInfo> ResourcePathHelper::GetPath(const std::string& head) {
  if (m_data) {
    if (const auto found = m_data->find(head); found != m_data->end()) return found->second;
  }
  DebugHelper::LogError(DebugTypeEnum::PathLog, "Can't found Path :" + head);
  return nullptr;
}

bool ResourcePathHelper::InitResource(const std::any&) {
  const std::string text = BuiltinText(kTableName);
  if (text.empty()) {
    Tell(false, false);
    return false;
  }
  // Reached only once there is text, so a missing resource leaves the old table alone. Entries
  // that callers still hold from the old table live on but no longer belong to it.
  m_data.emplace();
  const std::string source = "the built-in " + std::string(kTableName);
  const size_t count = ReadTable(text, source, [&](const TableEntry& entry) { AddEntry(*m_data, entry, source); });
  if (count == 0) {
    Tell(false, false);
    return false;
  }
  // With s_InitSteam set, nothing is told here: the answer comes from WWWSus or WWWError once the
  // override list has been fetched.
  if (!ResourceSystem::s_InitSteam) Tell(true, true);
  return true;
}

bool ResourcePathHelper::InitSteam() {
  ResourceSystem::CreateResource<WWWCreater, WWWLoader>("file:///" + OverridePath(), &ResourcePathHelper::WWWSus,
                                                        &ResourcePathHelper::WWWError, std::string(kTableName));
  return true;
}

std::optional<ResourcePathHelper::PathMap> ResourcePathHelper::InitFileList(const std::string& resourceName) {
  const std::string text = BuiltinText(resourceName);
  if (text.empty()) return std::nullopt;
  PathMap map;
  const std::string source = "the built-in " + resourceName;
  // A throw from ReadTable discards the local map, so the caller gets a whole table or none.
  if (ReadTable(text, source, [&](const TableEntry& entry) { AddEntry(map, entry, source); }) == 0) return std::nullopt;
  return map;
}

void ResourcePathHelper::Clear() {
  // Empties the table but leaves m_data present; GetPath treats an empty table and an absent one
  // alike.
  if (m_data) m_data->clear();
}

void ResourcePathHelper::WWWSus(const std::shared_ptr<WWWCreater>& creater, const std::any&) {
  const std::shared_ptr<WWWLoader> loader = creater ? creater->GetLoader() : nullptr;
  // Without a creater, loader or data the text is empty; ReadTable then raises, and the catch
  // below logs it and merges nothing.
  const std::string text = loader && loader->GetData() ? loader->GetData()->text() : std::string();
  const std::string source = OverridePath();
  std::vector<TableEntry> entries;
  try {
    // `heads` serves only to catch a head listed twice within the override list; a head that the
    // built-in table also has is no duplicate but an override.
    PathMap heads;
    ReadTable(text, source, [&](const TableEntry& entry) {
      AddEntry(heads, entry, source);
      entries.push_back(entry);
    });
  } catch (const std::exception& e) {
    DebugHelper::LogError(DebugTypeEnum::ResourseLog, std::string(e.what()) + "; nothing of it was merged");
    entries.clear();
  }
  if (!m_data) m_data.emplace();
  const std::filesystem::path folder = ResourceFileInfo::PersistentFolder();
  for (const TableEntry& entry : entries) {
    // Only files that are there, and only inside the folder.
    std::error_code ec;
    // The path is tested again because ReadEntry tests it only for stream and download entries.
    // Here every type has to name something that exists in the folder, so a built-in resource path
    // without such a file is skipped. An error while looking counts as not there.
    if (!ContainedPath::Why(entry.value).empty() || !std::filesystem::exists(folder / entry.value, ec)) continue;
    if (const auto found = m_data->find(entry.head); found != m_data->end()) {
      // Changes the shared entry instead of replacing it, so that whoever got it from GetPath sees
      // the new place as well.
      found->second->SetPath(entry.value);
      found->second->SetType(entry.type);
    } else {
      m_data->emplace(entry.head, std::make_shared<ResourceFileInfo>(entry.value, entry.type));
    }
  }
  Tell(true, false);
}

// A failed fetch still counts as ready: the table simply stays as it was before the merge.
void ResourcePathHelper::WWWError(const std::shared_ptr<WWWCreater>&, const std::any&) { Tell(true, false); }

}  // namespace GameCommon::ResLoader
