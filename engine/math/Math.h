// The engine's math types, and the conventions every one of them follows.
//
// World space is left-handed: x is right, y is up, z is forward. The cross product keeps its
// ordinary formula, which in this frame gives Cross(right, up) == forward.
//
// Rotations use the ordinary quaternion formula, so a positive angle is a left-handed turn: seen
// from the tip of the axis it goes clockwise. AngleAxis(90, up) turns forward onto right,
// AngleAxis(90, right) turns forward onto down, AngleAxis(90, forward) turns right onto up.
// Quaternion products compose right to left: (a * b) * v == a * (b * v).
//
// Euler angles are degrees and apply z first, then x, then y:
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward). Reading them
// back gives each angle in [0, 360).
//
// Matrices are column-major like glm and multiply column vectors: (a * b) applies b first, m(row, col)
// reads an element. Camera space looks down -z (a view matrix flips z relative to the world) and
// projections map it to OpenGL clip space with z in -1..1 from the near to the far plane.
//
// Vector, quaternion and colour equality is approximate (see Vector.h); matrices and rectangles
// compare exactly.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
