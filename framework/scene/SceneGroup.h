// The list of the game's maps: map id to the engine scene name of the map, in file order. One
// process-wide list, SingleInstance<SceneGroup>, which the scripts reach through LoadSceneGroup.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/SingleInstance.h"
#include "framework/scene/XmlResourceBinaryFile.h"

// Itself a SingleInstance of its own, so that the template's Destroy can reach the instance.
class SceneGroup : public XmlResourceBinaryFile, public SingleInstance<SceneGroup> {
 public:
  SceneGroup() = default;

  // Each element child of the document element is an entry with "mapID" and "sceneName"; an empty
  // value repeats the previous entry's. Unlike a map file, errors reach the caller
  // (std::runtime_error): XML that is not well-formed, an entry lacking either attribute, a map id
  // that repeats. The entries read before the error stay.
  void Load(std::string_view xmlText) override;

  // The scene of the map whose id is the decimal text of `mapID`; empty when absent.
  std::string Get(int mapID) const;
  // A fresh list of the map ids in file order.
  std::vector<std::string> GetSceneMapList() const;

  // (map id, scene name) in file order.
  const std::vector<std::pair<std::string, std::string>>& scenes() const { return m_scenes; }

 private:
  std::vector<std::pair<std::string, std::string>> m_scenes;
  std::unordered_map<std::string, std::size_t> m_index;
};

// How the scripts reach the one scene group: LoadSceneGroup.Instance.
class LoadSceneGroup : public SingleInstance<SceneGroup> {};
