/*
 * Turns the text of one map file into typed config objects. Load walks the defs, picks a parser
 * from a fixed table by each def's "class" attribute, lets that parser read the def and stores the
 * result under the config's class name, where Get finds it. Problems in the text go to the log
 * with their position and do not reach the caller as exceptions.
 */
#include "framework/scene/XmlConfigMap.h"

#include <functional>
#include <utility>

#include "framework/core/DebugHelper.h"
#include "framework/scene/GrassAreaXmlConfig.h"
#include "framework/scene/MapEntityConfigs.h"
#include "framework/scene/MapXmlFields.h"
#include "framework/scene/SafeAreaXmlConfig.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace {

// One row of the parser table: the "class" value in the XML, the key in m_data and a factory. The
// two views own no text, so what they point to must live as long as the static table.
struct ConfigKind {
  std::string_view defClass;
  std::string_view key;
  std::shared_ptr<IXmlCofig> (*make)();
};

template <class T>
ConfigKind Kind(std::string_view defClass) {
  return ConfigKind{defClass, T::ClassName, []() -> std::shared_ptr<IXmlCofig> { return std::make_shared<T>(); }};
}

const ConfigKind* FindKind(std::string_view defClass) {
  // Built on the first call and shared by later ones. A new def class needs a row here, and its
  // config type needs a ClassName and a default constructor.
  static const ConfigKind kKinds[] = {
      Kind<NpcXmlConfig>("NpcDef"),
      Kind<MonsterXmlConfig>("MonsterDef"),
      Kind<AirWallXmlConfig>("AirWallDef"),
      Kind<PortalXmlConfig>("PortalDef"),
      Kind<SafeAreaXmlConfig>("SafeAreaDef"),
      Kind<CarriagePathXmlConfig>("CarriagePathDef"),
      Kind<NoSafeAreaXmlConfig>("NoSafeAreaDef"),
      Kind<GrassAreaXmlConfig>("GrassAreaDef"),
  };
  for (const ConfigKind& kind : kKinds)
    if (kind.defClass == defClass) return &kind;
  return nullptr;
}

// Defs that carry no config of this client.
bool IsIgnoredClass(std::string_view defClass) {
  return defClass == "MapInfoDef" || defClass == "SceneDef" || defClass == "SkyDef";
}

}  // namespace

std::string XmlConfigMap::Source() const {
  std::string source = m_mapId.empty() ? std::string("map XML") : "map " + m_mapId;
  if (!SourcePath().empty()) source += " (" + SourcePath() + ")";
  return source;
}

void XmlConfigMap::LogError(std::string_view xmlText, std::ptrdiff_t offset, const std::string& what) const {
  DebugHelper::LogError(DebugTypeEnum::OtherLog,
                        Source() + ", " + mapxml::PositionInText(xmlText, offset) + ": " + what);
}

void XmlConfigMap::Load(std::string_view xmlText) {
  // Cleared before parsing, so a text that fails to parse leaves no configs of an earlier load
  // behind.
  m_data.clear();
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
  // An empty document is no XML fault: it simply has no root.
  if (!parsed && parsed.status != pugi::status_no_document_element) {
    LogError(xmlText, parsed.offset,
             std::string("not well-formed XML: ") + parsed.description() + "; no config of the map is loaded");
    return;
  }
  const pugi::xml_node root = document.document_element();
  const pugi::xml_node container = root ? mapxml::FirstElement(root) : pugi::xml_node();
  if (!container) {
    LogError(xmlText, root ? root.offset_debug() : 0,
             root ? "the root element holds no def container" : "the document has no root element");
    return;
  }
  for (pugi::xml_node def = mapxml::FirstElement(container); def; def = def.next_sibling()) {
    if (!mapxml::IsElement(def)) continue;
    const pugi::xml_attribute classAttribute = def.attribute("class");
    // A def without a class is skipped silently, whereas an unknown class is logged below.
    if (!classAttribute) continue;
    const std::string_view defClass = classAttribute.value();
    if (IsIgnoredClass(defClass)) continue;
    const ConfigKind* kind = FindKind(defClass);
    if (!kind) {
      DebugHelper::LogError(DebugTypeEnum::OtherLog, def.name());
      continue;
    }
    // Checked before the parser runs, so a repeated def is not parsed and its content cannot end
    // the walk.
    if (m_data.count(std::string(kind->key)) != 0) {
      LogError(xmlText, def.offset_debug(),
               "a second def of class \"" + std::string(defClass) + "\" is ignored; the first one stays");
      continue;
    }
    std::shared_ptr<IXmlCofig> config = kind->make();
    try {
      config->Load(def);
    } catch (const MapXmlError& error) {
      // MapXmlError carries the offset of the fault itself; for other exceptions the start of the
      // def is the closest known place.
      LogError(xmlText, error.offset(),
               std::string(error.what()) + "; " + std::string(kind->key) + " and the defs after it are dropped");
      // Leaves the whole walk, not just this def: with NpcDef, a faulty MonsterDef and PortalDef
      // in that order, only the NPC config remains.
      return;
    } catch (const std::exception& error) {
      LogError(xmlText, def.offset_debug(),
               std::string(error.what()) + "; " + std::string(kind->key) + " and the defs after it are dropped");
      return;
    }
    // Stored after Load has returned, so a half-read config does not become visible through Get.
    m_data.emplace(std::string(kind->key), std::move(config));
  }
}

std::shared_ptr<IXmlCofig> XmlConfigMap::Get(std::string_view name) const {
  const auto found = m_data.find(std::string(name));
  return found == m_data.end() ? nullptr : found->second;
}
