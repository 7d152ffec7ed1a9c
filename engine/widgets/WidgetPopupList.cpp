/*
 * Builds the drop-down's objects when the button is clicked, tracks them in two static slots
 * shared by all popup lists, and destroys them on closing. Show makes one row per option and wires
 * its listener back to this list. A click on a row goes through OptionOf to SetValue, whose change
 * handlers run first, and then to CloseSelf, which empties both slots. OnSelect and OnDestroy
 * close only while `current` is this list, so they leave another's alone.
 */
#include "engine/widgets/WidgetPopupList.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetRoot.h"

namespace engine {
namespace {

Ref<GameObject>& Child() {
  static Ref<GameObject> child;
  return child;
}

Ref<WidgetPopupList>& Current() {
  static Ref<WidgetPopupList> current;
  return current;
}

WidgetPopupList::ParameterMaker& Maker() {
  static WidgetPopupList::ParameterMaker maker;
  return maker;
}

// A separate list is drawn above everything under the same root.
constexpr int kSeparatePanelDepth = 10000;

}  // namespace

WidgetPopupList::WidgetPopupList() = default;
WidgetPopupList::~WidgetPopupList() = default;

GameObject* WidgetPopupList::mChild() { return Child().Get(); }
void WidgetPopupList::SetChild(GameObject* child) { Child() = child; }
WidgetPopupList* WidgetPopupList::current() { return Current().Get(); }
void WidgetPopupList::SetCurrent(WidgetPopupList* list) { Current() = list; }

void WidgetPopupList::SetValue(std::string_view value) {
  if (m_value == value) return;
  m_value = std::string(value);
  WidgetPopupList* previous = current();
  SetCurrent(this);
  // A handler may destroy this list, so the check before going on asks the reference, not `this`.
  const Ref<WidgetPopupList> self(this);
  onChange.InvokeWhile([&self] { return static_cast<bool>(self); });
  // Restored only if no handler changed it: when one closes the list, `current` is already null
  // and must not go back to the previous list.
  if (current() == this) SetCurrent(previous);
}

void WidgetPopupList::SetParameterMaker(ParameterMaker maker) { Maker() = std::move(maker); }

std::string WidgetPopupList::OptionOf(const GameObject* item) {
  if (!item) return {};
  // A string parameter wins even when the row's label shows something else; a nil or non-string
  // one falls through to the label, then to the object's name.
  if (const WidgetEventListener* listener = item->GetComponent<WidgetEventListener>())
    if (listener->parameter.Type() == lua::ValueType::String) return listener->parameter.As<std::string>();
  const WidgetLabel* label = item->GetComponent<WidgetLabel>();
  return label ? label->text() : item->name();
}

Vector3 WidgetPopupList::GetHighlightPosition(const WidgetLabel& label) const {
  const GameObject* list = mChild();
  const Vector3 world = label.transform()->position();
  return list ? list->transform()->InverseTransformPoint(world) : world;
}

void WidgetPopupList::Show() {
  Transform* parent = transform();
  if (separatePanel) {
    WidgetRoot* root = GetComponentInParent<WidgetRoot>();
    // Without a root above, the first enabled one serves; with none at all the list gets no
    // parent.
    if (!root && !WidgetRoot::list().empty()) root = WidgetRoot::list().front();
    parent = root ? root->transform() : nullptr;
  }
  GameObject* list = GameObject::Create(std::string(kListName), parent);
  if (separatePanel) {
    // The list hangs under the root, not the button, so it has to be given the button's world
    // position.
    list->transform()->SetPosition(transform()->position());
    list->AddComponent<WidgetPanel>()->SetDepth(kSeparatePanelDepth);
  }
  const Ref<WidgetPopupList> self(this);
  WidgetLabel* selected = nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject* item = GameObject::Create(items[i], list->transform());
    // Row 0 sits at the list's origin and the rest go down: the third row (i = 2) is at y = -60.
    item->transform()->SetLocalPosition(Vector3(0.0f, -kItemHeight * static_cast<float>(i), 0.0f));
    WidgetLabel* label = item->AddComponent<WidgetLabel>();
    label->SetText(items[i]);
    // With duplicate options the last match gets the highlight.
    if (items[i] == m_value) selected = label;
    WidgetEventListener* listener = WidgetEventListener::Get(item);
    if (const ParameterMaker& maker = Maker()) listener->parameter = maker(items[i]);
    listener->onClick.Add([self](GameObject* go) {
      if (self) self->OnItemClick(go);
    });
    listener->onPress.Add([self](GameObject* go, bool pressed) {
      if (self) self->OnItemPress(go, pressed);
    });
  }
  SetChild(list);
  SetCurrent(this);
  if (selected) Highlight(selected, true);
}

void WidgetPopupList::CloseSelf() {
  GameObject* list = mChild();
  // The list may already be on its way out, for instance as a child destroyed along with this
  // object; then only the slots are cleared.
  if (list && !list->IsBeingDestroyed()) Object::DestroyImmediate(list);
  SetChild(nullptr);
  SetCurrent(nullptr);
  if (WidgetSprite* sprite = highlight.Get()) sprite->gameObject()->SetActive(false);
}

void WidgetPopupList::OnSelect(bool selected) {
  if (!selected && current() == this) CloseSelf();
}

void WidgetPopupList::OnClick() {
  // The slot is shared, so a click here while another list is open closes that one and opens
  // nothing.
  if (!mChild())
    Show();
  else
    CloseSelf();
}

void WidgetPopupList::OnItemPress(GameObject* item, bool pressed) {
  if (!pressed || !item) return;
  if (WidgetLabel* label = item->GetComponent<WidgetLabel>()) Highlight(label, true);
}

void WidgetPopupList::OnItemHover(GameObject* item, bool hovered) {
  if (!hovered || !item) return;
  if (WidgetLabel* label = item->GetComponent<WidgetLabel>()) Highlight(label, true);
}

void WidgetPopupList::OnItemClick(GameObject* item) {
  SetValue(OptionOf(item));
  CloseSelf();
}

void WidgetPopupList::Highlight(WidgetLabel* label, bool) {
  WidgetSprite* sprite = highlight.Get();
  if (!sprite || !label) return;
  m_highlightedLabel = label;
  GameObject* list = mChild();
  const Vector3 local = GetHighlightPosition(*label);
  sprite->transform()->SetPosition(list ? list->transform()->TransformPoint(local) : local);
  sprite->gameObject()->SetActive(true);
}

void WidgetPopupList::OnDestroy() {
  if (current() == this) CloseSelf();
}

}  // namespace engine
