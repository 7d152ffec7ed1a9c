// Floating combat text: short-lived labels under a UI object (a character's head, the screen centre)
// for damage and healing numbers and short texts. A label pops in, stays, then drifts and fades along
// authored curves and is recycled; numbers of the same sign arriving within a second merge into one
// label showing their sum. It runs on real time, so it keeps moving while the game is paused or slowed.
// Labels are never destroyed here: steady combat makes no new objects. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/widgets/WidgetFont.h"
#include "engine/widgets/WidgetLabel.h"

// Where a label sits and where it drifts.
enum class ShowHUDType {
  CENTER = 0,
  TOPLEFT = 1,
  TOPRIGHT = 2,
  BOTTOMLEFT = 3,
  BOTTOMRIGHT = 4,
  TALK = 5,
  TOP = 6,
  BOTTOM = 7,
  RIGHT = 8,
  LEFT = 9,
  ScreenCenter = 10,
};

// As the content and the scripts name them.
engine::EnumNameTable<ShowHUDType> ShowHUDTypeNames();

class FloatingText : public engine::Behaviour {
  ENGINE_COMPONENT(FloatingText)

 public:
  // One shown label.
  class Entry {
   public:
    int type = 0;
    // Real time of creation or reuse.
    float time = 0.0f;
    float stay = 0.0f;
    float offset = 0.0f;
    // The number shown; 0 for text.
    float val = 0.0f;
    engine::Ref<engine::WidgetLabel> label;
    ShowHUDType showType = ShowHUDType::CENTER;
    float offsetX = 0.0f;
    float offsetXRandom = 0.0f;
    float offsetYRandom = 0.0f;

    float movementStart() const { return time + stay; }
  };

  // A number (merged with its neighbours) or a text (shown as it is, even when it reads as a number).
  using Shown = std::variant<double, std::string>;

  static constexpr int kFontSize = 30;
  static constexpr float kLabelScale = 20.0f;
  static constexpr float kScreenCenterScale = 30.0f;
  static constexpr float kMergeSeconds = 1.0f;

  FloatingText();
  ~FloatingText() override;

  float offsetEnd = 0.0f;
  float alphaEnd = 0.0f;
  float scalesEnd = 0.0f;
  int labDeep = 0;
  bool IsNumber = false;
  // Authored.
  std::shared_ptr<engine::WidgetFont> font;
  engine::WidgetLabel::Effect effect = engine::WidgetLabel::Effect::None;
  engine::AnimationCurve offsetCurve;
  engine::AnimationCurve alphaCurve;
  engine::AnimationCurve scaleCurve;
  engine::AnimationCurve offsetXCurve;

  std::vector<std::unique_ptr<Entry>> mList;
  std::vector<std::unique_ptr<Entry>> mUnused;
  int counter = 0;

  // Stores the depth and activates the object.
  void Init(int depth);
  // `fontsize` is accepted and not used: labels always get kFontSize.
  void _Add(const Shown& obj, engine::Color color, float stayDuration, ShowHUDType showPos, int fontsize);
  void Add(const Shown& obj, std::shared_ptr<engine::WidgetFont> labelFont, float stayDuration, int showPos,
           int fontsize);
  // Recycles every entry: nothing shows on the next frame, and the labels wait in mUnused.
  void ClearAll();
  bool isVisible() const { return !mList.empty(); }

  static bool IsNumeric(std::string_view text);
  static int Comparison(const Entry& a, const Entry& b);
  // The text of a rounded number, "+" before a positive one (and 0 when `plusForZero`).
  static std::string NumberText(double value, bool plusForZero);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  // The random start offsets: _Add's table or Add's own.
  enum class Ranges { Colour, Font };
  void AddShown(const Shown& obj, float stayDuration, ShowHUDType showPos, Ranges ranges, const engine::Color* color,
                const std::shared_ptr<engine::WidgetFont>* labelFont);
  Entry& Create(float now);
  engine::WidgetLabel* MakeLabel();
  void Delete(size_t index);
  // Keeps mList ordered by movementStart after its last entry was appended (a stable sort's order).
  void PlaceLast();
  void Place(Entry& entry, float& stacked, float now);
};
