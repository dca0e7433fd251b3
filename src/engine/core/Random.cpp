#include "engine/core/Random.h"

#include <cmath>
#include <initializer_list>

namespace fl {
namespace {

constexpr std::uint32_t WEYL_STEP = 0x9E3779B9u;

std::uint32_t MixWord(std::uint32_t v) {
  v = (v ^ (v >> 16)) * 0x85EBCA6Bu;
  v = (v ^ (v >> 13)) * 0xC2B2AE35u;
  return v ^ (v >> 16);
}

Random::State Expand(int seed) {
  std::uint32_t s = static_cast<std::uint32_t>(seed);
  Random::State state;
  for (std::uint32_t* word : {&state.x, &state.y, &state.z, &state.w}) {
    s += WEYL_STEP;
    *word = MixWord(s);
  }
  if (state == Random::State{}) state.w = 1u;
  return state;
}

Random::State state = Expand(0);

// A word's top 24 bits: exactly representable in a float and in a double.
std::uint32_t Top24(std::uint32_t word) {
  return word >> 8;
}

float UnitFromWord(std::uint32_t word) {
  return static_cast<float>(Top24(word)) / 16777215.0f;
}

// sin and cos of x in [0, pi/4] by their Taylor series, which there are accurate to about 1e-14 -
// far below a float's step. Written out so every platform computes the very same bits.
double SinPoly(double x) {
  const double x2 = x * x;
  double p = 1.0 / 6227020800.0;  // 1/13!
  p = p * x2 - 1.0 / 39916800.0;
  p = p * x2 + 1.0 / 362880.0;
  p = p * x2 - 1.0 / 5040.0;
  p = p * x2 + 1.0 / 120.0;
  p = p * x2 - 1.0 / 6.0;
  p = p * x2 + 1.0;
  return p * x;
}

double CosPoly(double x) {
  const double x2 = x * x;
  double p = 1.0 / 87178291200.0;  // 1/14!
  p = p * x2 - 1.0 / 479001600.0;
  p = p * x2 + 1.0 / 3628800.0;
  p = p * x2 - 1.0 / 40320.0;
  p = p * x2 + 1.0 / 720.0;
  p = p * x2 - 1.0 / 24.0;
  p = p * x2 + 1.0 / 2.0;
  return 1.0 - p * x2;
}

// cos and sin of the angle turn / 2^24 of a full turn, for a 24-bit turn.
void CosSinOfTurn(std::uint32_t turn, double& c, double& s) {
  constexpr std::uint32_t QUARTER = 1u << 22;  // a quarter turn in 24-bit turn units
  constexpr double HALF_PI = 1.57079632679489661923;
  const std::uint32_t quadrant = turn >> 22;
  const std::uint32_t within = turn & (QUARTER - 1u);
  // Keep the polynomial argument within [0, pi/4] by mirroring about the eighth turn.
  double ca, sa;
  if (within <= QUARTER / 2) {
    const double x = static_cast<double>(within) * (HALF_PI / QUARTER);
    ca = CosPoly(x);
    sa = SinPoly(x);
  } else {
    const double x = static_cast<double>(QUARTER - within) * (HALF_PI / QUARTER);
    ca = SinPoly(x);
    sa = CosPoly(x);
  }
  switch (quadrant) {
    case 0:
      c = ca, s = sa;
      break;
    case 1:
      c = -sa, s = ca;
      break;
    case 2:
      c = -ca, s = -sa;
      break;
    default:
      c = sa, s = -ca;
      break;
  }
}

double LengthSquared(float x, float y) {
  // Products of two floats are exact in double.
  return static_cast<double>(x) * x + static_cast<double>(y) * y;
}

}  // namespace

void Random::InitState(int seed) {
  state = Expand(seed);
}

namespace {

std::uint32_t NextWordOf(Random::State& s) {
  const std::uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

int RangeOfWord(std::uint32_t word, int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  const auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(word) * span) >> 32);
  return static_cast<int>(a + offset);
}

}  // namespace

std::uint32_t Random::NextWord() {
  return NextWordOf(state);
}

int Random::Range(int a, int b) {
  return RangeOfWord(NextWord(), a, b);
}

int Random::FirstRange(int seed, int a, int b) {
  State fresh = Expand(seed);
  return RangeOfWord(NextWordOf(fresh), a, b);
}

float Random::Value() {
  return UnitFromWord(NextWord());
}

float Random::Range(float a, float b) {
  const double v = Value();
  const double da = a;
  auto r = static_cast<float>(da + (static_cast<double>(b) - da) * v);
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return r;
}

glm::vec2 Random::InsideUnitCircle() {
  const std::uint32_t turn = Top24(NextWord());
  const double radius = std::sqrt(static_cast<double>(Value()));
  double c, s;
  CosSinOfTurn(turn, c, s);
  auto x = static_cast<float>(radius * c);
  auto y = static_cast<float>(radius * s);
  // Rounding to float can put a point of the rim a hair outside; step it back in.
  while (LengthSquared(x, y) > 1.0) {
    if (std::fabs(x) >= std::fabs(y)) {
      x = std::nextafter(x, 0.0f);
    } else {
      y = std::nextafter(y, 0.0f);
    }
  }
  return {x, y};
}

Random::State Random::GetState() {
  return state;
}

void Random::SetState(const State& s) {
  state = (s == State{}) ? Expand(0) : s;
}

}  // namespace fl
