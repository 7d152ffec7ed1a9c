// A recycling list in several columns, placed on the content object of a scroll view: its children are
// a fixed set of items that jump to the far end of the list as they leave the view, so a long list is
// shown with a few objects. Items are laid out `rowNum` to a row (columns `rowSize` apart, rows
// `itemSize` apart, going down); the scripts learn which data index an item now shows through
// onInitializeItem, whose real index is 0 or negative for a vertical list (its absolute value is the
// data index). UINewWrapContent wires itself when created and lays nothing out until asked.
//
// Degenerate settings never divide by zero: a `rowNum` below 1 counts as 1, a `rowSize` of 0 puts
// every item in column term 0, and an `itemSize` of 0 gives row term 0 and leaves WrapContent and
// CenterItem without effect (logged). A steady list allocates nothing while it scrolls. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetScrollView.h"

enum class WrapPivot { Left = 0, Mid = 1 };
// As the content and the scripts name them.
engine::EnumNameTable<WrapPivot> WrapPivotNames();

class WrapGridContent : public engine::Behaviour {
  ENGINE_COMPONENT(WrapGridContent)

 public:
  // (item object, item index, real index).
  using OnInitializeItem = std::function<void(engine::GameObject*, int, int)>;
  using OnClipMoving = std::function<void()>;

  // Authored.
  int rowNum = 1;
  int rowSize = 0;
  WrapPivot wrapPivot = WrapPivot::Left;
  int offsetXNum = 0;
  int itemSize = 100;
  bool cullContent = true;
  int minIndex = 0;
  int maxIndex = 0;
  bool hideInactive = false;
  OnInitializeItem onInitializeItem;
  OnClipMoving onClipMoving;

  engine::Ref<engine::Transform> mTrans;
  engine::Ref<engine::WidgetPanel> mPanel;
  engine::Ref<engine::WidgetScrollView> mScroll;
  bool mHorizontal = false;
  bool mFirstTime = true;
  std::vector<engine::Ref<engine::Transform>> mChildren;
  // Item index -> absolute value of the real index it showed last.
  std::map<int, int> mIndexDic;
  // Authored.
  bool enableOnMove = true;
  float InitXPos = 0.0f;

  // Finds the own transform, the nearest panel and its scroll view; false without one, or for a scroll
  // view that moves both ways.
  bool CacheScrollView();
  virtual void OnMove(engine::WidgetPanel* panel);
  virtual void SortBasedOnScrollMovement();
  virtual void SortAlphabetically();
  virtual void ResetChildPositions();
  virtual void SetEnableOnMove(bool enable) { enableOnMove = enable; }
  virtual void WrapContent();
  virtual void UpdateItem(engine::Transform* item, int index);

  // -1 when no item shows it.
  int GetIndexByRealIndex(int realIndex) const;
  // Scrolls, in steps no longer than a row, until the item's cell is 50 units inside the view.
  void CenterItem(int index);
  void UpdateRowNum(int num);
  void UpdateRowSize(int size);
  void UpdateOffsetXNum(int num);
  void UpdateInitXPos();

  static constexpr float kCenterMargin = 50.0f;

 protected:
  void Start() override;
  // Makes OnMove the panel's clip-move handler (replacing any other); the handler outlives nothing.
  void HookPanel();

 private:
  bool CollectChildren();
  int Columns() const { return rowNum < 1 ? 1 : rowNum; }
  // round((InitXPos - x) / rowSize), or 0 without a column pitch.
  float ColumnTerm(float x) const;
  // False (logged once until it changes) for an item size of 0.
  bool HasItemSize();

  int m_loggedItemSize = -1;
};

class UINewWrapContent : public WrapGridContent {
  ENGINE_COMPONENT(UINewWrapContent)

 protected:
  void Awake() override;
  void Start() override {}
};
