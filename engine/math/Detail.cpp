/*
 * Builds the printable text and the out-of-range exception that the math types share, joining
 * tuples one formatted float at a time.
 */
#include "engine/math/Detail.h"

#include <cstdio>
#include <stdexcept>

namespace engine::math_detail {

std::string FormatFloat(float value) {
  double shown = value;
  if (shown > -0.05 && shown < 0.05) shown = 0.0;
  // The largest float prints 39 digits before the point, so 64 bytes suffice.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", shown);
  return buffer;
}

std::string FormatTuple(std::initializer_list<float> values) {
  std::string text = "(";
  for (float value : values) {
    if (text.size() > 1) text += ", ";
    text += FormatFloat(value);
  }
  return text + ")";
}

void ThrowIndexOutOfRange(const char* type, int index) {
  throw std::out_of_range(std::string(type) + " index " + std::to_string(index) + " is out of range");
}

}  // namespace engine::math_detail
