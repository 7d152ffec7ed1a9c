/*
 * Keeps the loaded data of a unit's request until the unit asks for the instance. A success answer
 * stores its creater and runs the create action; Create then obtains the mesh, places it, runs the
 * subclass step, counts it and reports the result.
 */
#include "framework/resources/GameObjectResourceCreater.h"

#include "framework/core/DebugHelper.h"
#include "framework/resources/ResourceCreaters.h"

namespace GameCommon {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

namespace detail {

// An answer that finds the root gone also ends the request through NoUsed.
bool UnitResourceCreater::TakesAnswer() {
  if (!m_isUsing) return false;
  if (!RootGone()) return true;
  NoUsed();
  return false;
}

void UnitResourceCreater::ResourceLoadSuccess(const std::shared_ptr<ResLoader::ResourceCreater>& creater,
                                              const std::any&) {
  if (!TakesAnswer()) return;
  // Stored before the action runs, because the action may call Create at once.
  m_creater = creater;
  if (m_createAction) m_createAction();
}

void UnitResourceCreater::WWWLoadSuccess(const std::shared_ptr<ResLoader::WWWCreater>& creater, const std::any&) {
  if (!TakesAnswer()) return;
  m_wwwCreater = creater;
  if (m_createAction) m_createAction();
}

void UnitResourceCreater::Create() {
  engine::GameObject* mesh = nullptr;
  // With neither creater stored, the mesh from before is placed again; it has no loader here, so
  // it is not counted again.
  if (m_creater)
    mesh = m_creater->GetGameObject();
  else if (m_wwwCreater)
    mesh = m_wwwCreater->GetGameObject(m_resourceName);
  else
    mesh = m_mesh.Get();
  m_mesh = mesh;
  if (!mesh) {
    if (DebugHelper::m_debugError)
      DebugHelper::LogError(DebugTypeEnum::ResourseLog, " create mesh error " + m_resourceName, true);
    Tell(false, nullptr);
    return;
  }
  PlaceUnderRoot(*mesh);
  MeshPlaced(*mesh);
  if (CountsInstances()) {
    const auto loader = m_creater      ? std::static_pointer_cast<ResLoader::LoaderBase>(m_creater->GetLoader())
                        : m_wwwCreater ? std::static_pointer_cast<ResLoader::LoaderBase>(m_wwwCreater->GetLoader())
                                       : nullptr;
    if (loader) loader->AddCount();
  }
  Tell(true, mesh);
}

}  // namespace detail

}  // namespace GameCommon
