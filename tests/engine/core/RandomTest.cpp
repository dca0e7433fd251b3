#include "engine/core/Random.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace fl {
namespace {

// The generator written out again from its description, kept apart from Random.cpp on purpose: if
// either drifts from the frozen algorithm, the two disagree.
struct ReferenceXorshift {
  std::uint32_t x, y, z, w;

  explicit ReferenceXorshift(int seed) {
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    std::uint32_t words[4];
    for (std::uint32_t& v : words) {
      s += 0x9E3779B9u;
      v = s;
      v ^= v >> 16;
      v *= 0x85EBCA6Bu;
      v ^= v >> 13;
      v *= 0xC2B2AE35u;
      v ^= v >> 16;
    }
    x = words[0];
    y = words[1];
    z = words[2];
    w = words[3];
  }
  std::uint32_t Next() {
    std::uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
  }
  Random::State state() const { return {x, y, z, w}; }
};

// A state whose next two output words are the given ones: x = 0 makes the first step's t vanish,
// and y is solved for so the second step's t supplies what the second word needs.
Random::State StateGivingWords(std::uint32_t first, std::uint32_t second) {
  Random::State s;
  s.x = 0;
  s.w = first ^ (first >> 19);  // inverts w ^ (w >> 19), as 2 * 19 >= 32
  s.z = 12345;                  // anything; keeps the state from being all zero
  const std::uint32_t v = second ^ first ^ (first >> 19);
  const std::uint32_t t = v ^ (v >> 8) ^ (v >> 16) ^ (v >> 24);  // inverts t ^ (t >> 8)
  s.y = t ^ (t << 11) ^ (t << 22);                               // inverts y ^ (y << 11)
  return s;
}

struct PinnedSeed {
  int seed;
  std::uint32_t words[3];
  int percent[3];         // Range(0, 100)
  int wide[2];            // Range(-1000000, 1000000)
  float between[3];       // Range(-3f, 5f)
  float values[3];        // Value()
  glm::vec2 inCircle[2];  // InsideUnitCircle()
};

// Produced once by an independent computation (a short script written from the description in
// Random.h, with Python's integers and doubles) and pasted here.
const PinnedSeed PINNED[] = {
    {0,
     {0x8f79f96fu, 0x043b5a08u, 0xbc79bd5eu},
     {56, 1, 73},
     {379414, 878007},
     {1.4836397171020508f, -2.8677549362182617f, 2.8898611068725586f},
     {0.5604549646377563f, 0.016530634835362434f, 0.7362326383590698f},
     {{-0.11940700560808182f, -0.04767182096838951f}, {-0.071750208735466f, -0.8273810148239136f}}},
    {1,
     {0xe8570218u, 0x1e01bc81u, 0x7db7d39cu},
     {90, 11, 49},
     {-170328, -545739},
     {4.260621547698975f, -2.062288284301758f, 0.92868971824646f},
     {0.9075776934623718f, 0.11721397191286087f, 0.4910862147808075f},
     {{0.2862430512905121f, -0.1878267377614975f}, {-0.6430677175521851f, 0.0360540971159935f}}},
    {42,
     {0xd2f9822cu, 0xdf64f10eu, 0xf13b69dbu},
     {82, 87, 94},
     {802467, 939493},
     {3.5929579734802246f, 3.981072425842285f, 4.5385026931762695f},
     {0.8241197466850281f, 0.8726340532302856f, 0.9423128366470337f},
     {{0.4194844663143158f, -0.8346657156944275f}, {0.8876528143882751f, -0.3366098701953888f}}},
    {-7,
     {0x404a5d56u, 0xe8a6bf4cu, 0x1eee55aeu},
     {25, 90, 12},
     {-741539, -596466},
     {-0.990922212600708f, 4.270355224609375f, -2.0334067344665527f},
     {0.2511347234249115f, 0.9087944030761719f, 0.1208241656422615f},
     {{-0.006796536035835743f, 0.9532828330993652f}, {0.26077699661254883f, 0.24743957817554474f}}},
    {INT_MAX,
     {0x6ff794ceu, 0x811cb732u, 0xf25c722fu},
     {43, 50, 94},
     {-736186, 892764},
     {0.49897217750549316f, 1.0347557067871094f, 4.573785305023193f},
     {0.43737152218818665f, 0.5043444633483887f, 0.9467231631278992f},
     {{-0.655893862247467f, 0.2723007798194885f}, {0.343030720949173f, -0.11931956559419632f}}},
};

TEST(RandomTest, FirstOutputsOfEachSeedArePinned) {
  for (const PinnedSeed& p : PINNED) {
    SCOPED_TRACE(testing::Message() << "seed " << p.seed);
    Random::InitState(p.seed);
    for (std::uint32_t w : p.words) EXPECT_EQ(Random::NextWord(), w);
    Random::InitState(p.seed);
    for (int v : p.percent) EXPECT_EQ(Random::Range(0, 100), v);
    for (int v : p.wide) EXPECT_EQ(Random::Range(-1000000, 1000000), v);
    Random::InitState(p.seed);
    for (float v : p.between) EXPECT_EQ(Random::Range(-3.0f, 5.0f), v);
    Random::InitState(p.seed);
    for (float v : p.values) EXPECT_EQ(Random::Value(), v);
    Random::InitState(p.seed);
    for (glm::vec2 v : p.inCircle) {
      const glm::vec2 got = Random::InsideUnitCircle();
      EXPECT_EQ(got.x, v.x);
      EXPECT_EQ(got.y, v.y);
    }
  }
}

TEST(RandomTest, SeedExpansionAndWordSequenceMatchTheReference) {
  for (int seed : {0, 1, 42, -7, INT_MAX, INT_MIN, 20240229}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ReferenceXorshift ref(seed);
    Random::InitState(seed);
    EXPECT_EQ(Random::GetState(), ref.state());
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(Random::NextWord(), ref.Next()) << "word " << i;
  }
}

// Every call takes a fixed number of words whatever its arguments, so one degenerate range never
// shifts the draws that follow it.
TEST(RandomTest, EachCallConsumesAFixedNumberOfWords) {
  struct Case {
    const char* name;
    void (*call)();
    int words;
  };
  const Case cases[] = {
      {"Range(0, 10)", [] { Random::Range(0, 10); }, 1},
      {"Range(5, 5)", [] { Random::Range(5, 5); }, 1},
      {"Range(9, 2)", [] { Random::Range(9, 2); }, 1},
      {"Range(INT_MIN, INT_MAX)", [] { Random::Range(INT_MIN, INT_MAX); }, 1},
      {"Range(0f, 1f)", [] { Random::Range(0.0f, 1.0f); }, 1},
      {"Range(2f, 2f)", [] { Random::Range(2.0f, 2.0f); }, 1},
      {"Range(4f, -4f)", [] { Random::Range(4.0f, -4.0f); }, 1},
      {"Value()", [] { Random::Value(); }, 1},
      {"InsideUnitCircle()", [] { Random::InsideUnitCircle(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceXorshift ref(77);
    Random::InitState(77);
    c.call();
    for (int i = 0; i < c.words; ++i) ref.Next();
    EXPECT_EQ(Random::GetState(), ref.state());
  }
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndGivesAForEmptyRanges) {
  Random::InitState(3);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 3000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++seen[static_cast<std::size_t>(v)];
  }
  for (int n : seen) EXPECT_GT(n, 800);

  // The largest possible word lands on b - 1, never on b, even for the widest range.
  const struct {
    int a, b, expected;
  } top[] = {{0, 3, 2}, {-10, 10, 9}, {INT_MIN, INT_MAX, INT_MAX - 1}, {7, 8, 7}};
  for (const auto& c : top) {
    Random::SetState(StateGivingWords(0xffffffffu, 0));
    EXPECT_EQ(Random::Range(c.a, c.b), c.expected) << c.a << ".." << c.b;
  }
  for (const auto& c : top) {
    Random::SetState(StateGivingWords(0u, 1));
    EXPECT_EQ(Random::Range(c.a, c.b), c.a) << c.a << ".." << c.b;
  }

  for (auto [a, b] : {std::pair{5, 5}, std::pair{9, 2}, std::pair{INT_MAX, INT_MIN}}) {
    Random::SetState(StateGivingWords(0xffffffffu, 0));
    EXPECT_EQ(Random::Range(a, b), a);
  }
}

TEST(RandomTest, RealRangesReachBothEnds) {
  const struct {
    float a, b, atZero, atOne;
  } cases[] = {
      {-3.0f, 5.0f, -3.0f, 5.0f},     {0.1f, 0.3f, 0.1f, 0.3f},
      {5.0f, -3.0f, 5.0f, -3.0f},  // reversed: still within [-3, 5]
      {-1e30f, 1e30f, -1e30f, 1e30f}, {2.5f, 2.5f, 2.5f, 2.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    Random::SetState(StateGivingWords(0x000000ffu, 0));  // top 24 bits all clear
    EXPECT_EQ(Random::Range(c.a, c.b), c.atZero);
    Random::SetState(StateGivingWords(0xffffff00u, 0));  // top 24 bits all set
    EXPECT_EQ(Random::Range(c.a, c.b), c.atOne);
  }
  Random::SetState(StateGivingWords(0x000000ffu, 0xffffff00u));
  EXPECT_EQ(Random::Value(), 0.0f);
  EXPECT_EQ(Random::Value(), 1.0f);

  Random::InitState(11);
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Range(-0.5f, 0.25f);
    ASSERT_GE(v, -0.5f);
    ASSERT_LE(v, 0.25f);
  }
}

TEST(RandomTest, InsideUnitCircleStaysInTheDiscEvenOnTheRim) {
  // The first word turns (from +x toward +y), the second sets the radius; all ones is radius 1.
  const std::uint32_t RIM = 0xffffffffu;
  Random::SetState(StateGivingWords(0, RIM));
  EXPECT_EQ(Random::InsideUnitCircle(), glm::vec2(1.0f, 0.0f));
  Random::SetState(StateGivingWords(1u << 30, RIM));  // a quarter turn
  glm::vec2 up = Random::InsideUnitCircle();
  EXPECT_NEAR(up.x, 0.0f, 1e-7f);
  EXPECT_EQ(up.y, 1.0f);
  Random::SetState(StateGivingWords(1u << 31, RIM));  // half a turn
  glm::vec2 left = Random::InsideUnitCircle();
  EXPECT_EQ(left.x, -1.0f);
  EXPECT_NEAR(left.y, 0.0f, 1e-7f);

  // Rounding to float puts some rim points a hair outside; they must be pulled back in.
  for (std::uint32_t turn = 0; turn < (1u << 24); turn += 997) {
    Random::SetState(StateGivingWords(turn << 8, RIM));
    const glm::vec2 p = Random::InsideUnitCircle();
    const double lengthSquared = static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y;
    ASSERT_LE(lengthSquared, 1.0) << "turn " << turn;
    ASSERT_GT(lengthSquared, 1.0 - 1e-6) << "turn " << turn;
  }

  // Uniform over the disc: a quarter of the points within radius 1/2, a quarter per quadrant.
  Random::InitState(5);
  int inner = 0, quadrant[4] = {0, 0, 0, 0};
  const int n = 40000;
  for (int i = 0; i < n; ++i) {
    const glm::vec2 p = Random::InsideUnitCircle();
    ASSERT_LE(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y, 1.0);
    if (p.x * p.x + p.y * p.y < 0.25f) ++inner;
    ++quadrant[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
  }
  EXPECT_NEAR(inner, n / 4, n / 50);
  for (int q : quadrant) EXPECT_NEAR(q, n / 4, n / 50);
}

TEST(RandomTest, SavedStateResumesTheSequenceAndAllZeroMeansSeedZero) {
  Random::InitState(1234);
  for (int i = 0; i < 17; ++i) Random::NextWord();
  const Random::State saved = Random::GetState();
  std::vector<std::uint32_t> after;
  for (int i = 0; i < 50; ++i) after.push_back(Random::NextWord());
  Random::InitState(99);
  Random::SetState(saved);
  EXPECT_EQ(Random::GetState(), saved);
  for (std::uint32_t w : after) ASSERT_EQ(Random::NextWord(), w);

  Random::SetState(Random::State{});
  EXPECT_EQ(Random::GetState(), ReferenceXorshift(0).state());
  EXPECT_EQ(Random::NextWord(), PINNED[0].words[0]);
  EXPECT_NE(Random::NextWord(), 0u);
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// Runs and days are seeded with consecutive numbers, and a course's first draws decide its shape:
// neighbouring seeds must not give neighbouring (or periodic) first draws.
TEST(RandomTest, NeighbouringSeedsGiveUnrelatedFirstDraws) {
  constexpr int N = 2000;
  std::vector<double> first(N);
  for (int i = 0; i < N; ++i) {
    Random::InitState(20000 + i);
    first[static_cast<size_t>(i)] = Random::Value();
  }
  double mean = 0.0;
  for (double v : first) mean += v;
  mean /= N;
  double var = 0.0;
  for (double v : first) var += (v - mean) * (v - mean);
  EXPECT_NEAR(mean, 0.5, 0.03);
  for (int period = 1; period <= 16; ++period) {
    double c = 0.0;
    for (int i = 0; i + period < N; ++i)
      c += (first[static_cast<size_t>(i)] - mean) * (first[static_cast<size_t>(i + period)] - mean);
    EXPECT_LT(std::fabs(c / var), 0.1) << "period " << period;
  }
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// The first draw after a seed, worked out aside, is the draw the generator makes - and the generator's
// own sequence is left where it was (the race board's threads name a day's run while the game plays).
TEST(RandomTest, TheFirstDrawOfASeedIsWorkedOutWithoutTouchingTheGenerator) {
  for (int seed : {0, 1, -1, 20812, 2147483647, -2147483647 - 1}) {
    Random::InitState(seed);
    const int drawn = Random::Range(1, 841);
    Random::InitState(12345);
    const Random::State before = Random::GetState();
    EXPECT_EQ(Random::FirstRange(seed, 1, 841), drawn) << seed;
    EXPECT_EQ(Random::GetState(), before) << seed;
  }
  EXPECT_EQ(Random::FirstRange(7, 5, 5), 5) << "an empty range gives its start";
}

}  // namespace
}  // namespace fl
