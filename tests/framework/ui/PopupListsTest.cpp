// The drop-down lists: the toolkit's list and the auction screen's two, through their click sequences;
// the skill preview replay, the splash view and the widget fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOneShot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetControls.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetPopupList.h"
#include "engine/widgets/WidgetRoot.h"
#include "engine/widgets/WidgetTweener.h"
#include "framework/ui/AuctionPopupLists.h"
#include "framework/ui/UISmallBehaviours.h"
#include "framework/ui/UITweenExtensions.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::WidgetPopupList;

// A null parent makes a root object, which lets the tests nest calls to build a whole path.
GameObject* Child(GameObject* parent, const std::string& name) {
  return GameObject::Create(name, parent ? parent->transform() : nullptr);
}

// Gives null when no list hangs under the object, which is how the tests see that one has closed.
GameObject* OpenListUnder(GameObject* object) {
  engine::Transform* found = object->transform()->Find(WidgetPopupList::kListName);
  return found ? found->gameObject() : nullptr;
}

// The item of the open list showing `option`.
GameObject* Item(const std::string& option) {
  // mChild is one slot shared by all lists, so this searches whichever list holds it at the
  // moment. It gives null when no list is open or the option is not in it.
  GameObject* list = WidgetPopupList::mChild();
  engine::Transform* item = list ? list->transform()->Find(option) : nullptr;
  return item ? item->gameObject() : nullptr;
}

class PopupListsTest : public test::PlayerFixture {
 protected:
  void Frames(float seconds) {
    // Steps at 60 frames a second; the added 0.5 rounds to the nearest count, so 0.25 s gives 15
    // frames and 3.1 s gives 186.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) player().RunFrame(1.0f / 60.0f);
  }
};

TEST_F(PopupListsTest, TheToolkitListOpensClosesAndTakesTheClickedOption) {
  GameObject* root = GameObject::Create("UI Root");
  root->AddComponent<engine::WidgetRoot>();
  auto* list = Child(root, "Quality")->AddComponent<WidgetPopupList>();
  list->items = {"Low", "High"};
  std::vector<std::string> changes;
  // The callback takes no argument, so the value has to be read through current(), which must
  // still point at the list while onChange runs.
  list->onChange.Add([&changes] { changes.push_back(WidgetPopupList::current()->value()); });

  list->OnClick();
  GameObject* open = WidgetPopupList::mChild();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->transform()->parent(), root->transform());  // the separate panel's place
  EXPECT_EQ(WidgetPopupList::current(), list);
  // A second click on the same list closes it: the slot is empty and the object can no longer be
  // found by name.
  list->OnClick();
  EXPECT_EQ(WidgetPopupList::mChild(), nullptr);
  EXPECT_EQ(GameObject::Find(WidgetPopupList::kListName), nullptr);

  // Without a separate panel the open list hangs under its own control instead of under the root.
  list->separatePanel = false;
  list->OnClick();
  EXPECT_EQ(OpenListUnder(list->gameObject()), WidgetPopupList::mChild());
  list->OnItemClick(Item("High"));
  // One click on an item notifies once, closes the list and clears current.
  EXPECT_EQ(changes, (std::vector<std::string>{"High"}));
  EXPECT_EQ(WidgetPopupList::mChild(), nullptr);
  EXPECT_EQ(WidgetPopupList::current(), nullptr);

  list->OnClick();
  // Losing the focus closes the toolkit's list; the auction's left lists override just that.
  list->OnSelect(false);
  EXPECT_EQ(WidgetPopupList::mChild(), nullptr);
}

TEST_F(PopupListsTest, TheHighlightSitsOnThePressedItem) {
  auto* list = GameObject::Create("List")->AddComponent<WidgetPopupList>();
  list->items = {"a", "b", "c"};
  list->separatePanel = false;
  list->highlight = Child(list->gameObject(), "Highlight")->AddComponent<engine::WidgetSprite>();
  list->OnClick();
  list->OnItemPress(Item("c"), true);
  EXPECT_EQ(list->highlightedLabel(), Item("c")->GetComponent<engine::WidgetLabel>());
  // The highlight is a child of the control and the items belong to the open list, so its position
  // is converted into the list's space first. "c" is the third item and sits two item heights
  // below the first.
  const Vector3 local =
      WidgetPopupList::mChild()->transform()->InverseTransformPoint(list->highlight->transform()->position());
  EXPECT_EQ(local, Vector3(0, -2 * WidgetPopupList::kItemHeight, 0));
}

// The auction screen: a column of left lists under "Left/ScrollView/LeftBtnGrid" and the bottom bar's
// list three levels below the same screen.
class AuctionListsTest : public PopupListsTest {
 protected:
  void SetUp() override {
    PopupListsTest::SetUp();
    GameObject* screen = GameObject::Create("Auction");
    GameObject* grid = Child(Child(Child(screen, "Left"), "ScrollView"), "LeftBtnGrid");
    m_table = grid->AddComponent<engine::WidgetTable>();
    m_left1 = Child(grid, "Weapons")->AddComponent<AuctionLeftPopupList>();
    m_left1->items = {"Swords", "Bows"};
    m_left2 = Child(grid, "Armour")->AddComponent<AuctionLeftPopupList>();
    m_left2->items = {"Helmets"};
    m_bottom = Child(Child(Child(screen, "Bar"), "Inner"), "Sort")->AddComponent<AuctionBottomPopupList>();
    m_bottom->items = {"Price", "Level", "Name"};
  }

  // The column's layout. Its repositionCount tells the tests when the column was laid out again.
  engine::WidgetTable* m_table = nullptr;
  AuctionLeftPopupList* m_left1 = nullptr;
  AuctionLeftPopupList* m_left2 = nullptr;
  AuctionBottomPopupList* m_bottom = nullptr;
};

TEST_F(AuctionListsTest, LeftListsOpenInTheColumnOneAtATime) {
  m_left1->OnClick();
  GameObject* first = OpenListUnder(m_left1->gameObject());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(m_left1->temp.Get(), first);
  EXPECT_EQ(first->transform()->localPosition(), Vector3(0, AuctionLeftPopupList::kListY, 0));
  EXPECT_NE(first->transform()->Find("Swords")->GetComponent<engine::WidgetDragScrollView>(), nullptr);
  // Opening does not lay the column out at once; that follows within the next quarter of a second.
  EXPECT_EQ(m_table->repositionCount(), 0);
  Frames(0.25f);
  EXPECT_EQ(m_table->repositionCount(), 1);

  // Losing focus, presses and hovers leave it open.
  m_left1->OnSelect(false);
  m_left1->CloseSelf();
  EXPECT_EQ(WidgetPopupList::mChild(), first);

  // Opening the second list destroys the first one's: temp turns empty and the shared slot passes
  // to the new list.
  m_left2->OnClick();
  EXPECT_FALSE(m_left1->temp);
  EXPECT_EQ(OpenListUnder(m_left1->gameObject()), nullptr);
  EXPECT_EQ(WidgetPopupList::mChild(), OpenListUnder(m_left2->gameObject()));

  // Its own open list shown: the toolkit closes it and the column is laid out again later.
  Frames(0.25f);
  // The frames before this let the layout that followed the opening finish, so the one counted
  // next belongs to the closing.
  const int before = m_table->repositionCount();
  m_left2->OnClick();
  EXPECT_EQ(WidgetPopupList::mChild(), nullptr);
  EXPECT_EQ(OpenListUnder(m_left2->gameObject()), nullptr);
  Frames(0.25f);
  EXPECT_EQ(m_table->repositionCount(), before + 1);
}

TEST_F(AuctionListsTest, ALeftItemClickSetsTheValuePlaysTheClickAndStaysOpen) {
  auto clip = std::make_shared<engine::AudioClip>("click", 1, 44100, 4410);
  auto* sound = m_left1->gameObject()->AddComponent<engine::WidgetPlaySound>();
  sound->audioClip = clip;
  sound->volume = 0.5f;
  // The pitch of 2 is there to be ignored: the sound is expected at pitch 1, while clip and volume
  // are taken from the component.
  sound->pitch = 2.0f;
  // A second sound component that reacts to presses must stay silent, so just one sound may be
  // played.
  m_left1->gameObject()->AddComponent<engine::WidgetPlaySound>()->trigger = engine::WidgetPlaySound::Trigger::OnPress;
  // The record of played sounds is static and could still hold entries from before.
  engine::AudioOneShot::Clear();
  m_left1->OnClick();
  m_left1->OnItemClick(Item("Bows"));
  EXPECT_EQ(m_left1->value(), "Bows");
  // Unlike the toolkit's list, a left list keeps its open list after an item was chosen.
  EXPECT_NE(WidgetPopupList::mChild(), nullptr);
  ASSERT_EQ(engine::AudioOneShot::played().size(), 1u);
  EXPECT_EQ(engine::AudioOneShot::played()[0].clip, clip);
  EXPECT_FLOAT_EQ(engine::AudioOneShot::played()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(engine::AudioOneShot::played()[0].pitch, 1.0f);
}

TEST_F(AuctionListsTest, TheBottomListBorrowsTheSlotAndHandsItBack) {
  m_left1->OnClick();
  GameObject* left = WidgetPopupList::mChild();
  // The left list stays open while the bottom one takes the shared slot; m_left1's temp still
  // holds the left list, although mChild now points at the bottom one.
  m_bottom->OnClick();
  GameObject* bottom = OpenListUnder(m_bottom->gameObject());
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(WidgetPopupList::mChild(), bottom);
  EXPECT_EQ(m_left1->temp.Get(), left);
  // Three items 30 apart: the last sits at -60, so the list rises to 40 + 60.
  EXPECT_EQ(bottom->transform()->localPosition(), Vector3(0, 100, 0));

  // Item finds "Level" because the slot holds the bottom list by now. Choosing it closes that list
  // and puts the left one back into the slot.
  m_bottom->OnItemClick(Item("Level"));
  EXPECT_EQ(m_bottom->value(), "Level");
  EXPECT_EQ(OpenListUnder(m_bottom->gameObject()), nullptr);
  EXPECT_EQ(WidgetPopupList::mChild(), left);

  // With the slot back on the left list, the bottom opens again; its close hands the slot back too.
  m_bottom->OnClick();
  EXPECT_NE(OpenListUnder(m_bottom->gameObject()), nullptr);
  m_bottom->OnClick();
  EXPECT_EQ(OpenListUnder(m_bottom->gameObject()), nullptr);
  EXPECT_EQ(WidgetPopupList::mChild(), left);
}

TEST_F(AuctionListsTest, ABottomListOutsideTheScreenFindsNoLeftListsAndAnEmptyOneRisesBy40) {
  // Sort has a single ancestor here, so there is no screen three levels up to search.
  auto* lone = Child(Child(nullptr, "Bar"), "Sort")->AddComponent<AuctionBottomPopupList>();
  EXPECT_TRUE(lone->popupArray().empty());
  // Three ancestors exist this time, but "Other" has no left column below it, so the search also
  // ends empty.
  auto* pathless =
      Child(Child(Child(Child(nullptr, "Other"), "Bar"), "Inner"), "Sort")->AddComponent<AuctionBottomPopupList>();
  EXPECT_TRUE(pathless->popupArray().empty());
  EXPECT_EQ(m_bottom->popupArray().size(), 2u);
  lone->OnClick();
  ASSERT_NE(OpenListUnder(lone->gameObject()), nullptr);
  // With no items there is no last item to make room for, so the list rises by 40 + 0.
  EXPECT_EQ(OpenListUnder(lone->gameObject())->transform()->localPosition(), Vector3(0, 40, 0));
}

TEST_F(PopupListsTest, TheSkillPreviewRestartsItsTweensEveryReplayWhileActive) {
  // The preview stays inactive until its tweens, animators and replay are all in place, so the
  // replay starts with the complete set.
  GameObject* preview = GameObject::Create("Preview", nullptr, false);
  auto* early = Child(preview, "Early")->AddComponent<engine::WidgetTweenPosition>();
  early->to = Vector3(10, 0, 0);
  auto* late = Child(preview, "Late")->AddComponent<engine::WidgetTweenScale>();
  late->delay = 0.5f;
  auto* shown = Child(preview, "Model")->AddComponent<engine::Animator>();
  GameObject* hidden = Child(preview, "Hidden");
  hidden->AddComponent<engine::Animator>();
  hidden->SetActive(false);
  auto* replay = preview->AddComponent<SkillShowReplay>();
  preview->SetActive(true);
  Frames(2.0f);
  EXPECT_EQ(replay->twps.size(), 1u);
  ASSERT_EQ(replay->animators.size(), 1u) << "only the active animators";
  EXPECT_EQ(replay->animators[0].Get(), shown);
  EXPECT_FLOAT_EQ(early->tweenFactor(), 1.0f);
  // Together with the first 2 s this makes 5.1 s, so the early tween is only 0.1 s into its second
  // run and its factor is low again.
  Frames(3.1f);  // past the replay at 5 s
  EXPECT_LT(early->tweenFactor(), 0.5f);
  EXPECT_TRUE(replay->IsInvoking(SkillShowReplay::kReplay));
  // Disabling has to cancel the pending replay, or it would go on restarting the tweens of a
  // switched-off preview.
  replay->SetEnabled(false);
  EXPECT_FALSE(replay->IsInvoking(SkillShowReplay::kReplay));

  // A rate of zero schedules nothing on enabling and logs one error instead.
  replay->SetReplayRate(0.0f);
  replay->SetEnabled(true);
  EXPECT_FALSE(replay->IsInvoking(SkillShowReplay::kReplay));
  EXPECT_EQ(ErrorCount("schedules no replay"), 1u);
}

TEST_F(PopupListsTest, TheSplashFillsItsBarAndSaysSoWhenAChildIsMissing) {
  GameObject* splash = GameObject::Create("Splash", nullptr, false);
  auto* slider = Child(splash, "Progress Bar")->AddComponent<engine::WidgetSlider>();
  slider->foregroundWidget = Child(slider->gameObject(), "Fill")->AddComponent<engine::Widget>();
  slider->fullWidth = 400;
  auto* tip = Child(splash, "Tips")->AddComponent<engine::WidgetLabel>();
  int notified = 0;
  slider->onChange.Add([&notified] { ++notified; });
  auto* view = splash->AddComponent<UISplash>();
  splash->SetActive(true);
  view->SetPer(0.5f);
  view->SetText("Loading");
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // The fill's width follows the value: half of fullWidth 400 is 200.
  EXPECT_EQ(slider->foregroundWidget->width(), 200);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(tip->text(), "Loading");

  // This object is active from the start and has neither child, so each missing one is logged
  // once.
  auto* bare = GameObject::Create("Bare")->AddComponent<UISplash>();
  EXPECT_EQ(ErrorCount("Progress Bar"), 1u);
  EXPECT_EQ(ErrorCount("Tips"), 1u);
  // With both widgets missing, these calls must do nothing and return.
  bare->SetPer(0.5f);
  bare->SetText("x");
}

TEST_F(PopupListsTest, FadeAlphaTweensOnlyTheAlphaAndStopsByItsWidget) {
  engine::TweenManager::Init();
  auto* widget = GameObject::Create("W")->AddComponent<engine::Widget>();
  widget->SetColor(engine::Color(1.0f, 0.5f, 0.25f, 1.0f));
  ASSERT_NE(UITweenExtensions::FadeAlpha(widget, 0.0f, 1.0f), nullptr);
  // Half of the one-second fade: alpha must lie strictly between its ends, and the tween must
  // still be running for the Kill below.
  Frames(0.5f);
  EXPECT_GT(widget->alpha(), 0.0f);
  EXPECT_LT(widget->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(widget->color().g, 0.5f);
  // Kill finds the tween by the widget and returns how many it stopped, so the fade has to be
  // registered with the widget as its target.
  EXPECT_EQ(engine::TweenManager::Kill(widget), 1);
  EXPECT_EQ(UITweenExtensions::FadeAlpha(nullptr, 0.0f, 1.0f), nullptr);
}

}  // namespace
