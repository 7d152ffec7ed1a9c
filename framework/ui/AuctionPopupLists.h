// The auction screen's two drop-down lists. A left-column list keeps its opened list as part of the
// column (re-parented at y -90, the column's table re-laid 0.2 s later so the categories below move
// down) and stays open when it loses focus; the bottom bar's list opens upwards. Both share the
// toolkit's single open-list slot: opening the bottom list while a left list is open takes the slot
// (the left list keeps its open list in `temp`), and every item click or close of the bottom list hands
// the slot back to the left list that holds one. Main thread only.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/widgets/WidgetPopupList.h"

class AuctionBottomPopupList;

class AuctionLeftPopupList : public engine::WidgetPopupList {
  ENGINE_COMPONENT(AuctionLeftPopupList)

 public:
  static constexpr float kListY = -90.0f;
  static constexpr float kRelayoutSeconds = 0.2f;

  // The list object this list opened last; null while closed.
  engine::Ref<engine::GameObject> temp;
  // Authored; nothing reads it.
  engine::Ref<AuctionBottomPopupList> m_bottomPopupList;

  void OnItemClick(engine::GameObject* go) override;
  void OnSelect(bool) override {}
  void OnItemPress(engine::GameObject*, bool) override {}
  void OnItemHover(engine::GameObject*, bool) override {}
  void CloseSelf() override {}
  void OnClick() override;
  void Show() override;
  void Highlight(engine::WidgetLabel* lbl, bool instant) override;
  // Waits 0.2 s, then re-lays the table on the list's parent, if there is one.
  engine::Routine ResetPosition();
};

class AuctionBottomPopupList : public engine::WidgetPopupList {
  ENGINE_COMPONENT(AuctionBottomPopupList)

 public:
  static constexpr const char* kLeftListsPath = "Left/ScrollView/LeftBtnGrid";
  // Above the bar by the height of the items plus this.
  static constexpr float kRise = 40.0f;

  // Every left list under "Left/ScrollView/LeftBtnGrid" below the great-grandparent; empty without
  // either.
  std::vector<AuctionLeftPopupList*> popupArray() const;
  // The first left list holding an open list puts it back into the slot.
  void ResetMchild();

  void OnItemClick(engine::GameObject* go) override;
  void CloseSelf() override;
  void OnClick() override;
  void Show() override;
};
