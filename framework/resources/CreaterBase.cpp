/*
 * Turns a resource name into an object under a root. Start looks the name up, picks the built-in
 * or the URL creater by its type and gives it callbacks that capture the request. A success answer
 * takes an object from the creater and goes through Deliver, which places it before telling the
 * action; an error answer tells the failure and then logs it. m_isUsing gates all of these
 * answers, so a request given up by NoUsed stays silent.
 */
#include "framework/resources/CreaterBase.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/web/UrlFetch.h"
#include "framework/core/DebugHelper.h"
#include "framework/resources/ResourceCreaters.h"
#include "framework/resources/ResourcePathHelper.h"
#include "framework/resources/ResourceSystem.h"

namespace GameCommon {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;
using ResLoader::ResourceCreater;
using ResLoader::WWWCreater;

CreaterBase::CreaterBase(std::string resourceName, engine::GameObject* root)
    : m_resourceName(std::move(resourceName)), m_root(root) {}

std::shared_ptr<CreaterBase> CreaterBase::New(std::string resourceName, engine::GameObject* root, Action action) {
  std::shared_ptr<CreaterBase> request(new CreaterBase(std::move(resourceName), root));
  // Start calls shared_from_this, which throws unless a shared_ptr already owns the request, so
  // this cannot move into the constructor.
  request->Start(std::move(action));
  return request;
}

void CreaterBase::Start(Action action) {
  const auto info = ResLoader::ResourcePathHelper::GetPath(m_resourceName);
  if (!info) return;
  // The creater's lists hold the request until it is answered.
  const std::shared_ptr<CreaterBase> self = shared_from_this();
  if (info->Type() == ResLoader::ResourceType::Type_Resource) {
    m_create = ResLoader::ResourceSystem::CreateResource<ResourceCreater, ResLoader::ResourceLoader>(
        info->Path(),
        [self](std::shared_ptr<ResourceCreater> creater, std::any userObject) {
          self->ResourceLoadSuccess(creater, userObject);
        },
        [self](std::shared_ptr<ResourceCreater> creater, std::any userObject) {
          self->ResourceLoadError(creater, userObject);
        },
        m_resourceName);
  } else {
    m_wwwCreate = ResLoader::ResourceSystem::CreateResource<WWWCreater, ResLoader::WWWLoader>(
        info->Path(),
        [self](std::shared_ptr<WWWCreater> creater, std::any userObject) { self->WWWLoadSuccess(creater, userObject); },
        [self](std::shared_ptr<WWWCreater> creater, std::any userObject) { self->WWWLoadError(creater, userObject); },
        m_resourceName);
  }
  // An answer given inside CreateResource would find m_action still empty and Tell would drop it;
  // this order relies on the creaters answering in a later step.
  m_action = std::move(action);
}

void CreaterBase::RemoveLoaderCount() {
  // Start sets at most one of the two creaters. Each call subtracts again, so callers must pair it
  // with an instance they counted.
  if (m_create) {
    if (const auto& loader = m_create->GetLoader()) loader->SubCount();
  } else if (m_wwwCreate) {
    if (const auto& loader = m_wwwCreate->GetLoader()) loader->SubCount();
  }
}

bool CreaterBase::RootGone() {
  // A request made with a null root counts as gone too: its success answer takes no object and
  // tells nobody.
  if (m_root && !m_root->IsBeingDestroyed()) return false;
  m_isUsing = false;
  return true;
}

void CreaterBase::PlaceUnderRoot(engine::GameObject& mesh) const {
  engine::Transform* transform = mesh.transform();
  // Parent first, since the local position and rotation are relative to it. The scale is not set
  // here.
  transform->SetParent(m_root ? m_root->transform() : nullptr);
  transform->SetLocalPosition(engine::Vector3::zero);
  transform->SetLocalRotation(engine::Quaternion::identity);
}

void CreaterBase::Tell(bool success, engine::GameObject* go) const {
  if (m_action) m_action(success, go);
}

void CreaterBase::Deliver(engine::GameObject* mesh) {
  // Stored before the action runs, so GetMesh already returns the new object inside the callback.
  m_mesh = mesh;
  if (!mesh) {
    Tell(false, nullptr);
    return;
  }
  PlaceUnderRoot(*mesh);
  Tell(true, mesh);
}

void CreaterBase::ResourceLoadSuccess(const std::shared_ptr<ResourceCreater>& creater, const std::any&) {
  // Tested before GetGameObject, so a request given up or without its root does not ask for an
  // instance that nobody would place.
  if (!m_isUsing || RootGone()) return;
  Deliver(creater ? creater->GetGameObject() : nullptr);
}

void CreaterBase::WWWLoadSuccess(const std::shared_ptr<WWWCreater>& creater, const std::any&) {
  if (!m_isUsing || RootGone()) return;
  // Uses the name as it is now, which may differ from the one Start looked up if a script rewrote
  // it.
  engine::GameObject* mesh = creater ? creater->GetGameObject(m_resourceName) : nullptr;
  if (!mesh) DebugHelper::LogError(DebugTypeEnum::ResourseLog, " www GetGameObject fail ,name = " + m_resourceName);
  Deliver(mesh);
}

void CreaterBase::ResourceLoadError(const std::shared_ptr<ResourceCreater>&, const std::any&) {
  // The root is not checked on errors, so the action hears of a failure even after the root has
  // gone.
  if (!m_isUsing) return;
  Tell(false, nullptr);
  DebugHelper::LogError(DebugTypeEnum::ResourseLog, "error , LoadError resourece name = " + m_resourceName);
}

void CreaterBase::WWWLoadError(const std::shared_ptr<WWWCreater>& creater, const std::any&) {
  if (!m_isUsing) return;
  Tell(false, nullptr);
  const auto loader = creater ? creater->GetLoader() : nullptr;
  // The creater, its loader and the loader's data may each be null; the log line then carries
  // empty texts.
  const std::string error = loader && loader->GetData() ? loader->GetData()->error() : std::string();
  const std::string url = loader ? loader->GetUrlOrPath() : std::string();
  DebugHelper::LogError(DebugTypeEnum::ResourseLog,
                        "error , LoadError WWW name = " + m_resourceName + "error info : " + error + "  path :" + url);
}

}  // namespace GameCommon
