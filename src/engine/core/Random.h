#pragma once
// The one seedable random generator of the game. Every draw in the game comes from here, so that a
// course laid from a level table's seed is the same course on every machine and in every build.
//
// THE ALGORITHM BELOW IS FROZEN. The level tables' seeds were tuned against the exact sequence it
// produces; changing any step (the seed expansion, the shifts, how a word becomes an int or a float,
// the number of words a call consumes) silently changes every course. RandomTest pins the outputs.
//
// Generator: Marsaglia's xorshift128 over four 32-bit words x, y, z, w (all arithmetic is unsigned
// 32-bit, wrapping). One step:
//     t = x ^ (x << 11);  x = y;  y = z;  z = w;  w = w ^ (w >> 19) ^ t ^ (t >> 8);
// and the step's output word is the new w.
//
// Seed expansion of InitState(seed): each word is the murmur3 finaliser of the next step of a Weyl
// sequence started at the seed, so neighbouring seeds (run numbers, day numbers) give unrelated
// first draws:
//     s = (uint32)seed;  for each of x, y, z, w in turn:
//         s = s + 0x9E3779B9;  v = s;
//         v = (v ^ (v >> 16)) * 0x85EBCA6B;  v = (v ^ (v >> 13)) * 0xC2B2AE35;  v = v ^ (v >> 16);
//         the word = v.
// Should all four words come out zero (no 32-bit seed does this, but the rule is part of the
// algorithm), w = 1.
//
// What each call makes of the words (each call consumes a fixed number of words, whatever its
// arguments, so one degenerate range never shifts the draws after it):
//   Range(int a, int b)    one word u.  For b > a: a + floor(u * (b - a) / 2^32), computed exactly in
//                          64-bit, so the result lies in [a, b). For b <= a (an empty or reversed
//                          range) the result is a; the word is still consumed.
//   Value()                one word u.  (u >> 8) / 16777215.0f: a float on a grid of 2^24 steps from
//                          0 to 1, both ends reachable (the division is exact IEEE rounding).
//   Range(float a, float b) one word, v = Value() as above; the result is a + (b - a) * v computed in
//                          double and rounded once to float, then clamped to the range, so it lies in
//                          [a, b] with both ends reachable. A reversed range (b < a) gives [b, a].
//   InsideUnitCircle()     two words: the first is a turn fraction f = (u >> 8) / 2^24 in [0, 1), the
//                          second a radius r = sqrt(Value()). The point is (r cos 2πf, r sin 2πf),
//                          with cos and sin evaluated by our own fixed polynomials in double (not the C
//                          library's, which differ between platforms), rounded to float and then
//                          pulled in by whole float steps until its length is at most 1. The points
//                          are uniform over the disc.
//
// Before any InitState the state is that of InitState(0). All of this runs on the main thread only.

#include <cstdint>

#include <glm/vec2.hpp>

namespace fl {

class Random {
 public:
  // The four words of the generator, so a caller can save a sequence and resume it later.
  struct State {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::uint32_t w = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  static void InitState(int seed);

  // A whole number in [a, b); a when b <= a.
  static int Range(int a, int b);
  // What Range(a, b) gives first after InitState(seed), worked out without touching the generator: for
  // code off the main thread (the race board's threads name a day's run) and for a look ahead that must
  // leave the game's draws alone.
  static int FirstRange(int seed, int a, int b);
  // A real number in [a, b], both ends included (in [b, a] when b < a).
  static float Range(float a, float b);
  // A real number in [0, 1], both ends included.
  static float Value();
  // A point drawn uniformly from the disc of radius 1 (length <= 1).
  static glm::vec2 InsideUnitCircle();

  static State GetState();
  // An all-zero state would make xorshift return zero forever; it is taken as InitState(0) instead.
  static void SetState(const State& state);

  // One raw xorshift128 step (the next output word). Exposed so tests can check the core sequence.
  static std::uint32_t NextWord();
};

}  // namespace fl
