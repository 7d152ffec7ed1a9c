#include "engine/widgets/WidgetAnchor.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

WidgetAnchor::WidgetAnchor() = default;
WidgetAnchor::~WidgetAnchor() = default;

void WidgetAnchor::OnEnable() { m_pending = true; }

void WidgetAnchor::Update() {
  if (runsOnlyOnce() && !m_pending) return;
  UpdateAnchor();
}

void WidgetAnchor::UpdateAnchor() {
  m_pending = false;
  if (Transform* to = target.Get()) transform()->SetPosition(to->position() + offset);
  if (!runsOnlyOnce()) return;
  SetEnabled(false);
  // Handlers run other anchors' code and scripts; this anchor may be gone afterwards.
  const Ref<WidgetAnchor> self(this);
  if (!onAnchor.empty()) {
    const WidgetDelegate<> handlers = onAnchor;
    handlers.Invoke();
  }
  if (self) self->UpdateAnchorAfterContainer();
}

void WidgetAnchor::UpdateAnchors() {
  SetEnabled(true);
  UpdateAnchorAfterContainer();
}

void WidgetAnchor::UpdateAnchorAfterContainer() {
  GameObject* containerObject = container.Get();
  if (!containerObject) return;
  WidgetAnchor* other = containerObject->GetComponent<WidgetAnchor>();
  if (!other) return;
  if (other->container.Get() == gameObject()) {
    Debug::LogError(name() + "和" + other->name() + "互为container");
    return;
  }
  // Keyed by this anchor, so a second pass finds its handler there and adds no other.
  const Ref<WidgetAnchor> self(this);
  other->onAnchor.AddKeyed(GetInstanceID(), [self] {
    if (WidgetAnchor* anchor = self.Get()) anchor->SetEnabled(true);
  });
}

}  // namespace engine
