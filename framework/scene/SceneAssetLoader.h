// A persistent holder of a scene's bundle and of the dependency bundles loaded for it, which releases
// them all at once. Scripts fill and read its fields; nothing in the host does. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "framework/core/BehaviourSingleInstance.h"

namespace engine {
class AssetBundle;
}

namespace Scene {

class SceneAssetLoader : public BehaviourSingleInstanceDontDestroy<SceneAssetLoader> {
  ENGINE_COMPONENT_NAMED(SceneAssetLoader, "Scene.SceneAssetLoader")

 public:
  using Bundle = std::shared_ptr<engine::AssetBundle>;

  // The shader bundle every scene shares; it stays when the rest goes.
  static constexpr const char* kKeptDependency = "customshader";

  // Unloads every held dependency but "customshader" with its assets (a console line for each) and
  // forgets it, forgets the entries whose bundle is gone, then unloads `ab`. A bundle is unloaded at
  // most once, however often it is held or this is called: one that is already unloaded is passed by.
  void UnLoadAssetBundle();

  std::map<std::string, std::int32_t> ResourceVersionDic;
  std::function<void()> m_completeAction;
  std::int32_t RootVersion = 0;
  std::int32_t ShaderVersion = 0;
  Bundle rootBundle;
  Bundle shaderBundle;
  Bundle ab;
  // Bundle name → the dependency bundle loaded for it.
  std::map<std::string, Bundle> allDependencies;
};

}  // namespace Scene
