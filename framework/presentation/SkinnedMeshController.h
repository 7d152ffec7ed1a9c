// Combined skinned meshes for many scene objects (monster models): the controller bakes objects'
// skinned meshes into shared combined meshes with one atlas each, grouped by a type number the scripts
// choose and then by a group name, and shows or hides each object's part. The baking is the engine's
// mesh combiner (engine/meshbake), two components per group. MonsterManager collects monster objects
// for one batch bake. Both are plain singletons the scripts drive. Main thread only; the batching
// timer runs inside the timer service's update.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/meshbake/CombinedMesh.h"
#include "engine/render/Renderer.h"
#include "framework/core/SingleInstance.h"
#include "framework/core/TimeTask.h"

namespace SkinnedMeshController {

class SkinnedMeshController : public ::SingleInstance<SkinnedMeshController> {
 public:
  // One combined mesh with its atlas, under its name.
  struct CombinedMeshGroup {
    engine::Ref<engine::CombinedMesh> meshCombiner;
    engine::Ref<engine::AtlasBuilder> textureCombiner;
    std::string objName;
  };

  SkinnedMeshController();
  ~SkinnedMeshController() override;
  SkinnedMeshController(const SkinnedMeshController&) = delete;
  SkinnedMeshController& operator=(const SkinnedMeshController&) = delete;

  int packingAlgorithm() const { return packertype; }
  void SetPackingAlgorithm(int value);
  bool texturePackerForcePowerOfTwo() const { return ForcePowerOfTwo; }
  void SetTexturePackerForcePowerOfTwo(bool value);
  bool considerNonTextureProperties() const { return NonTextureProperties; }
  void SetConsiderNonTextureProperties(bool value);
  bool mUseTimer() const { return UseTimer; }
  // True starts the batching timer once; false leaves a running one running.
  void SetUseTimer(bool value);

  void AddSkinMesh(int type, engine::GameObject* obj);
  void RemoveSkinMesh(int type, engine::GameObject* obj);
  // The object batch: a new group of `skinnedMeshName` with every object that fits in 65535 vertices;
  // gives the objects that did not fit, or nothing when none could be taken.
  std::optional<std::vector<engine::GameObject*>> AddSkinRender(int type,
                                                                const std::vector<engine::GameObject*>& addList,
                                                                const std::string& skinnedMeshName);
  bool ShowMeshSkin(int type, engine::GameObject* obj);
  bool RemoveMeshSkin(int type, engine::GameObject* obj);
  void Clear();
  void Show(const std::string& name, bool show);

  int packertype = 1;
  bool ForcePowerOfTwo = false;
  bool NonTextureProperties = false;
  std::vector<int> mTypeList;
  std::map<int, std::vector<CombinedMeshGroup>> m_CombinedMeshGroups;

  // The combined renderer settings, run after every apply that added or deleted objects.
  static void SetUpCombinedRenderer(engine::CombinedMesh& combined);

 private:
  using RendererList = std::vector<engine::Ref<engine::SkinnedMeshRenderer>>;

  engine::SkinnedMeshRenderer* FindRenderer(engine::GameObject* obj) const;
  void LogNoRenderer(engine::GameObject* obj) const;
  engine::GameObject* Root();
  engine::GameObject* TypeObject(int type);
  CombinedMeshGroup* FindGroup(int type, const std::string& name);
  CombinedMeshGroup& CreateGroup(int type, const std::string& name, engine::SkinnedMeshRenderer* templateRenderer,
                                 engine::MeshBakeLogLevel logLevel);
  void FullRebuild(CombinedMeshGroup& group);
  // The group named like `obj` whose list holds obj's renderer's object; no group when none does (and
  // an error line without a renderer).
  struct ListedPart {
    CombinedMeshGroup* group = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
  };
  ListedPart FindListedPart(int type, engine::GameObject* obj);
  // The group's listed objects that still have a mesh, in vertices.
  static int ListedVertices(CombinedMeshGroup& group);
  // Leaves out (with an error line) an object whose mesh would take the group past the limit.
  bool Fits(const CombinedMeshGroup& group, int listed, const engine::GameObject* object,
            const engine::SkinnedMeshRenderer& renderer) const;

  void TimerStep();
  void AddSkinRender(int type, const std::vector<engine::SkinnedMeshRenderer*>& renderers);
  void DeleteSkinRneder(int type, const std::vector<engine::SkinnedMeshRenderer*>& renderers);

  engine::Ref<engine::GameObject> m_Root;
  TimeTaskManager::TaskPtr mSkinnedMeshTimer;
  float TimeTaskUpdateTime = 0.5f;
  std::map<int, RendererList> m_AddRenderList;
  std::map<int, RendererList> m_DeleteRenderList;
  bool UseTimer = false;
  bool add = true;
};

}  // namespace SkinnedMeshController

class MonsterManager : public ::SingleInstance<MonsterManager> {
 public:
  void AddMonsterObj(engine::GameObject* obj);
  // The controller's object batch over every monster added so far that still exists.
  std::optional<std::vector<engine::GameObject*>> AddSkinRender(int type, const std::string& skinnedMeshName);

 private:
  std::vector<engine::Ref<engine::GameObject>> m_needCombineMeshObj;
};
