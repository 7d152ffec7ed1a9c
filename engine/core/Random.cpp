#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

namespace engine {
namespace {

// The standard fixes mt19937's raw output but not its distributions, so the mapping to values below is
// our own: a seed then replays identically with every compiler and library.
std::mt19937& Generator() {
  static std::mt19937 generator(5489u);
  return generator;
}

// Uniform in [0, bound) without the bias a plain modulo would give; any int range spans below 2^32.
std::uint32_t Below(std::uint32_t bound) {
  auto& generator = Generator();
  std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % bound + 1) % bound;
  std::uint32_t draw;
  do draw = generator();
  while (draw > limit);
  return draw % bound;
}

// A point in the cube [-1, 1]^3 kept only when it lies in the ball; about half of all draws survive.
Vector3 PointInBall(float minSqrLength) {
  while (true) {
    float x = Random::Range(-1.0f, 1.0f);
    float y = Random::Range(-1.0f, 1.0f);
    float z = Random::Range(-1.0f, 1.0f);
    float sqr = x * x + y * y + z * z;
    if (sqr <= 1.0f && sqr >= minSqrLength) return Vector3(x, y, z);
  }
}

}  // namespace

void Random::Configure(const Settings& settings) {
  auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  auto clockSeed = static_cast<int>(static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(ticks) >> 32));
  // A wrong-typed seed is warned about by the getter and falls back to the clock.
  InitState(settings.Has("randomSeed") ? settings.GetInt("randomSeed", clockSeed) : clockSeed);
}

void Random::InitState(int seed) { Generator().seed(static_cast<std::uint32_t>(seed)); }

float Random::value() {
  // 24 bits fill a float's mantissa exactly, so every step is representable and 1 can come out.
  return static_cast<float>(Generator()() >> 8) / static_cast<float>(0xFFFFFF);
}

int Random::Range(int min, int max) {
  if (min == max) return min;
  auto span = static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(max) - min));
  auto offset = static_cast<std::int64_t>(Below(span));
  return static_cast<int>(min < max ? min + offset : min - offset);
}

float Random::Range(float min, float max) {
  // Worked in double so that ends as far apart as the whole float range do not overflow.
  double result = min + (static_cast<double>(max) - min) * value();
  return static_cast<float>(
      std::clamp(result, static_cast<double>(std::min(min, max)), static_cast<double>(std::max(min, max))));
}

Vector2 Random::insideUnitCircle() {
  while (true) {
    float x = Range(-1.0f, 1.0f);
    float y = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return Vector2(x, y);
  }
}

Vector3 Random::insideUnitSphere() { return PointInBall(0.0f); }

Vector3 Random::onUnitSphere() {
  // Points too near the centre are dropped: their direction would be mostly rounding.
  Vector3 p = PointInBall(1e-6f);
  float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  return Vector3(p.x / length, p.y / length, p.z / length);
}

}  // namespace engine
