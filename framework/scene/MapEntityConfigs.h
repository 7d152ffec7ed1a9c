// The configs of the things placed on a map: NPCs, monster spawns, air walls, portals and carriage
// path points. Each parses its def element of the map file into plain records the scripts read and
// write. Positions follow the map files' axis convention (MapXmlFields.h). Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Vector.h"
#include "framework/scene/IXmlCofig.h"
#include "framework/scene/XmlIdMap.h"

struct NpcInfo {
  int id = 0;
  int country = 0;
  engine::Vector3 position = engine::Vector3::zero;
};

struct MonsterInfo {
  int id = 0;
  engine::Vector3 position = engine::Vector3::zero;
  float radius = 0.0f;
  int number = 0;
};

struct AirWallInfo {
  int id = 0;
  engine::Vector3 position = engine::Vector3::zero;
  engine::Vector3 size = engine::Vector3::one;
  float dir = 0.0f;
};

struct PortalInfo {
  int id = 0;
  engine::Vector3 position = engine::Vector3::zero;
  float radius = 0.0f;
  engine::Vector3 bornPosition = engine::Vector3::zero;

  // Within `radius` of `position` in three dimensions; the sphere itself counts as inside. A negative
  // radius holds nothing.
  bool IsInPortal(const engine::Vector3& pos) const;
  void GetPos(float& x, float& y, float& z) const;
};

struct CarriagePathInfo {
  int id = 0;
  engine::Vector3 position = engine::Vector3::zero;
};

// A later NPC of an id already read is dropped without a word.
class NpcXmlConfig : public IXmlCofig {
 public:
  static constexpr std::string_view ClassName = "NpcXmlConfig";
  static constexpr std::string_view DefName = "npcdef";

  void Load(const pugi::xml_node& node) override;

  const XmlIdMap<NpcInfo>& Data() const { return m_data; }
  std::shared_ptr<NpcInfo> Get(int id) const { return m_data.Find(id); }
  // Every NPC in file order; the id does not narrow it.
  std::vector<std::shared_ptr<NpcInfo>> GetDataList(int id) const { return m_data.Values(); }

  XmlIdMap<NpcInfo> m_data;
};

class MonsterXmlConfig : public IXmlCofig {
 public:
  static constexpr std::string_view ClassName = "MonsterXmlConfig";
  static constexpr std::string_view DefName = "monsterdef";

  void Load(const pugi::xml_node& node) override;
  const std::vector<std::shared_ptr<MonsterInfo>>& Data() const { return m_data; }

  std::vector<std::shared_ptr<MonsterInfo>> m_data;
};

class AirWallXmlConfig : public IXmlCofig {
 public:
  static constexpr std::string_view ClassName = "AirWallXmlConfig";
  static constexpr std::string_view DefName = "airwalldef";

  void Load(const pugi::xml_node& node) override;
  const std::vector<std::shared_ptr<AirWallInfo>>& Data() const { return m_data; }

  std::vector<std::shared_ptr<AirWallInfo>> m_data;
};

// Takes its def under any element name and adds to what it holds; a later portal of an id already
// read is dropped with an info line.
class PortalXmlConfig : public IXmlCofig {
 public:
  static constexpr std::string_view ClassName = "PortalXmlConfig";

  void Load(const pugi::xml_node& node) override;

  std::shared_ptr<PortalInfo> Get(int id) const { return m_data.Find(id); }
  std::vector<std::shared_ptr<PortalInfo>> GetAllDataList() const { return m_data.Values(); }
  // The first portal in file order that holds the world point; null when none does.
  std::shared_ptr<PortalInfo> GetPortal(float x, float y, float z) const;

  XmlIdMap<PortalInfo> m_data;
};

class CarriagePathXmlConfig : public IXmlCofig {
 public:
  static constexpr std::string_view ClassName = "CarriagePathXmlConfig";
  static constexpr std::string_view DefName = "carriagepathdef";

  void Load(const pugi::xml_node& node) override;
  const std::vector<std::shared_ptr<CarriagePathInfo>>& Data() const { return m_data; }

  std::vector<std::shared_ptr<CarriagePathInfo>> m_data;
};
