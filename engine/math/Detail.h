// Helpers shared by the math types' definitions; internal to engine/math.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

namespace engine::math_detail {

// One decimal, enough to read a log line without drowning it in digits; values that round to zero
// print as 0.0, never -0.0.
std::string FormatFloat(float value);
// "(1.0, 2.0, 3.0)"
std::string FormatTuple(std::initializer_list<float> values);

[[noreturn]] void ThrowIndexOutOfRange(const char* type, int index);

// Indexed access to the named float fields of a type; an index outside the list throws
// std::out_of_range naming the type.
template <typename T, std::size_t N>
float& Element(T& value, int index, float T::*const (&fields)[N], const char* type) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) ThrowIndexOutOfRange(type, index);
  return value.*fields[index];
}

template <typename T, std::size_t N>
float Element(const T& value, int index, float T::*const (&fields)[N], const char* type) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) ThrowIndexOutOfRange(type, index);
  return value.*fields[index];
}

}  // namespace engine::math_detail
