/*
 * Parses the scene list into a vector that keeps file order and a hash index from map id to
 * position in that vector. Load fills the two in step; lookups by id go through the index, while
 * the id list reads the vector directly. Until Load has run, a lookup gives an empty string and
 * the list is empty.
 */
#include "framework/scene/SceneGroup.h"

#include <stdexcept>

#include "framework/scene/MapXmlFields.h"

void SceneGroup::Load(std::string_view xmlText) {
  m_scenes.clear();
  m_index.clear();
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
  const std::string source = SourcePath().empty() ? std::string("scene group") : "scene group " + SourcePath();
  if (!parsed && parsed.status != pugi::status_no_document_element)
    throw std::runtime_error(source + ", " + mapxml::PositionInText(xmlText, parsed.offset) +
                             ": not well-formed XML: " + parsed.description());
  const pugi::xml_node root = document.document_element();
  // A text without a document element is no error here: it leaves an empty list.
  if (!root) return;
  std::string mapId, sceneName;
  mapxml::ForEachElement(root, [&](const pugi::xml_node& entry) {
    const pugi::xml_attribute idAttribute = entry.attribute("mapID");
    const pugi::xml_attribute sceneAttribute = entry.attribute("sceneName");
    if (!idAttribute || !sceneAttribute)
      throw std::runtime_error(source + ", " + mapxml::PositionInText(xmlText, entry.offset_debug()) + ": entry <" +
                               entry.name() + "> lacks \"" + (idAttribute ? "sceneName" : "mapID") + "\"");
    if (*idAttribute.value()) mapId = idAttribute.value();
    // Both strings outlive one entry, so an empty value keeps the last one read: after
    // 1001/"town", an entry 1002 with an empty sceneName also gets "town".
    if (*sceneAttribute.value()) sceneName = sceneAttribute.value();
    // The index takes the size before the push below, which is the position the new entry will
    // have.
    if (!m_index.emplace(mapId, m_scenes.size()).second)
      throw std::runtime_error(source + ", " + mapxml::PositionInText(xmlText, entry.offset_debug()) + ": map id \"" +
                               mapId + "\" is listed twice");
    m_scenes.emplace_back(mapId, sceneName);
  });
}

std::string SceneGroup::Get(int mapID) const {
  // Ids are compared as text, so 7 finds "7" but not "07".
  const auto found = m_index.find(std::to_string(mapID));
  return found == m_index.end() ? std::string() : m_scenes[found->second].second;
}

std::vector<std::string> SceneGroup::GetSceneMapList() const {
  std::vector<std::string> ids;
  ids.reserve(m_scenes.size());
  for (const auto& entry : m_scenes) ids.push_back(entry.first);
  return ids;
}
