/*
 * Shows short-lived numbers and texts as labels that are reused through a pool. AddShown either
 * merges a number into a recent entry or takes an entry from Create, fills it and lets PlaceLast
 * sort it into mList. Each Update then works in two passes: the first evaluates the curves and
 * retires finished entries to mUnused, the second positions what is left. Both passes, and the
 * merge search, walk mList from the latest movement start to the earliest, so the list must stay
 * ordered by that time.
 */
#include "framework/ui/FloatingText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Random;
using engine::Vector3;
using engine::WidgetLabel;

namespace {

constexpr std::array<std::pair<std::string_view, ShowHUDType>, 11> kShowHUDTypeNames{
    {{"CENTER", ShowHUDType::CENTER},
     {"TOPLEFT", ShowHUDType::TOPLEFT},
     {"TOPRIGHT", ShowHUDType::TOPRIGHT},
     {"BOTTOMLEFT", ShowHUDType::BOTTOMLEFT},
     {"BOTTOMRIGHT", ShowHUDType::BOTTOMRIGHT},
     {"TALK", ShowHUDType::TALK},
     {"TOP", ShowHUDType::TOP},
     {"BOTTOM", ShowHUDType::BOTTOM},
     {"RIGHT", ShowHUDType::RIGHT},
     {"LEFT", ShowHUDType::LEFT},
     {"ScreenCenter", ShowHUDType::ScreenCenter}}};

// Takes the last key as the latest one; a curve without keys counts as ending at 0.
float LastKeyTime(const engine::AnimationCurve& curve) { return curve.Length() == 0 ? 0.0f : curve.Keys().back().time; }

float Now() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

engine::EnumNameTable<ShowHUDType> ShowHUDTypeNames() { return kShowHUDTypeNames; }

FloatingText::FloatingText()
    : offsetCurve{{0.0f, 0.0f}, {3.0f, 40.0f}},
      alphaCurve{{1.0f, 1.0f}, {3.0f, 0.0f}},
      scaleCurve{{0.0f, 0.0f}, {0.25f, 1.0f}},
      offsetXCurve{{0.0f, 0.0f}, {3.0f, 40.0f}} {}

FloatingText::~FloatingText() = default;

// The curve ends are read once, here, so a curve changed later keeps its old end time. The default
// curves give 3, 3 and 0.25, and Update uses the largest.
void FloatingText::Start() {
  offsetEnd = LastKeyTime(offsetCurve);
  alphaEnd = LastKeyTime(alphaCurve);
  scalesEnd = LastKeyTime(scaleCurve);
}

void FloatingText::Init(int depth) {
  labDeep = depth;
  gameObject()->SetActive(true);
}

// Checks the characters only and does not parse: "1/2" and "--" pass, while "1 2" and an empty
// text fail.
bool FloatingText::IsNumeric(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && c != '+' && c != ',' && c != '-' && c != '.' && c != '/') return false;
  }
  return true;
}

int FloatingText::Comparison(const Entry& a, const Entry& b) {
  const float x = a.movementStart();
  const float y = b.movementStart();
  return x < y ? -1 : (x > y ? 1 : 0);
}

// 2.5 gives "+2", -3.2 gives "-3", and 0.4 gives "+0" or "0" depending on `plusForZero`.
std::string FloatingText::NumberText(double value, bool plusForZero) {
  const double rounded = std::nearbyint(value);  // the default rounding: halves to even
  const long long whole = static_cast<long long>(rounded);
  std::string text = std::to_string(whole);
  if (whole > 0 || (plusForZero && whole == 0)) text.insert(text.begin(), '+');
  return text;
}

void FloatingText::_Add(const Shown& obj, engine::Color color, float stayDuration, ShowHUDType showPos, int) {
  AddShown(obj, stayDuration, showPos, Ranges::Colour, &color, nullptr);
}

void FloatingText::Add(const Shown& obj, std::shared_ptr<engine::WidgetFont> labelFont, float stayDuration, int showPos,
                       int) {
  AddShown(obj, stayDuration, static_cast<ShowHUDType>(showPos), Ranges::Font, nullptr, &labelFont);
}

void FloatingText::AddShown(const Shown& obj, float stayDuration, ShowHUDType showPos, Ranges ranges,
                            const engine::Color* color, const std::shared_ptr<engine::WidgetFont>* labelFont) {
  // Nothing is queued while the component is inactive or disabled; the request is dropped.
  if (!isActiveAndEnabled()) return;
  const float now = Now();
  const double* number = std::get_if<double>(&obj);
  const float value = number ? static_cast<float>(*number) : 0.0f;
  if (number) {
    // An entry's val of 0 marks a text, so a zero number is never shown.
    if (value == 0.0f) return;
    for (size_t i = mList.size(); i-- > 0;) {
      Entry& entry = *mList[i];
      if (entry.time + kMergeSeconds < now) continue;
      WidgetLabel* label = entry.label.Get();
      entry.showType = showPos;
      entry.offsetX = 0.0f;
      if (label) {
        label->transform()->SetLocalPosition(Vector3::zero);
        label->SetFontSize(kFontSize);
      }
      // A 30 arriving within a second of a 120 turns that label into "+150", while a -30 does not
      // merge with it. Texts have val 0 and never match. The merged entry keeps its time and stay,
      // so its place in mList remains valid and repeated hits do not prolong it.
      if (entry.val != 0.0f && (entry.val > 0.0f) == (value > 0.0f)) {
        entry.val += value;
        if (label) label->SetText(NumberText(entry.val, false));
        return;
      }
    }
  }

  Entry& entry = Create(now);
  entry.stay = stayDuration;
  WidgetLabel* label = entry.label.Get();
  if (label && color) label->SetColor(*color);
  if (label && labelFont) label->SetBitmapFont(*labelFont);
  entry.val = value;
  entry.showType = showPos;
  // A recycled entry still carries the offsets of its last use, and some positions below set only
  // one of them or neither.
  entry.offsetXRandom = 0.0f;
  entry.offsetYRandom = 0.0f;
  // The two range tables differ only for TOP, BOTTOM, RIGHT and LEFT; the corner positions share
  // theirs.
  const bool own = ranges == Ranges::Font;
  auto range = [](int low, int high) { return static_cast<float>(Random::Range(low, high)); };
  switch (showPos) {
    case ShowHUDType::TOPLEFT:
      entry.offsetXRandom = range(-1500, 0);
      entry.offsetYRandom = range(0, 500);
      break;
    case ShowHUDType::TOPRIGHT:
      entry.offsetXRandom = range(-2000, 1000);
      entry.offsetYRandom = range(0, 3000);
      break;
    case ShowHUDType::BOTTOMLEFT:
      entry.offsetXRandom = range(-3000, -1500);
      entry.offsetYRandom = range(-5000, -3000);
      break;
    case ShowHUDType::BOTTOMRIGHT:
      entry.offsetXRandom = range(0, 5000);
      entry.offsetYRandom = range(-5000, 0);
      break;
    case ShowHUDType::TOP: entry.offsetYRandom = own ? range(0, 1500) : range(0, 5000); break;
    case ShowHUDType::BOTTOM: entry.offsetYRandom = own ? range(-3000, 0) : range(-5000, 0); break;
    case ShowHUDType::RIGHT:
      // The upper end first: 1..5000 (1..3000), never 0.
      entry.offsetXRandom = own ? range(3000, 0) : range(5000, 0);
      break;
    case ShowHUDType::LEFT: entry.offsetXRandom = own ? range(-3000, 0) : range(-5000, 0); break;
    // A number's text is digits and a sign: numeric.
    case ShowHUDType::ScreenCenter: IsNumber = number || IsNumeric(std::get<std::string>(obj)); break;
    default: break;
  }
  entry.offsetX = 0.0f;
  if (label) {
    label->transform()->SetLocalPosition(Vector3::zero);
    label->SetFontSize(kFontSize);
    label->SetText(number ? NumberText(value, true) : std::get<std::string>(obj));
    label->SetDepth(labDeep);
  }
  // Must come after stay is set, since the sort key is time plus stay. The move shifts only the
  // owning pointers, so `entry` stays valid.
  PlaceLast();
}

// Prefers the most recently retired entry and builds a new one only when the pool has none with a
// living label. The result sits at the end of mList, out of order until the caller fills it and
// calls PlaceLast.
FloatingText::Entry& FloatingText::Create(float now) {
  while (!mUnused.empty()) {
    std::unique_ptr<Entry> entry = std::move(mUnused.back());
    mUnused.pop_back();
    WidgetLabel* label = entry->label.Get();
    if (!label) {
      // Someone destroyed a label this component lent out; a fresh entry takes its place.
      engine::Debug::LogError("FloatingText on " + gameObject()->name() + ": a recycled label is gone");
      continue;
    }
    entry->time = now;
    label->SetDepth(labDeep);
    label->gameObject()->SetActive(true);
    entry->offset = 0.0f;
    mList.push_back(std::move(entry));
    return *mList.back();
  }
  auto entry = std::make_unique<Entry>();
  entry->time = now;
  entry->label = MakeLabel();
  mList.push_back(std::move(entry));
  ++counter;
  return *mList.back();
}

WidgetLabel* FloatingText::MakeLabel() {
  engine::GameObject* object = engine::GameObject::Create(std::to_string(counter), transform());
  object->transform()->SetLocalScale(Vector3(kLabelScale, kLabelScale, 1.0f));
  WidgetLabel* label = object->AddComponent<WidgetLabel>();
  // A provisional depth: AddShown sets labDeep before it returns.
  label->SetDepth(INT_MAX);
  label->SetOverflowMethod(WidgetLabel::Overflow::ResizeFreely);
  label->SetEffectStyle(effect);
  label->SetBitmapFont(font);
  return label;
}

// Expects everything before the last entry to be sorted already. With starts 1, 2, 2, 5 and a new
// 2, the new entry lands between the second 2 and the 5, so equal starts keep their order of
// arrival.
void FloatingText::PlaceLast() {
  if (mList.size() < 2) return;
  const float key = mList.back()->movementStart();
  auto at = std::upper_bound(mList.begin(), mList.end() - 1, key,
                             [](float k, const std::unique_ptr<Entry>& e) { return k < e->movementStart(); });
  std::rotate(at, mList.end() - 1, mList.end());
}

// Ownership is taken out before the erase, so the entry and its label survive for reuse. Callers
// walk mList backwards, so the shift caused by the erase does not make them skip an entry.
void FloatingText::Delete(size_t index) {
  std::unique_ptr<Entry> entry = std::move(mList[index]);
  mList.erase(mList.begin() + static_cast<std::ptrdiff_t>(index));
  if (WidgetLabel* label = entry->label.Get()) label->gameObject()->SetActive(false);
  mUnused.push_back(std::move(entry));
}

void FloatingText::Update() {
  const float now = Now();
  const float end = std::max({offsetEnd, alphaEnd, scalesEnd});
  for (size_t i = mList.size(); i-- > 0;) {
    Entry& entry = *mList[i];
    WidgetLabel* label = entry.label.Get();
    if (!label) {
      // Its label was destroyed under it: the entry goes for good.
      mList.erase(mList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Negative while the label stays. An entry added at 10 with a stay of 2 starts moving at 12
    // and, with the default curves, is retired once the clock passes 15.
    const float t = now - entry.movementStart();
    entry.offset = offsetCurve.Evaluate(t);
    entry.offsetX = offsetXCurve.Evaluate(t);
    label->SetAlpha(alphaCurve.Evaluate(t));
    // Measured from creation, not from the movement start, so the pop-in plays during the stay.
    // The floor keeps the scale from reaching zero.
    const float s = std::max(kLabelScale * scaleCurve.Evaluate(now - entry.time), 0.001f);
    label->transform()->SetLocalScale(Vector3(s, s, s));
    // Enabling here also brings back labels that OnDisable switched off.
    if (t <= end)
      label->SetEnabled(true);
    else
      Delete(i);
  }
  // Carried through the whole pass and never lowered, so an entry that began moving earlier is
  // placed no lower in the stack than the ones visited before it.
  float stacked = 0.0f;
  for (size_t i = mList.size(); i-- > 0;) Place(*mList[i], stacked, now);
}

void FloatingText::Place(Entry& entry, float& o, float now) {
  WidgetLabel* label = entry.label.Get();
  if (!label) return;
  engine::Transform* t = label->transform();
  o = std::max(o, entry.offset);
  const float xr = entry.offsetXRandom;
  const float yr = entry.offsetYRandom;
  const float dx = entry.offsetX;
  switch (entry.showType) {
    case ShowHUDType::CENTER:
    case ShowHUDType::TALK:
      t->SetLocalPosition(Vector3(0.0f, o - 50.0f, 0.0f));
      // Reserves height for the next entry: a scale of 20 gives 17.5, rounded to 18. Two entries
      // with offset 0 thus sit at y -50 and -32. The other positions reserve nothing, though their
      // own offset can still raise `o`.
      o += std::nearbyint(t->localScale().y * 0.875f);
      break;
    case ShowHUDType::TOPLEFT: t->SetLocalPosition(Vector3(xr - dx, o + yr, 0.0f)); break;
    case ShowHUDType::TOPRIGHT: t->SetLocalPosition(Vector3(xr + dx, o + yr, 0.0f)); break;
    case ShowHUDType::BOTTOMLEFT: t->SetLocalPosition(Vector3(xr - dx, yr - o, 0.0f)); break;
    case ShowHUDType::BOTTOMRIGHT: t->SetLocalPosition(Vector3(xr + dx, yr - o, 0.0f)); break;
    case ShowHUDType::TOP: t->SetLocalPosition(Vector3(0.0f, o + yr, 0.0f)); break;
    case ShowHUDType::BOTTOM: t->SetLocalPosition(Vector3(0.0f, yr - o, 0.0f)); break;
    case ShowHUDType::RIGHT: t->SetLocalPosition(Vector3(xr + dx, 0.0f, 0.0f)); break;
    case ShowHUDType::LEFT: t->SetLocalPosition(Vector3(xr - dx, 0.0f, 0.0f)); break;
    case ShowHUDType::ScreenCenter: {
      // Replaces the scale Update has just set, so these labels grow to 30 instead of 20.
      const float s = kScreenCenterScale * scaleCurve.Evaluate(now - entry.time);
      t->SetLocalScale(Vector3(s, s, s));
      // Sets a world position, unlike the other cases, hence the small divisor. At an offset of 40
      // a number rises to y 0.004, while a text moves to (-0.008, 0.008).
      t->SetPosition(IsNumber ? Vector3(0.0f, o / 10000.0f, 0.0f)
                              : Vector3(-2.0f * o / 10000.0f, 2.0f * o / 10000.0f, 0.0f));
      break;
    }
  }
}

// Entries keep their times, and real time runs on while disabled, so those that expire meanwhile
// are recycled by the first Update afterwards.
void FloatingText::OnDisable() {
  for (size_t i = mList.size(); i-- > 0;) {
    WidgetLabel* label = mList[i]->label.Get();
    if (!label)
      mList.erase(mList.begin() + static_cast<std::ptrdiff_t>(i));
    else
      label->SetEnabled(false);
  }
}

// Entries whose label was destroyed are dropped instead of pooled, as there is nothing left to
// reuse.
void FloatingText::ClearAll() {
  for (size_t i = mList.size(); i-- > 0;) {
    if (mList[i]->label)
      Delete(i);
    else
      mList.erase(mList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
