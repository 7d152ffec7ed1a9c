// The multi-column wrap list: layout, recycling while the view scrolls, index ranges, scrolling an item
// into view, the degenerate settings, and a steady list that allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetScrollView.h"
#include "framework/ui/WrapGridContent.h"
#include "support/PlayerFixture.h"

// ThreadSanitizer brings its own global operator new, which a test binary cannot replace beside it.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define WRAP_TEST_OWNS_THE_ALLOCATOR 0
#endif
#endif
#ifndef WRAP_TEST_OWNS_THE_ALLOCATOR
#define WRAP_TEST_OWNS_THE_ALLOCATOR 1
#endif

namespace {

// Atomic because other threads may allocate during the span; constant initialisation makes both
// usable by allocations that run before main.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

}  // namespace

#if WRAP_TEST_OWNS_THE_ALLOCATOR
// Counts only inside the measured span; otherwise the plain allocator.
void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhaustion, so an empty request asks for one
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // Going through the throwing form keeps nothrow allocations in the count; the exception must
    // not leave a noexcept function.
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// The memory comes from malloc, so these deletes are replaced along with new and hand it to free.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using engine::GameObject;
using engine::Vector3;

struct Call {
  std::string item;
  int wrapIndex;
  int realIndex;
};

// MakeList points m_panel and m_scroll at the newest view, so a test with several cases destroys
// that view before making the next.
class WrapGridContentTest : public test::PlayerFixture {
 protected:
  // A vertical scroll view whose clip region (height 300) is centred on the content's y -100, so rows
  // 0, -100 and -200 sit inside it; `items` children under the content.
  template <class T = WrapGridContent>
  T* MakeList(int items, int rowNum, int rowSize, WrapPivot pivot = WrapPivot::Left, int offsetXNum = 0,
              engine::WidgetScrollView::Movement movement = engine::WidgetScrollView::Movement::Vertical) {
    GameObject* view = GameObject::Create("View");
    m_panel = view->AddComponent<engine::WidgetPanel>();
    m_panel->SetBaseClipRegion(engine::Vector4(0.0f, -100.0f, 360.0f, 300.0f));
    m_scroll = view->AddComponent<engine::WidgetScrollView>();
    m_scroll->movement = movement;
    // Created inactive so the list does not wake until its fields and callback are set; SetActive
    // below releases it.
    GameObject* content = GameObject::Create("Content", view->transform(), false);
    for (int i = 0; i < items; ++i) GameObject::Create("Item" + std::to_string(i), content->transform());
    T* list = content->AddComponent<T>();
    list->rowNum = rowNum;
    list->rowSize = rowSize;
    list->wrapPivot = pivot;
    list->offsetXNum = offsetXNum;
    list->onInitializeItem = [this](GameObject* item, int wrapIndex, int realIndex) {
      m_calls.push_back({item->name(), wrapIndex, realIndex});
    };
    content->SetActive(true);
    return list;
  }
  void Start() { player().RunFrame(1.0f / 60.0f); }
  static Vector3 At(WrapGridContent* list, int child) { return list->transform()->GetChild(child)->localPosition(); }
  // The real index last reported for `item`.
  int LastReal(const std::string& item) const {
    // Searched from the back, as an item is reported again when it wraps.
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
      if (it->item == item) return it->realIndex;
    // Means not reported: no test expects 1 as a real index.
    return 1;
  }

  engine::WidgetPanel* m_panel = nullptr;
  engine::WidgetScrollView* m_scroll = nullptr;
  std::vector<Call> m_calls;
};

TEST_F(WrapGridContentTest, LaysItemsIntoCellsAndReportsTheirRealIndices) {
  struct Case {
    const char* name;
    int rowNum, rowSize;
    WrapPivot pivot;
    int offsetXNum;
    std::vector<Vector3> positions;  // of items 0..n-1
    std::vector<int> reals;          // reported by the start
  };
  // A row is 100 high and three columns wide, so the real index is the negated cell number: row 1,
  // column 0 gives -3. Mid starts at -(3 - 1) * 120 / 2 = -120. The offset shifts cells but not
  // indices: item 0 sits in column 2 and is still 0. Zero columns act as one, and a zero pitch
  // loses the column term, leaving 0, 0, 0, -3.
  const std::vector<Case> cases = {
      {"centred", 3, 120, WrapPivot::Mid, 0, {{-120, 0, 0}, {0, 0, 0}, {120, 0, 0}, {-120, -100, 0}}, {0, -1, -2, -3}},
      {"left", 3, 120, WrapPivot::Left, 0, {{0, 0, 0}, {120, 0, 0}, {240, 0, 0}, {0, -100, 0}}, {0, -1, -2, -3}},
      {"offset",
       3,
       120,
       WrapPivot::Left,
       2,
       {{240, 0, 0}, {0, -100, 0}, {120, -100, 0}, {240, -100, 0}},
       {0, -1, -2, -3}},
      {"no columns", 0, 120, WrapPivot::Mid, 0, {{0, 0, 0}, {0, -100, 0}, {0, -200, 0}, {0, -300, 0}}, {0, -1, -2, -3}},
      {"no pitch", 3, 0, WrapPivot::Left, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -100, 0}}, {0, 0, 0, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_calls.clear();
    WrapGridContent* list = MakeList(9, c.rowNum, c.rowSize, c.pivot, c.offsetXNum);
    Start();
    for (size_t i = 0; i < c.positions.size(); ++i) {
      EXPECT_EQ(At(list, static_cast<int>(i)), c.positions[i]) << "item " << i;
      EXPECT_EQ(LastReal("Item" + std::to_string(i)), c.reals[i]) << "item " << i;
      // The lookup takes the negated real index. With no pitch, items 0 to 2 all report 0 and the
      // first of them is found.
      EXPECT_EQ(list->GetIndexByRealIndex(-c.reals[i]), c.reals[i] == 0 && i > 0 ? 0 : static_cast<int>(i));
    }
    EXPECT_EQ(list->GetIndexByRealIndex(99), -1);
    engine::Object::DestroyImmediate(m_panel->gameObject());
  }
}

TEST_F(WrapGridContentTest, ItemsLeavingTheViewJumpToTheFarEndWithinTheIndexRange) {
  struct Case {
    const char* name;
    int minIndex, maxIndex;
    bool enabled;
    float firstRowY;  // of items 0..2 after the scroll
    std::vector<int> reals;
    bool restrict;
  };
  // Nine items in three rows span 300. Row 0, too far above the centre, moves down by 300 to real
  // indices -9 to -11. A minimum of -8 forbids that, so the row stays and restrictWithinPanel is
  // set; a minimum of -11 just allows it, and 0 to 0 means no limit.
  const std::vector<Case> cases = {
      {"unlimited", 0, 0, true, -300, {-9, -10, -11}, false},
      {"within range", -11, 0, true, -300, {-9, -10, -11}, false},
      {"range ends", -8, 0, true, 0, {0, -1, -2}, true},
      {"frozen", 0, 0, false, 0, {0, -1, -2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_calls.clear();
    WrapGridContent* list = MakeList(9, 3, 120);
    list->minIndex = c.minIndex;
    list->maxIndex = c.maxIndex;
    Start();
    list->SetEnableOnMove(c.enabled);
    // 60 down the content: row 0 is now 160 above the centre, beyond the extents of 150.
    m_scroll->MoveRelative(Vector3(0, 60, 0));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(At(list, i).y, c.firstRowY) << "item " << i;
      EXPECT_EQ(LastReal("Item" + std::to_string(i)), c.reals[static_cast<size_t>(i)]) << "item " << i;
    }
    // Row 1 lies only 60 from the new centre at -160, so it stays put in each case.
    EXPECT_EQ(At(list, 3).y, -100.0f);
    if (c.enabled) {
      EXPECT_EQ(m_scroll->restrictWithinPanel, c.restrict);
    }
    engine::Object::DestroyImmediate(m_panel->gameObject());
  }
}

TEST_F(WrapGridContentTest, TheClipMoveCallbackFollowsEveryMove) {
  WrapGridContent* list = MakeList(9, 3, 120);
  int moves = 0;
  list->onClipMoving = [&moves] { ++moves; };
  Start();
  m_scroll->MoveRelative(Vector3(0, 10, 0));
  // Two moves of 10 leave row 0 at 120 from the centre, inside 150, so nothing wraps and the
  // callback still fires each time.
  m_scroll->MoveRelative(Vector3(0, 10, 0));
  EXPECT_EQ(moves, 2);
  EXPECT_TRUE(m_scroll->boundsInvalidated());
}

TEST_F(WrapGridContentTest, CullingHidesItemsOutsideTheViewButNotThePressedOne) {
  WrapGridContent* list = MakeList(9, 3, 120);
  Start();
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(list->transform()->GetChild(i)->gameObject()->activeSelf()) << i;
  GameObject* pressed = list->transform()->GetChild(8)->gameObject();
  engine::WidgetCamera::SetPressedObject(pressed);
  // Far enough that no item lies near the clip region (no index range: everything keeps wrapping).
  list->minIndex = -8;
  // The range -8 to 0 covers just the nine items' own indices, so none can wrap along with the
  // 1000-unit move and all rows fall outside the clip region.
  list->maxIndex = 0;
  m_scroll->MoveRelative(Vector3(0, 1000, 0));
  EXPECT_FALSE(list->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(pressed->activeSelf());
  // The pressed object is static state and would otherwise outlast this test's scene.
  engine::WidgetCamera::SetPressedObject(nullptr);
}

TEST_F(WrapGridContentTest, CenterItemScrollsInRowStepsUntilTheCellIsInside) {
  struct Case {
    const char* name;
    int index;
    float moved;  // of the scroll view along y
    int steps;
  };
  // The clip region ends at y -250 and a cell reaches 50 below its centre. Index 6 in row 2 ends
  // exactly there and needs no step; index 12 in row 4, at -400, ends at -450 and needs two steps
  // of 100, each raising one onClipMoving.
  const std::vector<Case> cases = {
      {"already inside", 3, 0, 0},
      {"exactly at the margin", 6, 0, 0},
      {"two rows below", 12, 200, 2},
      {"one row below", 9, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WrapGridContent* list = MakeList(9, 3, 120);
    Start();
    int moves = 0;
    list->onClipMoving = [&moves] { ++moves; };
    list->CenterItem(c.index);
    EXPECT_FLOAT_EQ(m_scroll->transform()->localPosition().y, c.moved);
    EXPECT_EQ(moves, c.steps);
    engine::Object::DestroyImmediate(m_panel->gameObject());
  }
}

TEST_F(WrapGridContentTest, AnItemSizeOfZeroLeavesWrapAndCenterAloneAndSaysSo) {
  WrapGridContent* list = MakeList(9, 3, 120);
  list->itemSize = 0;
  Start();
  const Vector3 before = At(list, 0);
  m_scroll->MoveRelative(Vector3(0, 500, 0));
  list->CenterItem(20);
  EXPECT_EQ(At(list, 0), before);
  EXPECT_FLOAT_EQ(m_scroll->transform()->localPosition().y, 500.0f);
  EXPECT_EQ(LastReal("Item4"), -1);  // the row term is 0, the column term still counts
  EXPECT_GE(ErrorCount("itemSize"), 2u);
}

TEST_F(WrapGridContentTest, TheNewVariantWiresItselfAndLaysNothingOut) {
  UINewWrapContent* list = MakeList<UINewWrapContent>(4, 3, 120, WrapPivot::Mid);
  Start();
  EXPECT_FALSE(list->mFirstTime);
  // Mid with three columns again starts at -120. No item is reported at the start; the explicit
  // sort places them, item 2 at -120 + 2 * 120 = 120.
  EXPECT_EQ(list->InitXPos, -120.0f);
  EXPECT_TRUE(m_calls.empty());
  EXPECT_TRUE(m_panel->hasOnClipMove());
  list->SortAlphabetically();
  EXPECT_EQ(At(list, 2), Vector3(120, 0, 0));
}

TEST_F(WrapGridContentTest, HorizontalListsWrapAlongX) {
  WrapGridContent* list = MakeList(4, 1, 0, WrapPivot::Left, 0, engine::WidgetScrollView::Movement::Horizontal);
  // Replaces the vertical region before the start: the centre x 150 is the middle of items at 0 to
  // 300.
  m_panel->SetBaseClipRegion(engine::Vector4(150.0f, 0.0f, 300.0f, 200.0f));
  Start();
  EXPECT_EQ(At(list, 3), Vector3(300, 0, 0));
  m_scroll->MoveRelative(Vector3(-60, 0, 0));  // the content's x 210 is now the centre
  // Four items span 400, half of it 200. Item 0 is 210 from the centre, so it jumps to 400 and
  // reports 400 / 100 = 4; along x the indices grow upwards.
  EXPECT_EQ(At(list, 0), Vector3(400, 0, 0));
  EXPECT_EQ(LastReal("Item0"), 4);
}

TEST_F(WrapGridContentTest, ASteadyListAllocatesNothingWhileItScrolls) {
  if (!WRAP_TEST_OWNS_THE_ALLOCATOR) GTEST_SKIP() << "the allocations are counted in the other builds";
  WrapGridContent* list = MakeList(60, 3, 120);
  int initialised = 0;
  // Replaces the recording callback, whose strings and vector growth would allocate.
  list->onInitializeItem = [&initialised](GameObject*, int, int) { ++initialised; };
  Start();
  // One move before the count lets first-use allocations happen unmeasured.
  m_scroll->MoveRelative(Vector3(0, 37, 0));
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 1000; ++i) m_scroll->MoveRelative(Vector3(0, 37, 0));
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // Shows the span did wrap: 1000 * 37 / 100 is about 370 rows of three, some 1110 reports.
  EXPECT_GT(initialised, 1000);
}

}  // namespace
