/*
 * Turns the def elements of a map file into records, one per entry. The loaders share one walk: it
 * makes a record with its defaults, passes each child element to a field reader that picks by
 * name, then hands the finished record to a store step. Unknown field names are ignored. NPCs and
 * portals go into a map keyed by id, the others into plain lists that keep file order and repeated
 * ids.
 */
#include "framework/scene/MapEntityConfigs.h"

#include <string>

#include "framework/core/DebugHelper.h"
#include "framework/scene/MapXmlFields.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;
using mapxml::ForEachElement;
using mapxml::NameIs;

namespace {

// One record per element child of the def; each element child of an entry is a field, read by
// `readField`, a later field of the same name overwriting an earlier one.
template <class Record, class ReadField, class Store>
void ReadEntries(const pugi::xml_node& def, ReadField&& readField, Store&& store) {
  ForEachElement(def, [&](const pugi::xml_node& entry) {
    // A field missing from the entry leaves the record's default, so an entry without an "id" ends
    // up with id 0.
    auto record = std::make_shared<Record>();
    ForEachElement(entry, [&](const pugi::xml_node& field) { readField(*record, field); });
    // Stored only after all fields are read, because the store step may need the id, which can
    // stand anywhere in the entry.
    store(std::move(record));
  });
}

bool IsDef(const pugi::xml_node& node, std::string_view defName) { return NameIs(node, defName); }

}  // namespace

// Written as a negated comparison so that a NaN radius is refused along with the negative ones.
bool PortalInfo::IsInPortal(const engine::Vector3& pos) const {
  // Squaring would turn a negative radius from the file into a live sphere; no distance is below it.
  if (!(radius >= 0.0f)) return false;
  const float dx = pos.x - position.x, dy = pos.y - position.y, dz = pos.z - position.z;
  // Compares squares, which spares the root. With radius 5 around the origin, (3, 4, 0) gives 25
  // <= 25 and is inside.
  return dx * dx + dy * dy + dz * dz <= radius * radius;
}

void PortalInfo::GetPos(float& x, float& y, float& z) const {
  x = position.x;
  y = position.y;
  z = position.z;
}

void NpcXmlConfig::Load(const pugi::xml_node& node) {
  // Cleared before the name check, so an element of another name leaves the config empty rather
  // than with its former content.
  m_data.clear();
  if (!IsDef(node, DefName)) return;
  ReadEntries<NpcInfo>(
      node,
      [](NpcInfo& npc, const pugi::xml_node& field) {
        const std::string_view name = field.name();
        if (name == "id")
          mapxml::ReadInt(field, npc.id);
        else if (name == "countryid")
          mapxml::ReadInt(field, npc.country);
        else if (name == "position")
          npc.position = mapxml::ReadWorldVector(field);
      },
      [this](std::shared_ptr<NpcInfo> npc) {
        // Read before the move: the order in which arguments are evaluated is unspecified, so
        // reading npc->id inside the call could come after npc was emptied.
        const int id = npc->id;
        m_data.Add(id, std::move(npc));
      });
}

void MonsterXmlConfig::Load(const pugi::xml_node& node) {
  m_data.clear();
  if (!IsDef(node, DefName)) return;
  ReadEntries<MonsterInfo>(
      node,
      [](MonsterInfo& monster, const pugi::xml_node& field) {
        const std::string_view name = field.name();
        if (name == "id")
          mapxml::ReadInt(field, monster.id);
        else if (name == "position")
          monster.position = mapxml::ReadWorldVector(field);
        else if (name == "radius")
          mapxml::ReadFloat(field, monster.radius);
        else if (name == "number")
          mapxml::ReadInt(field, monster.number);
      },
      [this](std::shared_ptr<MonsterInfo> monster) { m_data.push_back(std::move(monster)); });
}

void AirWallXmlConfig::Load(const pugi::xml_node& node) {
  m_data.clear();
  if (!IsDef(node, DefName)) return;
  ReadEntries<AirWallInfo>(
      node,
      [](AirWallInfo& wall, const pugi::xml_node& field) {
        // The position has its y and z exchanged on the way to world axes, while the size is taken
        // as written. The size starts from one, so a "size" with only x = 5 gives (5, 1, 1).
        const std::string_view name = field.name();
        if (name == "id")
          mapxml::ReadInt(field, wall.id);
        else if (name == "position")
          wall.position = mapxml::ReadWorldVector(field);
        else if (name == "size")
          wall.size = mapxml::ReadPlainVector(field, engine::Vector3::one);
        else if (name == "dir")
          mapxml::ReadFloat(field, wall.dir);
      },
      [this](std::shared_ptr<AirWallInfo> wall) { m_data.push_back(std::move(wall)); });
}

void PortalXmlConfig::Load(const pugi::xml_node& node) {
  // Nothing is cleared or checked here, so a second Load merges its portals into those already
  // held, and for a shared id the earlier portal stays.
  ReadEntries<PortalInfo>(
      node,
      [](PortalInfo& portal, const pugi::xml_node& field) {
        const std::string_view name = field.name();
        if (name == "id")
          mapxml::ReadInt(field, portal.id);
        else if (name == "position")
          portal.position = mapxml::ReadWorldVector(field);
        else if (name == "radius")
          mapxml::ReadFloat(field, portal.radius);
        else if (name == "bornPosition")
          portal.bornPosition = mapxml::ReadWorldVector(field);
      },
      [this](std::shared_ptr<PortalInfo> portal) {
        // Taken before the move, and needed again for the message, when portal no longer holds the
        // record.
        const int id = portal->id;
        if (!m_data.Add(id, std::move(portal)) && DebugHelper::m_debug)
          DebugHelper::Log(DebugTypeEnum::OtherLog, "portal id " + std::to_string(id) + " already exists");
      });
}

std::shared_ptr<PortalInfo> PortalXmlConfig::GetPortal(float x, float y, float z) const {
  const engine::Vector3 point(x, y, z);
  std::shared_ptr<PortalInfo> hit;
  m_data.ForEach([&](int, const std::shared_ptr<PortalInfo>& portal) {
    // The visitor cannot end the walk, so the test on hit both keeps the first match where spheres
    // overlap and spares later portals the distance test.
    if (!hit && portal->IsInPortal(point)) hit = portal;
  });
  return hit;
}

void CarriagePathXmlConfig::Load(const pugi::xml_node& node) {
  m_data.clear();
  if (!IsDef(node, DefName)) return;
  // Points are appended as they come; the id is stored but does not order them.
  ReadEntries<CarriagePathInfo>(
      node,
      [](CarriagePathInfo& point, const pugi::xml_node& field) {
        const std::string_view name = field.name();
        if (name == "id")
          mapxml::ReadInt(field, point.id);
        else if (name == "position")
          point.position = mapxml::ReadWorldVector(field);
      },
      [this](std::shared_ptr<CarriagePathInfo> point) { m_data.push_back(std::move(point)); });
}
