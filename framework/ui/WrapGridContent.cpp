/*
 * Lays the children of a scroll view's content out in a grid and, whenever the panel's clip region
 * moves, shifts those that left the view by the grid's full length to the other end. The sort
 * methods collect the children and pass them to ResetChildPositions; from then on WrapContent
 * moves them, and both report through UpdateItem. An item's data index is not stored with it but
 * worked out from its position, so layout and index formulas must change together. CacheScrollView
 * has to succeed before the rest has an effect, and a sort has to fill mChildren before anything
 * can wrap.
 */
#include "framework/ui/WrapGridContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/widgets/WidgetCamera.h"

using engine::Mathf;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr std::array<std::pair<std::string_view, WrapPivot>, 2> kPivotNames{
    {{"Left", WrapPivot::Left}, {"Mid", WrapPivot::Mid}}};
}  // namespace

engine::EnumNameTable<WrapPivot> WrapPivotNames() { return kPivotNames; }

// The transform and panel are stored even when the answer is false, and mHorizontal then keeps its
// earlier value.
bool WrapGridContent::CacheScrollView() {
  mTrans = transform();
  mPanel = engine::WidgetPanel::Find(gameObject());
  mScroll = mPanel ? mPanel->GetComponent<engine::WidgetScrollView>() : nullptr;
  if (!mScroll) return false;
  using Movement = engine::WidgetScrollView::Movement;
  if (mScroll->movement == Movement::Horizontal) {
    mHorizontal = true;
    return true;
  }
  if (mScroll->movement == Movement::Vertical) {
    mHorizontal = false;
    return true;
  }
  return false;
}

void WrapGridContent::Start() {
  // Before the first layout, so that a centred grid is laid out centred and its first wrap reports the
  // indices its cells really hold.
  UpdateInitXPos();
  SortBasedOnScrollMovement();
  WrapContent();
  HookPanel();
  // From here on WrapContent reports only items that jumped; during the first pass it also reports
  // those that stayed in place.
  mFirstTime = false;
}

// The panel's handler holds a Ref instead of `this`, so a clip move that comes after the list is
// gone does nothing.
void WrapGridContent::HookPanel() {
  if (!mScroll || !mPanel) return;
  engine::Ref<WrapGridContent> self(this);
  mPanel->SetOnClipMove([self](engine::WidgetPanel* panel) {
    if (WrapGridContent* list = self.Get()) list->OnMove(panel);
  });
}

// onClipMoving runs after the wrap, so its handler finds the items at their new places. It runs
// with enableOnMove off too, when WrapContent returns at once.
void WrapGridContent::OnMove(engine::WidgetPanel*) {
  WrapContent();
  if (onClipMoving) onClipMoving();
}

// On failure the earlier mChildren are left as they were, and the sort methods return without a
// new layout.
bool WrapGridContent::CollectChildren() {
  if (!CacheScrollView()) return false;
  mChildren.clear();
  Transform* self = mTrans.Get();
  for (int i = 0; i < self->childCount(); ++i) {
    Transform* child = self->GetChild(i);
    if (hideInactive && !child->gameObject()->activeInHierarchy()) continue;
    mChildren.emplace_back(child);
  }
  return true;
}

// Horizontal lists sort by rising x, vertical ones by falling y, since rows go down. Items of one
// row share the same y; the stable sort keeps them in child order.
void WrapGridContent::SortBasedOnScrollMovement() {
  if (!CollectChildren()) return;
  if (mHorizontal)
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [](const auto& a, const auto& b) { return a->localPosition().x < b->localPosition().x; });
  else
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [](const auto& a, const auto& b) { return a->localPosition().y > b->localPosition().y; });
  ResetChildPositions();
}

// Names compare as plain strings: "item10" comes before "item2" unless the numbers are padded.
void WrapGridContent::SortAlphabetically() {
  if (!CollectChildren()) return;
  std::stable_sort(mChildren.begin(), mChildren.end(),
                   [](const auto& a, const auto& b) { return a->gameObject()->name() < b->gameObject()->name(); });
  ResetChildPositions();
}

void WrapGridContent::ResetChildPositions() {
  const int columns = Columns();
  for (size_t i = 0; i < mChildren.size(); ++i) {
    Transform* item = mChildren[i].Get();
    if (!item) continue;
    const int index = static_cast<int>(i);
    if (mHorizontal) {
      item->SetLocalPosition(Vector3(static_cast<float>(itemSize) * static_cast<float>(index), 0.0f, 0.0f));
    } else {
      // With rowNum 3 and offsetXNum 1, index 4 is cell 5: row 1, column 2, so x is InitXPos + 2 *
      // rowSize and y is -itemSize. UpdateItem turns that back into 1 + (-2 + 3 * -1) = -4, whose
      // absolute value is the item's index again.
      const int cell = index + offsetXNum;
      const int row = cell / columns;
      const int column = cell - row * columns;
      item->SetLocalPosition(Vector3(InitXPos + static_cast<float>(column * rowSize),
                                     -static_cast<float>(row) * static_cast<float>(itemSize), 0.0f));
    }
    UpdateItem(item, index);
  }
}

// Zero or negative for a laid-out cell: with InitXPos -80 and rowSize 80, x = 80 gives -2, the
// third column.
float WrapGridContent::ColumnTerm(float x) const {
  if (rowSize == 0) return 0.0f;
  return Mathf::Round((InitXPos - x) / static_cast<float>(rowSize));
}

// Reads the item's current position, so callers must move the item first. Without a callback it
// returns before mIndexDic is written, and GetIndexByRealIndex then finds nothing new.
void WrapGridContent::UpdateItem(Transform* item, int index) {
  if (!onInitializeItem || !item) return;
  const Vector3 position = item->localPosition();
  const bool vertical = mScroll && mScroll->movement == engine::WidgetScrollView::Movement::Vertical;
  float row = 0.0f;
  if (itemSize != 0) row = Mathf::Round((vertical ? position.y : position.x) / static_cast<float>(itemSize));
  const float column = vertical ? ColumnTerm(position.x) : 0.0f;
  const int realIndex = offsetXNum + Mathf::RoundToInt(column + static_cast<float>(Columns()) * row);
  onInitializeItem(item->gameObject(), index, realIndex);
  mIndexDic[index] = std::abs(realIndex);
}

// m_loggedItemSize is a latch: 0 once the error is logged, back to -1 as soon as a size is set, so
// a list that wraps on every clip move logs a lasting 0 once.
bool WrapGridContent::HasItemSize() {
  if (itemSize != 0) {
    m_loggedItemSize = -1;
    return true;
  }
  if (m_loggedItemSize != 0) {
    engine::Debug::LogError("WrapGridContent on " + gameObject()->name() + ": itemSize is 0, nothing wraps");
    m_loggedItemSize = 0;
  }
  return false;
}

void WrapGridContent::WrapContent() {
  if (!enableOnMove || !mTrans || !mPanel || !HasItemSize()) return;
  const float size = static_cast<float>(itemSize);
  // Half the length of the full rows: 12 items in 3 columns at itemSize 100 make 4 rows, so
  // extents is 200 and span 400. An item 250 below the centre jumps up by 400 and ends 150 above
  // it.
  const float extents = static_cast<float>(static_cast<int>(mChildren.size()) / Columns()) * size * 0.5f;
  const float span = extents * 2.0f;
  Transform* self = mTrans.Get();
  std::array<Vector3, 4> corners = mPanel->worldCorners();
  // Item positions are local to the list, so the panel's corners are brought into the same space
  // before they are compared.
  for (Vector3& corner : corners) corner = self->InverseTransformPoint(corner);
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  const engine::Vector2 clipOffset = mPanel->clipOffset();
  const Vector3 ownPosition = self->localPosition();
  engine::GameObject* pressed = engine::WidgetCamera::pressedObject();
  // Equal limits, the default, mean an endless list. For a vertical list real limits are zero or
  // negative: 30 entries run from minIndex -29 to maxIndex 0.
  const bool unlimited = minIndex == maxIndex;
  bool allWithinRange = true;

  for (size_t i = 0; i < mChildren.size(); ++i) {
    Transform* item = mChildren[i].Get();
    if (!item) continue;
    const int index = static_cast<int>(i);
    Vector3 position = item->localPosition();
    const float along = mHorizontal ? position.x : position.y;
    const float distance = along - (mHorizontal ? centre.x : centre.y);
    float finalDistance = distance;
    if (distance < -extents || distance > extents) {
      // An item moves by one span per pass at most; a scroll longer than that needs several passes
      // to catch up.
      const float candidate = distance < -extents ? along + span : along - span;
      const int realIndex =
          mHorizontal ? Mathf::RoundToInt(candidate / size)
                      : offsetXNum + Mathf::RoundToInt(ColumnTerm(position.x) +
                                                       static_cast<float>(Columns()) * Mathf::Round(candidate / size));
      if (unlimited || (minIndex <= realIndex && realIndex <= maxIndex)) {
        (mHorizontal ? position.x : position.y) = candidate;
        item->SetLocalPosition(position);
        finalDistance = candidate - (mHorizontal ? centre.x : centre.y);
        UpdateItem(item, index);
      } else {
        // The item stays where it is because its next index lies outside the limits. One such item
        // is enough to make the scroll view hold its content within the panel, below.
        allWithinRange = false;
      }
    } else if (mFirstTime) {
      UpdateItem(item, index);
    }
    if (cullContent) {
      const float value = finalDistance + (mHorizontal ? clipOffset.x - ownPosition.x : clipOffset.y - ownPosition.y);
      engine::GameObject* object = item->gameObject();
      // The pressed object keeps its active state, so culling cannot switch it off in the middle
      // of a press. Others are hidden once they are an item size or more beyond the panel's edge.
      if (object != pressed) {
        const float low = (mHorizontal ? corners[0].x : corners[0].y) - size;
        const float high = (mHorizontal ? corners[2].x : corners[2].y) + size;
        const bool visible = low < value && value < high;
        if (object->activeSelf() != visible) object->SetActive(visible);
      }
    }
  }
  if (mScroll) {
    mScroll->restrictWithinPanel = !allWithinRange;
    mScroll->InvalidateBounds();
  }
}

// Takes the data index, not the signed real index: a negative argument never matches the stored
// absolute values. If several items hold the same value, the lowest item index is answered.
int WrapGridContent::GetIndexByRealIndex(int realIndex) const {
  for (const auto& [index, shown] : mIndexDic)
    if (shown == realIndex) return index;
  return -1;
}

// Works on the vertical layout: only the y distance is measured and scrolled. With half 300, a
// cell 400 below the centre gives d = -400 + 300 - 50 = -150; at itemSize 100 that makes 2 steps
// of +75, and the cell ends 250 below the centre.
void WrapGridContent::CenterItem(int index) {
  if (!mTrans || !mPanel || !mScroll) return;
  if (itemSize == 0) {
    engine::Debug::LogError("WrapGridContent on " + gameObject()->name() + ": CenterItem needs an itemSize");
    return;
  }
  const int columns = Columns();
  const int cell = offsetXNum + index;
  const int row = cell / columns;
  const int column = cell - row * columns;
  const Vector3 world = mTrans->TransformPoint(
      Vector3(static_cast<float>(rowSize * column), -static_cast<float>(row) * static_cast<float>(itemSize), 0.0f));
  mScroll->DisableSpring();
  const std::array<Vector3, 4> corners = mPanel->worldCorners();
  const Transform* panel = mPanel->transform();
  const Vector3 centre = panel->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
  const Vector3 point = panel->InverseTransformPoint(world);
  const float dy = point.y - centre.y;
  const float half = mPanel->finalClipRegion().w * 0.5f;
  if (dy <= 0.0f && dy > kCenterMargin - half) return;
  if (dy > 0.0f && dy < half - kCenterMargin) return;
  const float d = dy <= 0.0f ? dy + half - kCenterMargin : dy - half + kCenterMargin;
  // A cell exactly on the margin gives 0, which would make steps 0 and the division below
  // meaningless.
  if (d == 0.0f) return;
  const int steps = static_cast<int>(std::ceil(std::fabs(d) / static_cast<float>(std::abs(itemSize))));
  const Vector3 step(0.0f, -d / static_cast<float>(steps), 0.0f);
  // One row at most per step, so the list recycles its items between the steps.
  for (int i = 0; i < steps && mScroll; ++i) mScroll->MoveRelative(step);
}

// Changes the numbers only; the cells keep their places until a sort or ResetChildPositions runs.
void WrapGridContent::UpdateRowNum(int num) {
  rowNum = num;
  UpdateInitXPos();
}

void WrapGridContent::UpdateRowSize(int size) {
  rowSize = size;
  UpdateInitXPos();
}

// Lays the grid out again at once, in name order, even if it was last sorted by position.
void WrapGridContent::UpdateOffsetXNum(int num) {
  offsetXNum = num;
  SortAlphabetically();
}

// Mid centres the columns on x = 0: 3 columns 80 apart start at 80 * (1 - 3) / 2 = -80 and stand
// at -80, 0 and 80.
void WrapGridContent::UpdateInitXPos() {
  InitXPos =
      wrapPivot == WrapPivot::Mid ? static_cast<float>(rowSize) * static_cast<float>(1 - Columns()) * 0.5f : 0.0f;
}

// mChildren is still empty here, so clip moves wrap nothing until a sort method is called. With
// mFirstTime off, WrapContent never reports an item that has not jumped.
void UINewWrapContent::Awake() {
  if (!CacheScrollView()) return;
  mFirstTime = false;
  HookPanel();
  UpdateInitXPos();
}
