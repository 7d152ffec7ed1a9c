/*
 * Two drop-down lists built on the toolkit's popup list, which adjust how it opens, closes and
 * handles item clicks. In both, a click ends in Show, which lets the base class build the list
 * object and then hangs it under the popup itself. The two cooperate through the shared open-list
 * slot and `temp`: the left list records its object there, and the bottom list reads it to decide
 * how to treat a click and what to put back afterwards.
 */
#include "framework/ui/AuctionPopupLists.h"

#include <string>

#include "engine/audio/AudioOneShot.h"
#include "engine/core/Transform.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetControls.h"
#include "engine/widgets/WidgetLabel.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::WidgetLabel;
using engine::WidgetPopupList;

namespace {

// Looks for the list object under this popup instead of asking mChild(), because the shared slot
// may hold the list of another popup.
bool HasOpenListChild(const Transform* self) { return self->Find(WidgetPopupList::kListName) != nullptr; }

void CentreItemLabels(GameObject* list, bool addDragRelay) {
  for (WidgetLabel* label : list->GetComponentsInChildren<WidgetLabel>(true)) {
    if (addDragRelay && !label->GetComponent<engine::WidgetDragScrollView>())
      label->gameObject()->AddComponent<engine::WidgetDragScrollView>();
    label->SetAlignment(WidgetLabel::Alignment::Center);
  }
}

}  // namespace

void AuctionLeftPopupList::OnItemClick(GameObject* go) {
  if (!go) return;
  if (WidgetLabel* label = go->GetComponent<WidgetLabel>()) Highlight(label, true);
  // SetValue may run handlers that destroy this component; the Ref then reads null and the sounds
  // are skipped.
  const engine::Ref<AuctionLeftPopupList> self(this);
  SetValue(OptionOf(go));
  if (!self) return;
  for (engine::WidgetPlaySound* sound : gameObject()->GetComponents<engine::WidgetPlaySound>())
    if (sound->trigger == engine::WidgetPlaySound::Trigger::OnClick)
      engine::AudioOneShot::Play(sound->audioClip, sound->volume, 1.0f);
}

void AuctionLeftPopupList::OnClick() {
  if (!HasOpenListChild(transform())) {
    // Another list of the column is open: it goes, and this one opens in its place.
    if (GameObject* other = GameObject::Find(kListName)) engine::Object::DestroyImmediate(other);
    SetChild(nullptr);
    WidgetPopupList::OnClick();
  } else if (mChild()) {
    // CloseSelf is overridden to do nothing, so only this qualified base call closes the list.
    // ResetPosition waits before it lays out the table, so it runs after the close.
    SetCurrent(this);
    StartCoroutine(ResetPosition());
    WidgetPopupList::CloseSelf();
  } else {
    WidgetPopupList::OnClick();
  }
}

void AuctionLeftPopupList::Show() {
  separatePanel = false;
  WidgetPopupList::Show();
  if (GameObject* list = mChild()) {
    list->transform()->SetParent(transform(), false);
    list->transform()->SetLocalPosition(Vector3(0.0f, kListY, 0.0f));
    CentreItemLabels(list, true);
  }
  if (engine::WidgetSprite* sprite = highlight.Get()) sprite->gameObject()->SetActive(false);
  StartCoroutine(ResetPosition());
  // Recorded last, so that a bottom list can later find this object even when the slot holds its
  // own.
  temp = mChild();
}

void AuctionLeftPopupList::Highlight(WidgetLabel* lbl, bool instant) {
  engine::WidgetSprite* sprite = highlight.Get();
  if (!sprite) return;
  if (instant) {
    WidgetPopupList::Highlight(lbl, true);
  } else {
    RememberHighlight(lbl);
    sprite->gameObject()->SetActive(false);
  }
}

engine::Routine AuctionLeftPopupList::ResetPosition() {
  co_await engine::WaitForSeconds{kRelayoutSeconds};
  Transform* parent = transform()->parent();
  if (!parent) co_return;
  if (auto* table = parent->GetComponent<engine::WidgetTable>()) table->Reposition();
}

std::vector<AuctionLeftPopupList*> AuctionBottomPopupList::popupArray() const {
  const Transform* top = transform()->parent();
  for (int i = 0; i < 2 && top; ++i) top = top->parent();
  if (!top) return {};
  const Transform* grid = top->Find(kLeftListsPath);
  if (!grid) return {};
  return grid->gameObject()->GetComponentsInChildren<AuctionLeftPopupList>(true);
}

// The first left list in hierarchy order wins; when none holds a list, the slot is left untouched.
void AuctionBottomPopupList::ResetMchild() {
  for (AuctionLeftPopupList* left : popupArray())
    if (GameObject* open = left->temp.Get()) {
      SetChild(open);
      return;
    }
}

void AuctionBottomPopupList::OnItemClick(GameObject* go) {
  const engine::Ref<AuctionBottomPopupList> self(this);
  WidgetPopupList::OnItemClick(go);
  if (self) ResetMchild();
}

void AuctionBottomPopupList::CloseSelf() {
  WidgetPopupList::CloseSelf();
  ResetMchild();
}

void AuctionBottomPopupList::OnClick() {
  bool leftOpen = false;
  for (AuctionLeftPopupList* left : popupArray()) leftOpen = leftOpen || static_cast<bool>(left->temp);
  // The slot may hold the left list's object here, so mChild() alone would send this click to
  // CloseSelf. Emptying the slot first lets the bottom list open.
  if (leftOpen && !HasOpenListChild(transform())) {
    SetChild(nullptr);
    WidgetPopupList::OnClick();
  } else if (!mChild()) {
    WidgetPopupList::OnClick();
  } else {
    CloseSelf();
  }
}

void AuctionBottomPopupList::Show() {
  separatePanel = false;
  WidgetPopupList::Show();
  GameObject* list = mChild();
  if (!list) return;
  Transform* t = list->transform();
  t->SetParent(transform(), false);
  const int count = t->childCount();
  const float lastY = count > 0 ? t->GetChild(count - 1)->localPosition().y : 0.0f;
  // With the last item at y -120 the list is placed at 160, which puts that item 40 above the
  // popup's origin at unit scale. A list without items is placed at 40.
  t->SetLocalPosition(Vector3(0.0f, kRise - lastY, 0.0f));
  CentreItemLabels(list, false);
}
