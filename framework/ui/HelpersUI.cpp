// The UI half of Helpers: render queues of models shown inside widgets, panel depths and layers, the
// event-listener hooks, the global click lock, value tweens and language strings. Main thread only.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaError.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetDrawCall.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/core/Helpers.h"
#include "framework/scripting/LuaManager.h"

namespace {

void SetLayerRecursive(engine::GameObject* go, int layer) {
  go->SetLayer(layer);
  engine::Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursive(t->GetChild(i)->gameObject(), layer);
}

// Places `go` over `widget`: now when the widget has drawn, else at its next drawing. The callback is
// keyed by the model, so asking again before the widget draws adds nothing.
void PlaceOverWidget(engine::GameObject* go, engine::Widget* widget, bool shared) {
  if (const engine::WidgetDrawCall* drawCall = widget->drawCall()) {
    Helpers::AdjustRenderQueue(go, drawCall->renderQueue(), shared);
    return;
  }
  const engine::Ref<engine::GameObject> model(go);
  widget->AddOneTimeRenderCallback(go->GetInstanceID(), [model, shared](engine::WidgetDrawCall& drawCall) {
    Helpers::AdjustRenderQueue(model.Get(), drawCall.renderQueue(), shared);
  });
}

template <class... Args>
void SetScriptHandler(engine::WidgetDelegate<Args...>& handlers, const engine::lua::Function<void(Args...)>& action,
                      bool add) {
  if (action.IsNil()) return;
  if (!add) {
    handlers.RemoveScript(action);
    return;
  }
  handlers.AddScript(action, [action](Args... args) { action(args...); });
}

}  // namespace

void Helpers::AdjustRenderQueue(engine::GameObject* obj, int renderQueue, bool shared) {
  if (!obj || obj->IsBeingDestroyed()) return;
  std::vector<std::shared_ptr<engine::Material>> found;
  const auto collect = [&found](const std::shared_ptr<engine::Material>& material) {
    if (!material || material->name() == "Default-Material (Instance)") return;
    if (std::find(found.begin(), found.end(), material) == found.end()) found.push_back(material);
  };
  for (engine::Renderer* renderer : obj->GetComponentsInChildren<engine::Renderer>(true)) {
    if (dynamic_cast<engine::ParticleSystemRenderer*>(renderer)) {
      const std::shared_ptr<engine::Material> sharedMaterial = renderer->sharedMaterial();
      if (!sharedMaterial) continue;
      // A material already made an instance by the effect code is renumbered in place.
      if (!shared || sharedMaterial->name().find("Instance") != std::string::npos)
        collect(sharedMaterial);
      else
        collect(renderer->material());
      continue;
    }
    if (shared)
      for (const auto& material : renderer->materials()) collect(material);
    else
      for (const auto& material : renderer->sharedMaterials()) collect(material);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a->renderQueue() < b->renderQueue(); });
  for (size_t i = 0; i < found.size(); ++i) found[i]->SetRenderQueue(renderQueue + static_cast<int>(i) + 1);
}

void Helpers::SetUiModelRenderQueue(engine::GameObject* go, engine::Widget* bg, bool shared) {
  if (!go) return;
  if (bg) {
    PlaceOverWidget(go, bg, shared);
    return;
  }
  if (const engine::WidgetPanel* panel = engine::WidgetPanel::Find(go, true))
    AdjustRenderQueue(go, panel->startingRenderQueue(), shared);
}

void Helpers::AutoSetUiModelRenderQueue(engine::GameObject* go, bool shared) {
  if (!go) return;
  if (const engine::WidgetPanel* panel = engine::WidgetPanel::Find(go, true)) {
    AdjustRenderQueue(go, panel->startingRenderQueue(), shared);
    return;
  }
  if (engine::Widget* widget = go->GetComponentInParent<engine::Widget>(true)) PlaceOverWidget(go, widget, shared);
}

void Helpers::SetLoadTemplateDepth(engine::GameObject* uiObject, int depth) {
  if (!uiObject) return;
  const std::vector<engine::WidgetPanel*> panels = uiObject->GetComponentsInChildren<engine::WidgetPanel>(true);
  if (panels.empty()) return;
  int lowest = panels.front()->depth();
  for (const engine::WidgetPanel* panel : panels) lowest = std::min(lowest, panel->depth());
  for (engine::WidgetPanel* panel : panels) panel->SetDepth(depth + panel->depth() - lowest);
}

void Helpers::SetMaterialClip(engine::WidgetPanel* panel, engine::Material* material) {
  if (!panel || !material || panel->clipping() != engine::WidgetPanel::Clipping::SoftClip) return;
  const auto corners = panel->worldCorners();  // bottom-left, top-left, top-right, bottom-right
  material->SetFloat("_NeedClip", 1.0f);
  material->SetVector("_ClipArgs",
                      engine::Vector4((corners[1].x + corners[2].x) / 2.0f, (corners[1].y + corners[0].y) / 2.0f,
                                      (corners[2].x - corners[1].x) / 2.0f, (corners[1].y - corners[0].y) / 2.0f));
}

void Helpers::EnableMaterialClip(engine::Material* material) {
  if (material) material->SetFloat("_NeedClip", 1.0f);
}

void Helpers::DisableMaterialClip(engine::Material* material) {
  if (material) material->SetFloat("_NeedClip", 0.0f);
}

void Helpers::SetRenderSortOrder(engine::GameObject* obj, int sortOrder) {
  if (!obj) return;
  for (engine::MeshRenderer* renderer : obj->GetComponentsInChildren<engine::MeshRenderer>(false))
    renderer->SetSortingOrder(sortOrder);
}

void Helpers::SetLayer(engine::GameObject* go, int layer, bool isIncludeChild) {
  if (!go) return;
  if (isIncludeChild)
    SetLayerRecursive(go, layer);
  else
    go->SetLayer(layer);
}

void Helpers::SetListenerEvent(engine::GameObject* go, ClickAction action, bool add) {
  engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go);
  if (listener) SetScriptHandler(listener->onClick, action, add);
}

void Helpers::SetPreListenerEvent(engine::GameObject* go, ClickAction action, bool add) {
  engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go);
  if (listener) SetScriptHandler(listener->onPreClick, action, add);
}

void Helpers::SetPressListenerEvent(engine::GameObject* go, PressAction action, bool add) {
  engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go);
  if (listener) SetScriptHandler(listener->onPress, action, add);
}

void Helpers::InvokeWidgetEventListenerOnClick(engine::GameObject* go) {
  if (engine::WidgetEventListener* listener = engine::WidgetEventListener::Get(go)) listener->OnClick();
}

void Helpers::SetBtnIsCanClick() {
  // A lock asked for while one holds does not lengthen it: the click that started it decides.
  if (!IsClickLocked()) m_lockedAt = engine::Time::realtimeSinceStartupAsDouble();
  mIsCantClick = true;
  if (mTimeTask) {
    mTimeTask->Work();
    return;
  }
  mTimeTask = TimeTaskManager::Instance().AddTask(
      [this](std::any) {
        // The timer may fire early (it counts time from before the click, and after a long idle the
        // whole idle); the click's own time decides, so an early firing just waits for the next one.
        if (!IsClickLocked()) mTimeTask->Stop();
      },
      0.0f, static_cast<float>(kClickLockSeconds), std::any{}, true);
}

bool Helpers::IsClickLocked() {
  if (!mIsCantClick) return false;
  // A hair of tolerance: the clock is summed frame by frame in floating point.
  if (engine::Time::realtimeSinceStartupAsDouble() - m_lockedAt + 1e-6 >= kClickLockSeconds) mIsCantClick = false;
  return mIsCantClick;
}

engine::Tween* Helpers::TweenValue(float startValue, float endValue, float duration, FloatAction callback) {
  return TweenValueByEase(startValue, endValue, duration, std::move(callback), static_cast<int>(engine::Ease::OutQuad),
                          {});
}

engine::Tween* Helpers::TweenValueByEase(float startValue, float endValue, float duration, FloatAction callback,
                                         int ease, CompleteAction onComplete) {
  if (!callback) {
    engine::Debug::LogError("Helpers.TweenValueByEase: no callback to hand the values to; no tween was made");
    return nullptr;
  }
  engine::Tween* tween =
      engine::TweenManager::To([startValue] { return startValue; },
                               [callback = std::move(callback)](float value) { callback(value); }, endValue, duration);
  if (!tween) return nullptr;
  // The UI's timing runs on real time: a value tween keeps moving while the game is paused.
  tween->SetEase(engine::EaseFromNumber(ease)).SetUpdate(true);
  if (onComplete) tween->OnComplete(std::move(onComplete));
  return tween;
}

std::optional<std::string> Helpers::GetLanguageString(int languageKey) {
  // A function of an environment that has been disposed since (a restart of the host) is fetched anew.
  if (languageFunc.IsNil() || !languageFunc.IsAlive())
    languageFunc = LuaManager::Instance().GetLuaFunction<LanguageDelegate>("LanguageTool", "Get");
  if (languageFunc.IsNil())
    throw engine::lua::LuaError("Helpers.GetLanguageString: the script function LanguageTool.Get is missing");
  return languageFunc(languageKey);
}
