/*
 * Gives the tween option enums their text names and turns an animation curve into an ease
 * function. Constant tables, private to this unit, pair the enumerators with their spellings, and
 * one accessor per enum hands its table out as an EnumNameTable. The tables are fixed at compile
 * time, so the accessors need no set-up. FromCurve stands apart: it packs a curve into a closure
 * that calls EvaluateEase on each call.
 */
#include "engine/tween/TweenTypes.h"

#include <string_view>
#include <utility>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// The array length follows from the initializer, so a newly added enumerator without a row here
// still compiles and simply has no name.
constexpr std::pair<std::string_view, AutoPlay> kAutoPlay[] = {{"None", AutoPlay::None},
                                                               {"AutoPlaySequences", AutoPlay::AutoPlaySequences},
                                                               {"AutoPlayTweeners", AutoPlay::AutoPlayTweeners},
                                                               {"All", AutoPlay::All}};
// Rows carry the enumerator itself, so position does not matter; here it would mislead, since Z
// sits at index 3 but has the value 8.
constexpr std::pair<std::string_view, AxisConstraint> kAxisConstraint[] = {{"None", AxisConstraint::None},
                                                                           {"X", AxisConstraint::X},
                                                                           {"Y", AxisConstraint::Y},
                                                                           {"Z", AxisConstraint::Z},
                                                                           {"W", AxisConstraint::W}};
constexpr std::pair<std::string_view, LogBehaviour> kLogBehaviour[] = {
    {"Default", LogBehaviour::Default}, {"Verbose", LogBehaviour::Verbose}, {"ErrorsOnly", LogBehaviour::ErrorsOnly}};
constexpr std::pair<std::string_view, LoopType> kLoopType[] = {
    {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}};
constexpr std::pair<std::string_view, PathMode> kPathMode[] = {{"Ignore", PathMode::Ignore},
                                                               {"Full3D", PathMode::Full3D},
                                                               {"TopDown2D", PathMode::TopDown2D},
                                                               {"Sidescroller2D", PathMode::Sidescroller2D}};
constexpr std::pair<std::string_view, PathType> kPathType[] = {{"Linear", PathType::Linear},
                                                               {"CatmullRom", PathType::CatmullRom}};
constexpr std::pair<std::string_view, RotateMode> kRotateMode[] = {{"Fast", RotateMode::Fast},
                                                                   {"FastBeyond360", RotateMode::FastBeyond360},
                                                                   {"WorldAxisAdd", RotateMode::WorldAxisAdd},
                                                                   {"LocalAxisAdd", RotateMode::LocalAxisAdd}};
// None and All also appear in kAutoPlay, so a name identifies a value only together with its
// enum's table.
constexpr std::pair<std::string_view, ScrambleMode> kScrambleMode[] = {
    {"None", ScrambleMode::None},           {"All", ScrambleMode::All},
    {"Uppercase", ScrambleMode::Uppercase}, {"Lowercase", ScrambleMode::Lowercase},
    {"Numerals", ScrambleMode::Numerals},   {"Custom", ScrambleMode::Custom}};
constexpr std::pair<std::string_view, TweenType> kTweenType[] = {
    {"Tweener", TweenType::Tweener}, {"Sequence", TweenType::Sequence}, {"Callback", TweenType::Callback}};
constexpr std::pair<std::string_view, UpdateType> kUpdateType[] = {{"Normal", UpdateType::Normal},
                                                                   {"Late", UpdateType::Late},
                                                                   {"Fixed", UpdateType::Fixed},
                                                                   {"Manual", UpdateType::Manual}};

}  // namespace

// The tables have static storage, so their rows stay valid after an accessor returns.
EnumNameTable<AutoPlay> AutoPlayNames() { return kAutoPlay; }
EnumNameTable<AxisConstraint> AxisConstraintNames() { return kAxisConstraint; }
EnumNameTable<LogBehaviour> LogBehaviourNames() { return kLogBehaviour; }
EnumNameTable<LoopType> LoopTypeNames() { return kLoopType; }
EnumNameTable<PathMode> PathModeNames() { return kPathMode; }
EnumNameTable<PathType> PathTypeNames() { return kPathType; }
EnumNameTable<RotateMode> RotateModeNames() { return kRotateMode; }
EnumNameTable<ScrambleMode> ScrambleModeNames() { return kScrambleMode; }
EnumNameTable<TweenType> TweenTypeNames() { return kTweenType; }
EnumNameTable<UpdateType> UpdateTypeNames() { return kUpdateType; }

// The closure owns the curve, moved in from the by-value parameter, so the caller's own curve may
// change or go away afterwards.
EaseFunction EaseFactory::FromCurve(AnimationCurve curve) {
  return [curve = std::move(curve)](float elapsed, float duration) {
    // The address is taken at call time, so it points at the curve inside the closure being
    // called, even after the function was copied.
    return EvaluateEase(Ease::INTERNAL_Custom, elapsed, duration, kDefaultOvershoot, kDefaultPeriod, &curve);
  };
}

}  // namespace engine
