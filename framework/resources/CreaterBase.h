// A named-resource request: a head of the resource path table, the root scene object the instance goes
// under and the callback told the outcome. The request starts the shared load of the head's path (the
// built-in resource creater, or the URL creater for the other kinds) and, once answered, puts a new
// instance under the root at a zero local pose. Shared: the creater holds a request until it answers
// it, so a request nobody else keeps (CreateHelper's) lives exactly that long. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace GameCommon {

namespace ResLoader {
class ResourceCreater;
class WWWCreater;
}  // namespace ResLoader

class CreaterBase : public std::enable_shared_from_this<CreaterBase> {
 public:
  using Action = std::function<void(bool success, engine::GameObject* go)>;

  // A missing head ends the request at once: nothing loads and `action` is never called (the lookup's
  // PathLog line is the report). std::invalid_argument when the head's path is loaded already by
  // another kind of creater.
  static std::shared_ptr<CreaterBase> New(std::string resourceName, engine::GameObject* root, Action action);
  virtual ~CreaterBase() = default;
  CreaterBase(const CreaterBase&) = delete;
  CreaterBase& operator=(const CreaterBase&) = delete;

  // Every later answer is ignored.
  void NoUsed() { m_isUsing = false; }
  bool IsUsing() const { return m_isUsing; }
  // One instance fewer on the serving creater's loader; whether this request counted one is not
  // checked. Nothing without a creater.
  void RemoveLoaderCount();

  engine::GameObject* GetMesh() const { return m_mesh.Get(); }
  const std::shared_ptr<ResLoader::ResourceCreater>& GetResourceCreater() const { return m_create; }
  const std::shared_ptr<ResLoader::WWWCreater>& GetWWWCreater() const { return m_wwwCreate; }

  // The head; the scripts may rewrite it.
  std::string m_resourceName;

 protected:
  CreaterBase(std::string resourceName, engine::GameObject* root);

  // Looks the head up and starts the load with this request's answers; then keeps `action`. Separate
  // from the constructor, whose object is not shared yet.
  void Start(Action action);

  virtual void ResourceLoadSuccess(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                                   const std::any& userObject);
  virtual void WWWLoadSuccess(const std::shared_ptr<ResLoader::WWWCreater>& creater, const std::any& userObject);
  virtual void ResourceLoadError(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                                 const std::any& userObject);
  virtual void WWWLoadError(const std::shared_ptr<ResLoader::WWWCreater>& creater, const std::any& userObject);

  // The root is gone: the request stops using it.
  bool RootGone();
  // Parents `mesh` under the root with a zero local position and rotation.
  void PlaceUnderRoot(engine::GameObject& mesh) const;
  void Tell(bool success, engine::GameObject* go) const;

  engine::Ref<engine::GameObject> m_root;
  engine::Ref<engine::GameObject> m_mesh;
  Action m_action;
  bool m_isUsing = true;
  std::shared_ptr<ResLoader::ResourceCreater> m_create;
  std::shared_ptr<ResLoader::WWWCreater> m_wwwCreate;

 private:
  // The instance a success answer made: under the root and told, or the failure told.
  void Deliver(engine::GameObject* mesh);
};

}  // namespace GameCommon
