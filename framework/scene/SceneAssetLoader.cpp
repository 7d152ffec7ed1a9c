#include "framework/scene/SceneAssetLoader.h"

#include <set>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/core/Debug.h"

namespace Scene {
namespace {

bool Gone(const SceneAssetLoader::Bundle& bundle) { return !bundle || !bundle->IsAlive(); }

}  // namespace

void SceneAssetLoader::UnLoadAssetBundle() {
  // One bundle may be held under two names, or as a dependency and as `ab` too.
  std::set<const engine::AssetBundle*> unloaded;
  std::vector<std::string> removed;
  for (const auto& [name, bundle] : allDependencies) {
    if (Gone(bundle)) {
      removed.push_back(name);
      continue;
    }
    if (name == kKeptDependency) continue;
    if (unloaded.insert(bundle.get()).second) {
      bundle->Unload(true);
      engine::Debug::Log("卸载依赖");
    }
    removed.push_back(name);
  }
  for (const std::string& name : removed) allDependencies.erase(name);

  // Kept, so that scripts still see which bundle it was; a second call finds it unloaded and leaves it.
  if (!Gone(ab) && unloaded.insert(ab.get()).second) ab->Unload(true);
}

}  // namespace Scene
