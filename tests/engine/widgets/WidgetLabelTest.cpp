// [WidgetLabel] markup stripping, language keys and URLs; [WidgetBasicSprite] the simple-fill inset.
#include "engine/widgets/WidgetLabel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "WidgetTestSupport.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetCollider.h"

namespace widgets_test {
namespace {

using engine::WidgetLabel;

class WidgetLabelTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    WidgetLabel::SetLanguageLookup([this](int key) -> std::optional<std::string> {
      const auto found = m_language.find(key);
      if (found == m_language.end()) return std::nullopt;
      return found->second;
    });
  }
  void TearDown() override {
    WidgetLabel::SetLanguageLookup(nullptr);
    WidgetFixture::TearDown();
  }

  WidgetLabel* MakeLabel(bool ignoreBBCode = false, int key = 0, bool active = true) {
    engine::GameObject* object = engine::GameObject::Create("label", nullptr, false);
    auto* label = object->AddComponent<WidgetLabel>();
    label->mIgnoreBBCode = ignoreBBCode;
    label->languageKeyID = key;
    object->SetActive(active);
    return label;
  }

  std::map<int, std::string> m_language{{5, "Attack"}, {6, "Defend"}};
};

TEST_F(WidgetLabelTest, IgnoringMarkupStripsWordTagsAndTheClosingDash) {
  struct Case {
    const char* text;
    const char* stored;
  };
  const Case cases[] = {
      {"[ff0000]Hit[-]", "Hit"},
      {"[b]bold[-] and [u]under[-]", "bold and under"},
      // Tags with a slash or an equals sign are no word tags: they stay.
      {"[url=shop]buy[/url]", "[url=shop]buy[/url]"},
      {"[ab cd]x", "[ab cd]x"},
      {"[]x[", "[]x["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WidgetLabel* label = MakeLabel(true);
    label->SetText(c.text);
    EXPECT_EQ(label->text(), c.stored);
  }
  // Without the flag the text is stored as given and only printed without markup.
  WidgetLabel* plain = MakeLabel(false);
  plain->SetText("[ff0000]Hit[-] [url=a]b[/url]");
  EXPECT_EQ(plain->text(), "[ff0000]Hit[-] [url=a]b[/url]");
  EXPECT_EQ(plain->processedText(), "Hit b");
}

TEST_F(WidgetLabelTest, TextSetByHandDropsTheLanguageKey) {
  WidgetLabel* label = MakeLabel(false, 5);
  Pass();  // the label starts: the key's text replaces the authored text
  EXPECT_EQ(label->text(), "Attack");
  label->SetText("Custom");
  EXPECT_EQ(label->languageKeyID, 0);
  // The same text again still drops a key set meanwhile.
  label->languageKeyID = 6;
  label->SetText("Custom");
  EXPECT_EQ(label->languageKeyID, 0);
  EXPECT_EQ(label->text(), "Custom");
  label->SetText("");
  EXPECT_EQ(label->text(), "");
}

TEST_F(WidgetLabelTest, LanguageKeySetterTakesTheKeysTextAtOnce) {
  WidgetLabel* label = MakeLabel();
  label->SetLanguageKeyID(6);
  EXPECT_EQ(label->LanguageKeyID(), 6);
  EXPECT_EQ(label->text(), "Defend");
  label->SetLanguageKeyID(0);  // no key: the text stays
  EXPECT_EQ(label->text(), "Defend");
}

TEST_F(WidgetLabelTest, AKeyWithoutTextIsLoggedAtStartAndTheAuthoredTextStays) {
  engine::GameObject* object = engine::GameObject::Create("label", nullptr, false);
  auto* label = object->AddComponent<WidgetLabel>();
  label->SetText("authored");
  label->languageKeyID = 9;
  object->SetActive(true);
  Pass();
  EXPECT_EQ(ErrorCount("9:is empty"), 1u);
  EXPECT_EQ(label->text(), "authored");
}

TEST_F(WidgetLabelTest, UrlAtAPositionFindsTheOpenSpan) {
  WidgetLabel* label = MakeLabel();
  label->SetPivot(engine::Widget::Pivot::TopLeft);
  label->SetFontSize(20);  // glyphs 10 wide, 20 high, from the top-left corner down
  label->SetText("go [url=shop]buy[/url] now\n[url=bag]bag[/url]");
  struct Case {
    float x;
    float y;
    const char* url;
  };
  const Case cases[] = {{5, -5, ""},   {35, -5, "shop"}, {55, -10, "shop"},
                        {65, -10, ""}, {15, -25, "bag"}, {200, -5, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(label->GetUrlAtPosition1(engine::Vector3(c.x, c.y, 0.0f)), c.url);
  }
}

TEST_F(WidgetLabelTest, LabelsCanFitTheirColliderWhenTheyProcess) {
  WidgetLabel* label = MakeLabel();
  auto* collider = label->gameObject()->AddComponent<engine::WidgetCollider>();
  label->autoResizeBoxCollider = true;
  label->SetDimensions(60, 30);
  label->SetText("x");
  EXPECT_EQ(collider->size, engine::Vector3(60.0f, 30.0f, 0.0f));
}

TEST(WidgetBasicSprite, SimpleFillInsetKeepsThePicturesScale) {
  struct Case {
    const char* name;
    int offset;
    float left, bottom, right, top;
    float u0, v0, u1, v1;
  };
  const engine::Vector4 square(-50.0f, -50.0f, 50.0f, 50.0f);
  const engine::Rect uv(0.25f, 0.25f, 0.5f, 0.5f);
  const Case cases[] = {
      // 100 × 100 with a texture rectangle 0.5 wide and an inset of 10: 80 × 80, 0.0625 off each side.
      {"inset", 10, -40, -40, 40, 40, 0.3125f, 0.3125f, 0.6875f, 0.6875f},
      {"no inset", 0, -50, -50, 50, 50, 0.25f, 0.25f, 0.75f, 0.75f},
      {"negative inset", -5, -50, -50, 50, 50, 0.25f, 0.25f, 0.75f, 0.75f},
      // Inset past the middle: the geometry folds, the texture rectangle is left alone (no division by 0).
      {"inset of half the width", 50, 0, 0, 0, 0, 0.25f, 0.25f, 0.75f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto quad = engine::WidgetBasicSprite::SimpleFill(square, uv, c.offset);
    EXPECT_EQ(quad.vertices[0], engine::Vector2(c.left, c.bottom));
    EXPECT_EQ(quad.vertices[2], engine::Vector2(c.right, c.top));
    EXPECT_NEAR(quad.uvs[0].x, c.u0, 1e-6f);
    EXPECT_NEAR(quad.uvs[0].y, c.v0, 1e-6f);
    EXPECT_NEAR(quad.uvs[2].x, c.u1, 1e-6f);
    EXPECT_NEAR(quad.uvs[2].y, c.v1, 1e-6f);
  }
}

}  // namespace
}  // namespace widgets_test
