// What overlap detection costs a physics step on a crowded slope: 2,000
// trees, rocks and snow patches (static trigger colliders, most of them
// boxes, some circles and split polygons) and 10 movers — the skier, a
// chaser, deer and scripted skiers — running down through them, so contacts
// begin and end every step. Also: the next-gate arrow's ray against the
// screen edge across that slope, and splitting a long cliff body into
// convex pieces when a cliff is grown.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int COLUMNS = 40;
constexpr int ROWS = 50;  // 2,000 obstacles
constexpr float SPACING = 1.5f;
constexpr float TOP = 0.0f;
constexpr float BOTTOM = -ROWS * SPACING;

// Counts what a tree hears, as an obstacle would react to it.
class ContactCounter : public fl::Component {
 public:
  int* count = nullptr;
  void OnTriggerEnter(fl::Collider2D&) override { ++*count; }
  void OnTriggerExit(fl::Collider2D&) override { ++*count; }
};

struct Slope {
  fl::Engine engine;
  fl::PhysicsWorld world{engine.scene()};
  std::vector<fl::SceneObject*> movers;
  int contacts = 0;

  Slope() {
    fl::Log::SetConsole(false);
    fl::Scene& scene = engine.scene();
    const std::vector<glm::vec2> rock = {{-0.4f, -0.3f}, {0.0f, -0.4f},  {0.4f, -0.2f}, {0.3f, 0.0f},
                                         {0.45f, 0.3f},  {0.1f, 0.2f},   {-0.1f, 0.4f}, {-0.5f, 0.1f},
                                         {-0.3f, 0.0f},  {-0.45f, -0.1f}};  // ten corners, concave
    for (int row = 0; row < ROWS; ++row) {
      for (int col = 0; col < COLUMNS; ++col) {
        fl::SceneObject& o = scene.CreateObject("obstacle");
        // Staggered rows, so a straight run down meets trees.
        const float x = col * SPACING + (row % 2 == 0 ? 0.0f : SPACING * 0.5f);
        o.transform().SetPosition({x, TOP - row * SPACING, 0.0f});
        o.AddComponent<ContactCounter>().count = &contacts;
        const int kind = (row * COLUMNS + col) % 10;
        if (kind < 7) {
          auto& box = o.AddComponent<fl::BoxCollider2D>();
          box.size = {0.5f, 0.9f};
          box.offset = {0.0f, -0.2f};
          box.isTrigger = true;
        } else if (kind < 9) {
          auto& patch = o.AddComponent<fl::CircleCollider2D>();
          patch.radius = 0.6f;
          patch.isTrigger = true;
        } else {
          auto& polygon = o.AddComponent<fl::PolygonCollider2D>();
          polygon.points = rock;
          polygon.isTrigger = true;
        }
      }
    }
    const int player = fl::Layers::NameToLayer("Player");
    for (int i = 0; i < 10; ++i) {
      fl::SceneObject& m = scene.CreateObject("mover");
      m.layer = player;
      m.transform().SetPosition({2.0f + i * 5.5f, TOP + 1.0f, 0.0f});
      auto& body = m.AddComponent<fl::Rigidbody2D>();
      body.velocity = {i % 2 == 0 ? 3.0f : -3.0f, -20.0f - i};
      m.AddComponent<fl::CircleCollider2D>().radius = 0.25f;
      movers.push_back(&m);
    }
    // The screen edges the next-gate arrow aims at.
    for (float x : {-5.0f, COLUMNS * SPACING + 5.0f}) {
      fl::SceneObject& bar = scene.CreateObject("screenEdge");
      bar.layer = fl::Layers::NameToLayer("ScreenEdge");
      bar.transform().SetPosition({x, BOTTOM * 0.5f, 0.0f});
      bar.AddComponent<fl::BoxCollider2D>().size = {0.5f, -BOTTOM + 10.0f};
    }
    Step();  // builds every body once, as the first step of a run does
  }

  void Step() {
    world.Step(0.02f);
    world.DispatchContacts();
    // A mover that ran off the bottom starts again at the top, and one that
    // drifted off a side comes back in on the other.
    const float width = COLUMNS * SPACING;
    for (fl::SceneObject* m : movers) {
      glm::vec3 p = m->transform().position();
      const bool below = p.y < BOTTOM - 2.0f;
      const bool outside = p.x < 0.0f || p.x > width;
      if (below || outside) {
        m->transform().SetPosition(
            {outside ? p.x - width * std::floor(p.x / width) : p.x, below ? TOP + 1.0f : p.y, 0.0f});
      }
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Slope slope;
  slope.contacts = 0;
  for (auto _ : state) slope.Step();
  state.counters["colliders"] = slope.world.colliderCount();
  state.counters["callbacks/step"] =
      benchmark::Counter(static_cast<double>(slope.contacts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RayToTheScreenEdge(benchmark::State& state) {
  Slope slope;
  const uint32_t mask = fl::Layers::GetMask("ScreenEdge");
  float x = 0.0f;
  for (auto _ : state) {
    const fl::RaycastHit2D hit = fl::Physics2D::Raycast({30.0f, -37.0f}, {1.0f, x}, 1000.0f, mask);
    benchmark::DoNotOptimize(hit.point);
    x = x > 1.0f ? -1.0f : x + 0.01f;
  }
}
BENCHMARK(BM_RayToTheScreenEdge)->Unit(benchmark::kMicrosecond);

// A cliff body of 2 × (tiles − 6) corners whose height steps from tile to
// tile, folding over its lip where the face is low.
void BM_SplitCliffBody(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  std::vector<glm::vec2> outline;
  auto rank = [](int i) { return (i * 7 + i / 3) % 10; };
  for (int i = 3; i <= tiles - 4; ++i)
    outline.emplace_back(0.165f + 0.33f * i, 0.33f * (12 + 2 + (i / 11) % 3));
  for (int i = tiles - 4; i >= 3; --i)
    outline.emplace_back(0.165f + 0.33f * i, 0.33f * (12 + (i / 11) % 3 + 4 - rank(i)));
  size_t pieces = 0;
  for (auto _ : state) {
    const auto split = fl::ConvexDecomposition::Split(outline);
    pieces = split.size();
    benchmark::DoNotOptimize(split.data());
  }
  state.counters["corners"] = static_cast<double>(outline.size());
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_SplitCliffBody)->Arg(60)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
