/*
 * Binds the map data classes to a Lua environment, so that scripts read configs, create records
 * and run the portal and area tests on the C++ objects. RegisterMapsLua is the entry and calls
 * four helpers in turn: the files and config store, the records with their configs, the areas, the
 * teleport trigger. A base class is registered before the classes that name it as base. Where a
 * C++ member does not fit a script directly, a lambda adapts it, for instance by copying a
 * container, filling in an omitted argument or turning out parameters into results.
 */
#include "framework/scene/maps_lua.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "framework/scene/GrassAreaXmlConfig.h"
#include "framework/scene/MapEntityConfigs.h"
#include "framework/scene/SafeAreaXmlConfig.h"
#include "framework/scene/SceneGroup.h"
#include "framework/scene/Teleportation.h"
#include "framework/scene/XmlConfigMap.h"
#include "framework/scene/XmlConfigMapData.h"

namespace {

using engine::lua::LuaEnv;

void ExportFiles(LuaEnv& env) {
  env.Class<XmlResourceBinaryFile>("XmlResourceBinaryFile")
      .Method("Load", &XmlResourceBinaryFile::Load)
      .Method("LoadFile", &XmlResourceBinaryFile::LoadFile);

  env.Class<SceneGroup, XmlResourceBinaryFile>("SceneGroup")
      .Method("Get", &SceneGroup::Get)
      .Method("GetSceneMapList", &SceneGroup::GetSceneMapList)
      .Property("m_scenes", [](const SceneGroup& group) {
        // The script gets a map built anew on each read, so adding or removing entries in it
        // leaves the group as it was. If an id occurs twice, emplace keeps the first scene.
        std::map<std::string, std::string> scenes;
        for (const auto& [id, scene] : group.scenes()) scenes.emplace(id, scene);
        return scenes;
      });
  env.Class<LoadSceneGroup>("LoadSceneGroup").Singleton(&LoadSceneGroup::Instance);

  // Bound without members: it serves as the common base under which XmlConfigMap hands out the
  // concrete configs registered further down.
  env.Class<IXmlCofig>("IXmlCofig");
  env.Class<XmlConfigMap, XmlResourceBinaryFile>("XmlConfigMap")
      .SharedConstructor<>()
      .Method("Get", [](const XmlConfigMap& map, std::string_view name) { return map.Get(name); })
      // Get(NpcXmlConfig): the config of that class, as Get<T>() gives it.
      .Method("Get",
              [](const XmlConfigMap& map, engine::lua::TypeArg type) -> std::shared_ptr<IXmlCofig> {
                // A class argument is reduced to its name and looked up by it, so
                // Get(NpcXmlConfig) asks for the same entry as Get("NpcXmlConfig").
                return map.Get(type.name);
              })
      .Property("m_data", &XmlConfigMap::m_data);

  using Data = XmlConfigMapData;
  env.Class<XmlConfigMapData>("XmlConfigMapData")
      .Singleton(&Data::Instance)
      .Method("Init", &Data::Init)
      .Method("Destroy", &Data::Destroy)
      .Method("InitAllXmlConfigMap", &Data::InitAllXmlConfigMap)
      .Method("GetMapXml", &Data::GetMapXml)
      .Method("GetXMLConfigMapDataDic", [](Data& data) { return data.GetXMLConfigMapDataDic(); })
      .Method("SetMapXml", &Data::SetMapXml)
      .Method("IsIn", &Data::IsIn)
      .Method("IsInSafeAreaXml", &Data::IsInSafeAreaXml)
      .Method("IsInNoSafeAreaXml", &Data::IsInNoSafeAreaXml)
      .Property("m_XmlConMapDataDic", &Data::m_XmlConMapDataDic)
      .Property("curMapConfig", &Data::curMapConfig)
      .Property("curNoSafeAreaXmlConfig", &Data::curNoSafeAreaXmlConfig)
      .Property("curSafeAreaXmlConfig", &Data::curSafeAreaXmlConfig);
}

// The record classes carry a shared constructor, so a script can build one itself. The config
// classes are registered without one, so a script has to obtain them from the C++ side, for
// example through XmlConfigMap.
void ExportEntities(LuaEnv& env) {
  env.Class<NpcInfo>("NpcInfo")
      .SharedConstructor<>()
      .Property("id", &NpcInfo::id)
      .Property("country", &NpcInfo::country)
      .Property("position", &NpcInfo::position);
  env.Class<MonsterInfo>("MonsterInfo")
      .SharedConstructor<>()
      .Property("id", &MonsterInfo::id)
      .Property("position", &MonsterInfo::position)
      .Property("radius", &MonsterInfo::radius)
      .Property("number", &MonsterInfo::number);
  env.Class<AirWallInfo>("AirWallInfo")
      .SharedConstructor<>()
      .Property("id", &AirWallInfo::id)
      .Property("position", &AirWallInfo::position)
      .Property("size", &AirWallInfo::size)
      .Property("dir", &AirWallInfo::dir);
  env.Class<PortalInfo>("PortalInfo")
      .SharedConstructor<>()
      .Property("id", &PortalInfo::id)
      .Property("position", &PortalInfo::position)
      .Property("radius", &PortalInfo::radius)
      .Property("bornPosition", &PortalInfo::bornPosition)
      .Method("IsInPortal", &PortalInfo::IsInPortal)
      // The three out values come back as results: local x, y, z = portal:GetPos().
      .Method("GetPos", [](const PortalInfo& portal, std::optional<float>, std::optional<float>, std::optional<float>) {
        // The arguments are accepted but ignored, so GetPos() and GetPos(0, 0, 0) give the same
        // answer. The locals receive the out values, and the tuple becomes three Lua results: 1,
        // 2, 3 for a portal at (1, 2, 3).
        float x = 0, y = 0, z = 0;
        portal.GetPos(x, y, z);
        return std::make_tuple(x, y, z);
      });
  env.Class<CarriagePathInfo>("CarriagePathInfo")
      .SharedConstructor<>()
      .Property("id", &CarriagePathInfo::id)
      .Property("position", &CarriagePathInfo::position);

  // Data is produced by ToMap on each read. GetDataList may be called without an id, which then
  // counts as 0.
  env.Class<NpcXmlConfig, IXmlCofig>("NpcXmlConfig")
      .Property("Data", [](const NpcXmlConfig& config) { return config.m_data.ToMap(); })
      .Method("Get", &NpcXmlConfig::Get)
      .Method("GetDataList",
              [](const NpcXmlConfig& config, std::optional<int> id) { return config.GetDataList(id.value_or(0)); });
  // Data is the list itself, read-only as a property: its records are shared, so a script changes an
  // entry in place.
  env.Class<MonsterXmlConfig, IXmlCofig>("MonsterXmlConfig").Property("Data", &MonsterXmlConfig::Data);
  env.Class<AirWallXmlConfig, IXmlCofig>("AirWallXmlConfig").Property("Data", &AirWallXmlConfig::Data);
  env.Class<CarriagePathXmlConfig, IXmlCofig>("CarriagePathXmlConfig").Property("Data", &CarriagePathXmlConfig::Data);
  // Reading m_data yields a map from ToMap and writing it goes through Assign, so a script that
  // adds or drops a portal must assign the changed map back. A changed field of a portal needs no
  // such step, since the map holds shared pointers to the records.
  env.Class<PortalXmlConfig, IXmlCofig>("PortalXmlConfig")
      .Property(
          "m_data", [](const PortalXmlConfig& config) { return config.m_data.ToMap(); },
          [](PortalXmlConfig& config, const std::map<int, std::shared_ptr<PortalInfo>>& portals) {
            config.m_data.Assign(portals);
          })
      .Method("Get", &PortalXmlConfig::Get)
      .Method("GetAllDataList", &PortalXmlConfig::GetAllDataList)
      .Method("GetPortal", &PortalXmlConfig::GetPortal);
}

void ExportAreas(LuaEnv& env) {
  env.Enum<CommonEnum::AreaInfo_Type>("CommonEnum.AreaInfo_Type")
      .Value("SafeArea", CommonEnum::AreaInfo_Type::SafeArea)
      .Value("RedVillageSafeArea", CommonEnum::AreaInfo_Type::RedVillageSafeArea)
      .Value("RedVillage", CommonEnum::AreaInfo_Type::RedVillage)
      .Value("ShopArea", CommonEnum::AreaInfo_Type::ShopArea)
      .Value("GrassArea", CommonEnum::AreaInfo_Type::GrassArea)
      .Value("NoSafeArea", CommonEnum::AreaInfo_Type::NoSafeArea);
  env.Enum<GrassAreaNode_Type>("GrassAreaNode_Type")
      .Value("Triangle", GrassAreaNode_Type::Triangle)
      .Value("Rectangle", GrassAreaNode_Type::Rectangle);

  env.Class<SafeAreaInfo>("SafeAreaInfo")
      .SharedConstructor<>()
      .Property("safeArea", &SafeAreaInfo::safeArea)
      .Property("m_areaType", &SafeAreaInfo::m_areaType)
      .Property("m_id", &SafeAreaInfo::m_id)
      .Property("m_rect", &SafeAreaInfo::m_rect)
      .Method("CalculateRect", &SafeAreaInfo::CalculateRect);
  env.Class<SafeAreaXmlConfig, IXmlCofig>("SafeAreaXmlConfig")
      .Property("m_data", &SafeAreaXmlConfig::m_data)
      .Property("data", &SafeAreaXmlConfig::data)
      .Property("defName", [](const SafeAreaXmlConfig& config) { return std::string(config.defName()); });
  // Adds nothing of its own: m_data, data and defName reach scripts through the SafeAreaXmlConfig
  // base.
  env.Class<NoSafeAreaXmlConfig, SafeAreaXmlConfig>("NoSafeAreaXmlConfig");

  // The base has no constructor here. Scripts create a TriangleGrass, RectangleGrass or
  // GrassAreaInfo, and all three take type, positions and IsInGrass from this registration.
  env.Class<GrassAreaNode>("GrassAreaNode")
      .Property("type", &GrassAreaNode::type)
      .Property("positions", &GrassAreaNode::positions)
      .Method("IsInGrass", &GrassAreaNode::IsInGrass);
  // dot is static in C++ but bound as a method, so a script calls it on an instance, as in
  // triangle:dot(1, 0, 0, 1), and the instance plays no part in the result.
  env.Class<TriangleGrass, GrassAreaNode>("TriangleGrass")
      .SharedConstructor<>()
      .Method("dot", [](const TriangleGrass&, float x1, float y1, float x2, float y2) {
        return TriangleGrass::dot(x1, y1, x2, y2);
      });
  env.Class<RectangleGrass, GrassAreaNode>("RectangleGrass")
      .SharedConstructor<>()
      .Property("m_rect", &RectangleGrass::m_rect)
      .Method("CalculateRect", &RectangleGrass::CalculateRect);
  env.Class<GrassAreaInfo, GrassAreaNode>("GrassAreaInfo")
      .SharedConstructor<>()
      .Property("m_id", &GrassAreaInfo::m_id)
      .Property("grassAreaNodes", &GrassAreaInfo::grassAreaNodes);
  env.Class<GrassAreaXmlConfig, IXmlCofig>("GrassAreaXmlConfig")
      .Property("m_data", &GrassAreaXmlConfig::m_data)
      .Property("defName", [](const GrassAreaXmlConfig& config) { return std::string(config.defName()); })
      .Method("GetGrassId", &GrassAreaXmlConfig::GetGrassId);
}

// Both fields wrap their object, so the getters unwrap it with Get() and the setters assign from a
// plain pointer; a script deals in GameObjects either way.
void ExportTeleportation(LuaEnv& env) {
  env.Class<Teleportation, engine::Behaviour>("Teleportation")
      .Property(
          "tagobj", [](const Teleportation& self) { return self.tagobj.Get(); },
          [](Teleportation& self, engine::GameObject* object) { self.tagobj = object; })
      .Property(
          "posion", [](const Teleportation& self) { return self.posion.Get(); },
          [](Teleportation& self, engine::GameObject* object) { self.posion = object; });
}

}  // namespace

void RegisterMapsLua(LuaEnv& env) {
  // Has to stay first: it registers IXmlCofig, the base named by the configs in ExportEntities and
  // ExportAreas.
  ExportFiles(env);
  ExportEntities(env);
  ExportAreas(env);
  ExportTeleportation(env);
}
