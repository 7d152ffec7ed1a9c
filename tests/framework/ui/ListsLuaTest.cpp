// The scripts' side of the wrap list and the floating text: callbacks set to Lua functions, and a
// number that is a value against a string that is text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetPopupList.h"
#include "engine/widgets/WidgetScrollView.h"
#include "framework/ui/FloatingText.h"
#include "framework/ui/WrapGridContent.h"
#include "support/ExportsFixture.h"

namespace {

// Run hands back a chunk's result as text, which is why even a count is compared with a string
// below.
class ListsLuaTest : public test::ExportsFixture<> {};

TEST_F(ListsLuaTest, ScriptsHearWhichDataEachItemShowsAndEveryClipMove) {
  engine::GameObject* view = engine::GameObject::Create("View");
  view->AddComponent<engine::WidgetPanel>()->SetBaseClipRegion(engine::Vector4(0, -100, 360, 300));
  view->AddComponent<engine::WidgetScrollView>()->movement = engine::WidgetScrollView::Movement::Vertical;
  // The content starts inactive, so its nine items and the list component are in place before
  // SetActive wakes them.
  engine::GameObject* content = engine::GameObject::Create("Content", view->transform(), false);
  for (int i = 0; i < 9; ++i) engine::GameObject::Create("Item" + std::to_string(i), content->transform());
  auto* list = content->AddComponent<UINewWrapContent>();
  content->SetActive(true);
  env().Set("list", static_cast<WrapGridContent*>(list));
  env().Set("scroll", view->GetComponent<engine::WidgetScrollView>());
  // Sorting reports the nine items once each, as entries 1 to 9 of shown. Moving the view by 60
  // then wraps the first row of three to the far end, where it shows data 9 to 11 as entries 10 to
  // 12, and counts one clip move. The indices go through math.abs, so the expected text does not
  // depend on their sign.
  EXPECT_EQ(Run(R"(
    shown, moves = {}, 0
    list.rowNum = 3
    list.rowSize = 120
    list.wrapPivot = WrapPivot.Mid
    list:UpdateInitXPos()
    list.onInitializeItem = function(go, wrapIndex, realIndex) shown[#shown + 1] = go.name .. '=' .. math.abs(realIndex) end
    list.onClipMoving = function() moves = moves + 1 end
    list:SortBasedOnScrollMovement()
    scroll:MoveRelative(Vector3(0, 60, 0))
    return table.concat(shown, ',', 1, 4) .. ' ' .. table.concat(shown, ',', 10) .. ' ' .. moves
  )"),
            "Item0=0,Item1=1,Item2=2,Item3=3 Item0=9,Item1=10,Item2=11 1");
  // With the callback set to nil, the reset has to pass without a call, so shown stays at 9 + 3 =
  // 12 entries.
  EXPECT_EQ(Run("list.onInitializeItem = nil; list:ResetChildPositions(); return #shown"), "12");
}

TEST_F(ListsLuaTest, ANumberIsAValueAndAStringIsText) {
  player().RunFrame(0.0f);
  auto* text = engine::GameObject::Create("Head")->AddComponent<FloatingText>();
  player().RunFrame(0.0f);
  env().Set("text", text);
  // Four adds leave three entries: -120 and -80 merge, the string "35" stands alone, and the
  // number 35 joins neither the text nor the negative sum.
  EXPECT_EQ(Run(R"(
    text:_Add(-120, Color.white, 1, ShowHUDType.CENTER, 30)
    text:_Add(-80, Color.white, 1, ShowHUDType.CENTER, 30)
    text:_Add("35", Color.white, 1, ShowHUDType.CENTER, 30)
    text:Add(35, nil, 1, 0, 30)
    return tostring(text.isVisible) .. ' ' .. tostring(FloatingText.IsNumeric("12,345"))
  )"),
            "true true");
  ASSERT_EQ(text->mList.size(), 3u);
  EXPECT_EQ(text->mList[0]->label->text(), "-200");
  EXPECT_EQ(text->mList[1]->label->text(), "35");
  EXPECT_EQ(text->mList[2]->label->text(), "+35");
}

TEST_F(ListsLuaTest, DropDownItemsCarryTheirOptionAsTheirListenersParameter) {
  engine::WidgetPopupList::SetParameterMaker([this](const std::string& option) {
    lua_State* L = env().State();
    lua_pushlstring(L, option.data(), option.size());
    // The value is read while the string is still on the stack; the pop after it leaves the stack
    // as it was.
    engine::lua::Value value = engine::lua::Value::At(L, -1);
    lua_pop(L, 1);
    return value;
  });
  auto* list = engine::GameObject::Create("List")->AddComponent<engine::WidgetPopupList>();
  list->items = {"Price", "Level"};
  list->separatePanel = false;
  env().Set("list", list);
  // The label's text is changed before the click, so "Level" can only come from the parameter the
  // item carries and not from what it displays.
  EXPECT_EQ(Run(R"(
    list:OnClick()
    local item = WidgetPopupList.mChild.transform:Find("Level").gameObject
    item:GetComponent("WidgetLabel").text = "shown differently"
    list:OnItemClick(item)
    return item == nil and "" or list.value
  )"),
            "Level");
  // The maker is static and captures this fixture, so it has to be taken off before the fixture is
  // gone.
  engine::WidgetPopupList::SetParameterMaker(nullptr);
}

}  // namespace
