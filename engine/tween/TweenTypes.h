// The tweening library's option enumerations besides Ease (Ease.h), and the ease factory. Of the
// options, the tweens act on LoopType and RotateMode; the others are names the scripts pass around.
#pragma once

#include <functional>

#include "engine/core/EnumNames.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

enum class AutoPlay { None, AutoPlaySequences, AutoPlayTweeners, All };
enum class AxisConstraint { None = 0, X = 2, Y = 4, Z = 8, W = 16 };
enum class LogBehaviour { Default, Verbose, ErrorsOnly };
// Restart: every cycle from the start; Yoyo: every other cycle backwards; Incremental: every cycle
// goes on from where the last ended, by the same change.
enum class LoopType { Restart, Yoyo, Incremental };
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };
enum class PathType { Linear, CatmullRom };
// Fast: the shortest turn to the end rotation (what the rotate shortcut does).
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };
enum class ScrambleMode { None, All, Uppercase, Lowercase, Numerals, Custom };
enum class TweenType { Tweener, Sequence, Callback };
enum class UpdateType { Normal, Late, Fixed, Manual };

EnumNameTable<AutoPlay> AutoPlayNames();
EnumNameTable<AxisConstraint> AxisConstraintNames();
EnumNameTable<LogBehaviour> LogBehaviourNames();
EnumNameTable<LoopType> LoopTypeNames();
EnumNameTable<PathMode> PathModeNames();
EnumNameTable<PathType> PathTypeNames();
EnumNameTable<RotateMode> RotateModeNames();
EnumNameTable<ScrambleMode> ScrambleModeNames();
EnumNameTable<TweenType> TweenTypeNames();
EnumNameTable<UpdateType> UpdateTypeNames();

// An ease of one's own: the eased fraction `elapsed` seconds into `duration`.
using EaseFunction = std::function<float(float elapsed, float duration)>;

class EaseFactory {
 public:
  // The curve over its own time range, as the custom ease reads one.
  static EaseFunction FromCurve(AnimationCurve curve);
};

}  // namespace engine
