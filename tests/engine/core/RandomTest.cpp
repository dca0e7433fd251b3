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
    x = static_cast<std::uint32_t>(seed);
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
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

// Produced once and cross-checked with an independent computation. By hand for seed 0: the state is
// (0, 1, 1812433254, 0x714ACB3F); x = 0 gives t = 0, so the first word is w ^ (w >> 19) =
// 0x714ACB3F ^ 0xE29 = 0x714AC516; its top 24 bits are 7424709, and 7424709 / 16777215 = 0.4425472;
// Range(0, 100) takes floor(0x714AC516 * 100 / 2^32) = 44.
const PinnedSeed PINNED[] = {
    {0,
     {0x714ac516u, 0x714ac336u, 0x215638c0u},
     {44, 44, 13},
     {-950131, -740996},
     {0.5403773784637451f, 0.5403764247894287f, -1.958225131034851f},
     {0.44254717230796814f, 0.4425470530986786f, 0.13022185862064362f},
     {{-0.6223663687705994f, 0.23496201634407043f}, {0.10793403536081314f, 0.11525960266590118f}}},
    {1,
     {0xdbfff5aau, 0x8be31b0au, 0xacd72a7au},
     {85, 54, 67},
     {64298, 346071},
     {3.874995231628418f, 1.3714733123779297f, 2.4012656211853027f},
     {0.8593744039535522f, 0.5464341640472412f, 0.6751582026481628f},
     {{0.46894869208335876f, -0.571420431137085f}, {-0.33053356409072876f, -0.6503052711486816f}}},
    {42,
     {0xf3001c1bu, 0xae3578fau, 0x6556926bu},
     {94, 68, 39},
     {220408, -131671},
     {4.593763828277588f, 2.4440274238586426f, 0.16681790351867676f},
     {0.9492204785346985f, 0.6805034279823303f, 0.3958522379398346f},
     {{0.7832934856414795f, -0.2587561011314392f}, {-0.6197890043258667f, 0.4754640758037567f}}},
    {-7,
     {0x86572ef0u, 0xd43fcacau, 0x162e073eu},
     {52, 82, 8},
     {-687235, -819603},
     {1.1981425285339355f, 3.6327872276306152f, -2.3068814277648926f},
     {0.5247678160667419f, 0.8290984034538269f, 0.08663982897996902f},
     {{-0.8995449542999268f, -0.14112865924835205f}, {0.33829063177108765f, 0.20479810237884521f}}},
    {INT_MAX,
     {0x0615b888u, 0xd6896240u, 0x12b5af33u},
     {2, 83, 7},
     {-551057, 141016},
     {-2.8098487854003906f, 3.704270839691162f, -2.4153218269348145f},
     {0.02376890368759632f, 0.8380338549613953f, 0.07308477908372879f},
     {{0.9052519798278809f, 0.13620848953723907f}, {0.42470279335975647f, 0.2099982053041458f}}},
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
  EXPECT_EQ(Random::NextWord(), 0x714ac516u);
  EXPECT_NE(Random::NextWord(), 0u);
}

}  // namespace
}  // namespace fl
