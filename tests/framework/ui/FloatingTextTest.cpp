// Floating combat text on the virtual real-time clock: merged numbers, texts, the pop-in, stay, drift
// and recycling, the stacking of centred labels, the random placements and the clearing paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/ui/FloatingText.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Color;
using engine::Vector3;
using Shown = FloatingText::Shown;

// Each test gets one FloatingText on a fresh object and reads its mList, mUnused and counter
// directly. Time moves only when a test runs a frame or advances the real-time clock, so the ages
// of entries are exact.
class FloatingTextTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    m_text = engine::GameObject::Create("Head")->AddComponent<FloatingText>();
    // A frame of no length gives the new component its first frame before a test adds anything,
    // without using up time.
    Frame(0.0f);
  }
  void Frame(float seconds) { player().RunFrame(seconds); }
  void AddCenter(const Shown& shown, float stay = 1.0f) {
    // The 12 does not become the label's font size: the test of a new label adds through here and
    // still finds kFontSize and a height of 30.
    m_text->_Add(shown, Color::white, stay, ShowHUDType::CENTER, 12);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    // The texts come in mList's order, oldest entry first; a merged number keeps the place of the
    // entry it joined.
    for (const auto& entry : m_text->mList) texts.push_back(entry->label->text());
    return texts;
  }

  FloatingText* m_text = nullptr;
};

TEST_F(FloatingTextTest, NumbersOfOneSignWithinASecondMergeAndTextsShowAsTheyAre) {
  struct Case {
    const char* name;
    std::vector<Shown> adds;
    float gap;  // seconds between adds
    std::vector<std::string> texts;
  };
  // Numbers join an earlier entry of their own sign even with another entry between: -120 at 0 s,
  // +50 at 0.1 s and -80 at 0.2 s give "-200" ahead of "+50". A gap of exactly one second still
  // merges, a zero adds no entry, and a string is never merged into, even when it reads as a
  // number.
  const std::vector<Case> cases = {
      {"merged", {-120.0, -80.0}, 0.5f, {"-200"}},
      {"other sign between", {-120.0, 50.0, -80.0}, 0.1f, {"-200", "+50"}},
      {"exactly a second", {10.0, 5.0}, 1.0f, {"+15"}},
      {"too late", {-120.0, -80.0}, 1.5f, {"-120", "-80"}},
      {"positive", {35.0}, 0, {"+35"}},
      {"text", {std::string("Miss")}, 0, {"Miss"}},
      {"text that reads as a number", {std::string("35"), 5.0}, 0, {"35", "+5"}},
      {"zero", {0.0}, 0, {}},
      {"halves to even", {2.5, -3.5}, 0, {"+2", "-4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without clearing, a number could merge into an entry the previous case left behind.
    m_text->ClearAll();
    for (size_t i = 0; i < c.adds.size(); ++i) {
      if (i > 0) player().AdvanceRealTime(c.gap);
      // The stay of 5 s outlasts the longest gap of 1.5 s, so no entry runs out within a case.
      AddCenter(c.adds[i], 5.0f);
    }
    EXPECT_EQ(Texts(), c.texts);
  }
}

TEST_F(FloatingTextTest, ALabelPopsInStaysDriftsFadesAndIsRecycled) {
  AddCenter(35.0, 1.0f);
  engine::WidgetLabel* label = m_text->mList.at(0)->label.Get();
  // The steps count from the entry's own time stamp, not from the start of the test.
  const float start = m_text->mList[0]->time;
  struct Step {
    float at;  // seconds after the add
    float scale;
    float alpha;
    float y;
    bool shown;
  };
  // Alpha from 1 at 1 s after the stay to 0 at 3 s, drift 0 to 40 over 3 s, both eased flat at the keys.
  const std::vector<Step> steps = {
      {0.125f, 10.0f, 1.0f, -50.0f, true}, {0.5f, 20.0f, 1.0f, -50.0f, true},   {2.5f, 20.0f, 0.84375f, -30.0f, true},
      {4.0f, 20.0f, 0.0f, -10.0f, true},   {4.05f, 20.0f, 0.0f, -10.0f, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    // The frame covers just what is missing up to the step's moment, so the lengths are about
    // 0.125, 0.375, 2, 1.5 and 0.05 s. At 2.5 s the stay has been over for 1.5 s: the fade is a
    // quarter through, eased to 0.15625, which leaves alpha 0.84375, and the drift is half
    // through, which lifts y from -50 to -30.
    Frame(static_cast<float>(start + step.at - engine::Time::realtimeSinceStartupAsDouble()));
    EXPECT_NEAR(label->transform()->localScale().x, step.scale, 1e-3);
    if (step.shown) {
      EXPECT_NEAR(label->alpha(), step.alpha, 1e-3);
      EXPECT_NEAR(label->transform()->localPosition().y, step.y, 1e-3);
    }
    EXPECT_EQ(label->gameObject()->activeSelf(), step.shown);
  }
  EXPECT_FALSE(m_text->isVisible());
  ASSERT_EQ(m_text->mUnused.size(), 1u);
  AddCenter(std::string("Miss"));
  // The counter goes up only when a label is created. Taking the recycled one leaves it at 1, and
  // the same widget is switched on again.
  EXPECT_EQ(m_text->counter, 1);
  EXPECT_EQ(m_text->mList.at(0)->label.Get(), label);
  EXPECT_TRUE(label->gameObject()->activeSelf());
}

TEST_F(FloatingTextTest, ANewLabelStartsAtTheSmallestScale) {
  AddCenter(std::string("Hit"));
  Frame(0.0f);
  EXPECT_FLOAT_EQ(m_text->mList.at(0)->label->transform()->localScale().x, 0.001f);
  // The name is the counter's value before this label was counted, so the first label is "0".
  EXPECT_EQ(m_text->mList[0]->label->gameObject()->name(), "0");
  EXPECT_EQ(m_text->mList[0]->label->fontSize(), FloatingText::kFontSize);
  // Resized freely: three glyphs half the font size wide, one font size high.
  EXPECT_EQ(m_text->mList[0]->label->width(), 45);
  EXPECT_EQ(m_text->mList[0]->label->height(), 30);
}

TEST_F(FloatingTextTest, CentredLabelsStackUpwardsBySevenEighthsOfTheLaterOnesScale) {
  AddCenter(std::string("A"));
  player().AdvanceRealTime(0.1);
  AddCenter(std::string("B"));
  // After this frame A is 0.6 s and B 0.5 s old: both have reached scale 20 and neither has
  // outlived its stay of 1 s, so the stacking alone sets them apart. The later label keeps the
  // base height of -50 and the earlier one moves up by 20 * 7 / 8 = 17.5.
  Frame(0.5f);
  ASSERT_EQ(Texts(), (std::vector<std::string>{"A", "B"}));
  EXPECT_FLOAT_EQ(m_text->mList[1]->label->transform()->localPosition().y, -50.0f);
  EXPECT_FLOAT_EQ(m_text->mList[0]->label->transform()->localPosition().y, -50.0f + 18.0f);  // 17.5 to even
}

TEST_F(FloatingTextTest, PlacementsDrawTheirStartOffsetsFromTheirRanges) {
  struct Case {
    ShowHUDType type;
    bool font;
    int xLow, xHigh, yLow, yHigh;  // inclusive bounds
  };
  // The range depends on the way in as well as on the placement: RIGHT reaches 5000 through _Add
  // but 3000 through Add.
  const std::vector<Case> cases = {
      {ShowHUDType::RIGHT, false, 1, 5000, 0, 0},       {ShowHUDType::RIGHT, true, 1, 3000, 0, 0},
      {ShowHUDType::LEFT, false, -5000, -1, 0, 0},      {ShowHUDType::TOP, true, 0, 0, 0, 1499},
      {ShowHUDType::TOPLEFT, false, -1500, -1, 0, 499},
  };
  // A fixed seed makes every run draw the same offsets.
  engine::Random::InitState(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    m_text->ClearAll();
    for (int i = 0; i < 200; ++i) {
      if (c.font)
        m_text->Add(std::string("x"), nullptr, 1.0f, static_cast<int>(c.type), 30);
      else
        m_text->_Add(std::string("x"), Color::white, 1.0f, c.type, 30);
    }
    for (const auto& entry : m_text->mList) {
      EXPECT_GE(entry->offsetXRandom, c.xLow);
      EXPECT_LE(entry->offsetXRandom, c.xHigh);
      EXPECT_GE(entry->offsetYRandom, c.yLow);
      EXPECT_LE(entry->offsetYRandom, c.yHigh);
    }
  }
}

TEST_F(FloatingTextTest, ScreenCentreTextsTellWhetherTheyAreNumbers) {
  m_text->_Add(std::string("12,345"), Color::white, 1.0f, ShowHUDType::ScreenCenter, 30);
  EXPECT_TRUE(m_text->IsNumber);
  m_text->_Add(std::string("Crit"), Color::white, 1.0f, ShowHUDType::ScreenCenter, 30);
  EXPECT_FALSE(m_text->IsNumber);
  // A value passed as a number counts as one without its text being looked at by the caller; a
  // string has to read as one.
  m_text->_Add(-35.0, Color::white, 1.0f, ShowHUDType::ScreenCenter, 30);
  EXPECT_TRUE(m_text->IsNumber);
  struct Case {
    const char* text;
    bool numeric;
  };
  // Signs, commas, slashes and points may stand among the digits. An empty string, a blank between
  // digits and bytes outside ASCII make the text non-numeric.
  for (const Case& c : std::vector<Case>{
           {"", false}, {"+1/2.5", true}, {"-7", true}, {"1 2", false}, {"\xef\xbc\x91", false}, {"Crit", false}})
    EXPECT_EQ(FloatingText::IsNumeric(c.text), c.numeric) << c.text;
}

TEST_F(FloatingTextTest, ClearAllRecyclesEverythingWhileDisablingOnlyHides) {
  AddCenter(-1.0);
  AddCenter(std::string("Miss"));
  Frame(0.1f);
  m_text->SetEnabled(false);
  ASSERT_EQ(m_text->mList.size(), 2u);
  EXPECT_FALSE(m_text->mList[0]->label->enabled());
  // The 5 could not merge with -1 or "Miss", so an accepted add would have made a third entry. The
  // unchanged size shows that a disabled component takes no adds.
  AddCenter(5.0);
  EXPECT_EQ(m_text->mList.size(), 2u);
  m_text->SetEnabled(true);
  Frame(0.1f);
  EXPECT_TRUE(m_text->mList[0]->label->enabled());

  m_text->ClearAll();
  Frame(0.1f);
  EXPECT_FALSE(m_text->isVisible());
  // Both stays of 1 s are far from over at this point, so it is ClearAll and not their age that
  // recycled the entries.
  EXPECT_EQ(m_text->mUnused.size(), 2u);
  for (const auto& entry : m_text->mUnused) EXPECT_FALSE(entry->label->gameObject()->activeSelf());
}

TEST_F(FloatingTextTest, AnEntryWhoseLabelIsGoneIsDroppedOrReplaced) {
  AddCenter(std::string("A"));
  // A label destroyed while on show takes its entry out at the next frame, and the entry must not
  // reach mUnused, where a later add would pick it up.
  engine::Object::DestroyImmediate(m_text->mList.at(0)->label->gameObject());
  Frame(0.1f);
  EXPECT_TRUE(m_text->mList.empty());
  EXPECT_TRUE(m_text->mUnused.empty());

  AddCenter(std::string("B"));
  m_text->ClearAll();
  // This time the label goes while its entry waits in mUnused. The next add finds that out, logs
  // one error and creates a new label, so A, B and C have each counted one.
  engine::Object::DestroyImmediate(m_text->mUnused.at(0)->label->gameObject());
  AddCenter(std::string("C"));
  EXPECT_EQ(ErrorCount("a recycled label is gone"), 1u);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"C"}));
  EXPECT_EQ(m_text->counter, 3);
}

}  // namespace
