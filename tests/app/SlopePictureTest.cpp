// Pictures of the living slope, drawn in a hidden window and probed where the game says things are: birds
// in flight after a flush, trail marks on the line between the gates, a storm over the whole view with its
// flash, a billboard beside the track, the challenge mountain's blimp with its shadow, a deer big enough to
// read at phone size with its shadow, and a cliff band whose two shades are one rock in two lights.
//
// What a thing adds to the picture is found by drawing the same frame again with that thing hidden: the
// pixels that change are its own, whatever the colour grade of the hour does to the snow around it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlWindowFixture.h"
#include "PictureProbes.h"

#include "content/GameScene.h"
#include "content/SlopeArt.h"
#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "hazards/Billboard.h"
#include "hazards/Bird.h"
#include "hazards/Blimp.h"
#include "hazards/Deer.h"
#include "race/FlagIndicator.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "session/RaceSession.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"
#include "world/CliffController.h"
#include "world/CliffTile.h"
#include "world/Obstacle.h"
#include "world/PathMaker.h"

namespace fl {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// A channel that moves by more than this between the two drawings belongs to what was hidden.
constexpr int CHANGED = 12;

// Run 90 of the story: ice, deep snow, a herd of three deer and a cliff band on the autopilot's line.
constexpr int HERD_RUN = 89;

using test::Box;

class SlopePictureTest : public test::GlWindowFixture<WIDTH, HEIGHT> {
 protected:
  void SetUp() override {
    GlWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Log::SetConsole(false);
    Prefs::DeleteAll();
  }

  // A run of a mountain as the map opens it, the autopilot skiing, drawn at every frame.
  void Open(int run, const std::string& mountain = "story", float storm = -1.0f) {
    RaceSessionOptions o;
    o.run = std::to_string(run);
    o.mountain = mountain;
    o.autopilot = true;
    o.swipeMode = false;
    o.headless = false;
    o.storm = storm;
    renderer_ = std::make_unique<Renderer>(Renderer::Mode::Gl);
    session_ = std::make_unique<RaceSession>(o, renderer_.get());
    ASSERT_TRUE(session_->ok());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Frame(RaceSession::FRAME_SECONDS);
  }
  // Frames until `done` holds, at most `limit` of them; whether it came.
  template <typename F>
  bool FramesUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      session_->Frame(RaceSession::FRAME_SECONDS);
    }
    return done();
  }

  // The frame as it is drawn now.
  Image Draw() {
    renderer_->Render(session_->engine().scene());
    return renderer_->ReadFrame();
  }
  // The frame drawn again with `hidden` switched off, then switched back on.
  template <typename C>
  Image DrawWithout(const std::vector<C*>& hidden) {
    for (C* c : hidden) c->SetEnabled(false);
    Image img = Draw();
    for (C* c : hidden) c->SetEnabled(true);
    return img;
  }

  const Camera& camera() { return *session_->game().camera; }
  // The pixel (from the top-left) where a world point is drawn: the camera is drawn between its steps.
  glm::ivec2 Pixel(glm::vec3 world) { return test::DrawnPixel(camera(), world, HEIGHT); }
  // The screen box a sprite renderer's picture covers.
  Box Covers(const SpriteRenderer& r) { return test::DrawnBox(camera(), r, HEIGHT); }
  bool OnScreen(glm::ivec2 p, int margin = 0) const {
    return p.x >= margin && p.y >= margin && p.x < WIDTH - margin && p.y < HEIGHT - margin;
  }

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RaceSession> session_;
};

Box Clip(Box b) {
  return test::Clip(b, WIDTH, HEIGHT);
}
Box Around(glm::ivec2 p, int radius) {
  return Clip({p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1});
}
int Area(Box b) {
  return std::max(0, b.x1 - b.x0) * std::max(0, b.y1 - b.y0);
}

bool Differs(const Image& a, const Image& b, int x, int y) {
  const glm::ivec4 p(a.At(x, y)), q(b.At(x, y));
  return std::abs(p.x - q.x) > CHANGED || std::abs(p.y - q.y) > CHANGED || std::abs(p.z - q.z) > CHANGED;
}
// Pixels of a box that change between two drawings.
int ChangedIn(const Image& a, const Image& b, Box box) {
  box = Clip(box);
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += Differs(a, b, x, y) ? 1 : 0;
  return n;
}
// The smallest box holding every changed pixel of a box (empty when none changed).
Box ChangedBounds(const Image& a, const Image& b, Box box) {
  box = Clip(box);
  Box out{box.x1, box.y1, box.x0, box.y0};
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      if (Differs(a, b, x, y))
        out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x + 1), std::max(out.y1, y + 1)};
  return out;
}
float Luma(glm::vec3 c) {
  return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
}
float Luma(glm::u8vec4 c) {
  return Luma(glm::vec3(glm::ivec3(glm::ivec4(c))));
}
// Pixels of a box at least `by` darker than the same pixel in the other drawing: a shadow's.
int DarkenedIn(const Image& with, const Image& without, Box box, float by) {
  box = Clip(box);
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += Luma(without.At(x, y)) - Luma(with.At(x, y)) > by ? 1 : 0;
  return n;
}
// Pixels of a box within `tolerance` of a colour on every channel.
int NearColour(const Image& img, Box box, glm::ivec3 colour, int tolerance) {
  box = Clip(box);
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const glm::ivec3 c(glm::ivec4(img.At(x, y)));
      n += glm::all(glm::lessThanEqual(glm::abs(c - colour), glm::ivec3(tolerance))) ? 1 : 0;
    }
  return n;
}
glm::vec3 Mean(const Image& img, Box box) {
  box = Clip(box);
  glm::vec3 sum(0.0f);
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) sum += glm::vec3(glm::ivec3(glm::ivec4(img.At(x, y))));
  return sum / static_cast<float>(std::max(1, Area(box)));
}

template <typename T>
std::vector<T*> Live(Scene& scene) {
  std::vector<T*> out;
  for (T* c : scene.FindAll<T>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

TEST_F(SlopePictureTest, BirdsFlushedFromATreeAreSeenInFlight) {
  Open(HERD_RUN);
  ProcGen& course = *ProcGen::Instance();
  auto flushed = [&course] {
    for (const Obstacle* tree : course.birdTreeList)
      if (tree->spawning) return true;
    return false;
  };
  ASSERT_TRUE(FramesUntil(flushed, 60 * 40)) << "the autopilot passed no tree with birds";
  // Long enough for the whole flock to be out and on its way.
  Frames(45);
  std::vector<Bird*> birds = Live<Bird>(session_->engine().scene());
  ASSERT_FALSE(birds.empty());
  int seen = 0;
  for (Bird* bird : birds) {
    const glm::ivec2 at = Pixel(bird->transform().position());
    if (!OnScreen(at, 12)) continue;
    ++seen;
    // Away from the tree and speeding up: flying, not perched.
    EXPECT_GT(bird->lifeSpan, 0.0f);
    EXPECT_LT(bird->lifeSpan, Bird::LIFE_SPAN - 0.2f);
    EXPECT_GT(bird->xSpeed, bird->speed);
    std::vector<SpriteRenderer*> hide{bird->spriteRenderer};
    const Image with = Draw();
    const Image without = DrawWithout(hide);
    const Box body = Around(at, 14);
    // A dark bird with spread wings, not a speck.
    EXPECT_GE(ChangedIn(with, without, body), 60) << "bird at " << at.x << "," << at.y;
    EXPECT_GE(DarkenedIn(with, without, body, 80.0f), 30) << "bird at " << at.x << "," << at.y;
    // Its shadow lies on the snow below it, where the bird itself is not.
    std::vector<SpriteRenderer*> shade{bird->shadow->gameObject().GetComponent<SpriteRenderer>()};
    const Image noShadow = DrawWithout(shade);
    EXPECT_GE(DarkenedIn(with, noShadow, Around(Pixel(bird->shadow->position()), 10), 4.0f), 20);
  }
  EXPECT_GE(seen, 1) << "no flushed bird in view";
}

TEST_F(SlopePictureTest, TrailMarksRunDownTheLineBetweenTheGates) {
  Open(HERD_RUN);
  Frames(150);
  Scene& scene = session_->engine().scene();
  const GM& gm = *session_->game().gm;
  std::vector<SpriteRenderer*> marks;
  for (PathTile* tile : Live<PathTile>(scene))
    if (auto* r = tile->gameObject().GetComponent<SpriteRenderer>(); r != nullptr && r->isActiveAndEnabled())
      marks.push_back(r);
  ASSERT_GE(marks.size(), 20u);
  const Image with = Draw();
  const Image without = DrawWithout(marks);
  int inView = 0, drawn = 0, betweenGates = 0;
  for (SpriteRenderer* mark : marks) {
    const glm::vec3 p = mark->transform().position();
    const glm::ivec2 at = Pixel(p);
    if (!OnScreen(at, 20)) continue;
    ++inView;
    // A faint groove, but one that shows on the snow.
    drawn += ChangedIn(with, without, Covers(*mark)) >= 40 ? 1 : 0;
    // Which gates it lies between, and whether it keeps within their x.
    for (size_t g = 0; g + 1 < gm.poleList.size(); ++g) {
      const glm::vec3 a = gm.poleList[g]->transform().position();
      const glm::vec3 b = gm.poleList[g + 1]->transform().position();
      if (p.y < a.y && p.y > b.y) {
        const float lo = std::min(a.x, b.x) - 2.0f, hi = std::max(a.x, b.x) + 2.0f;
        betweenGates += p.x >= lo && p.x <= hi ? 1 : 0;
      }
    }
  }
  EXPECT_GE(inView, 15);
  // Now and then a mark lies under something standing on it.
  EXPECT_GE(drawn, inView * 9 / 10);
  EXPECT_GE(betweenGates, inView / 2) << "marks in view on the line between two gates";
}

TEST_F(SlopePictureTest, AFullStormRainsOverTheWholeViewAndFlashes) {
  Open(HERD_RUN, "story", 1.0f);
  Player& player = *session_->game().player;
  ASSERT_NE(player.stormRain, nullptr);
  // The brightest frame of the storm's first seconds against the usual: a bolt lights the whole screen.
  std::vector<float> brightness;
  for (int f = 0; f < 60 * 7; ++f) {
    session_->Frame(RaceSession::FRAME_SECONDS);
    if (f % 2 == 0) brightness.push_back(Luma(Mean(Draw(), {0, 200, WIDTH, 760})));
  }
  std::vector<float> sorted = brightness;
  std::sort(sorted.begin(), sorted.end());
  const float usual = sorted[sorted.size() / 2];
  EXPECT_GT(sorted.back(), usual + 10.0f) << "no lightning in seven seconds of a full storm";

  Frames(30);
  EXPECT_TRUE(player.stormRain->isEmitting());
  std::vector<ParticleSystem*> rain{player.stormRain};
  const Image with = Draw();
  const Image without = DrawWithout(rain);
  // Rain in every part of the view: a 4 by 4 grid of cells, each with drops in it.
  int wet = 0;
  for (int cy = 0; cy < 4; ++cy)
    for (int cx = 0; cx < 4; ++cx) {
      const Box cell{cx * WIDTH / 4, cy * HEIGHT / 4, (cx + 1) * WIDTH / 4, (cy + 1) * HEIGHT / 4};
      wet += ChangedIn(with, without, cell) >= 30 ? 1 : 0;
    }
  EXPECT_GE(wet, 13) << "cells of the view with rain in them";
}

TEST_F(SlopePictureTest, TheBillboardBesideTheTrackShowsADefacedAdvertLargeEnoughToRead) {
  Open(HERD_RUN);
  Frames(2);
  Billboard& board = *CharacterEventManager::Instance()->billboard;
  const Player& player = *session_->game().player;
  SpriteRenderer& sprite = *board.sprite;
  // Each advert's face, as painted.
  const glm::ivec3 faces[] = {{200, 36, 47}, {31, 107, 143}, {241, 227, 198}, {33, 96, 59}};
  const Random::State game = Random::GetState();
  bool shown[4] = {};
  for (int i = 0; i < 200; ++i) {
    board.AssignSprite();
    ASSERT_GE(board.shownEntry(), 0);
    ASSERT_LT(board.shownEntry(), 4);
    shown[board.shownEntry()] = true;
    EXPECT_EQ(sprite.sprite, board.defacedBillboardSprites[static_cast<size_t>(board.shownEntry())]);
  }
  EXPECT_TRUE(shown[0] && shown[1] && shown[2] && shown[3]) << "every advert comes up";
  EXPECT_TRUE(Random::GetState() == game) << "the billboard draws from the game's sequence";

  // Put up where the story's event puts it: beside the track, below the skier.
  board.transform().SetPosition(player.transform().position() + glm::vec3(-5.0f, -10.0f, 0.0f));
  Frames(1);
  const Box box = Clip(Covers(sprite));
  // About 190 pixels wide on a 540 by 960 screen.
  EXPECT_GE(box.x1 - box.x0, 170);
  EXPECT_GE(Area(box), 170 * 120);
  std::vector<SpriteRenderer*> hide{&sprite};
  const Image with = Draw();
  const Image without = DrawWithout(hide);
  const Box face{box.x0 + (box.x1 - box.x0) / 10, box.y0 + (box.y1 - box.y0) / 10,
                 box.x1 - (box.x1 - box.x0) / 10, box.y0 + (box.y1 - box.y0) * 6 / 10};
  EXPECT_GE(ChangedIn(with, without, face), Area(face) * 8 / 10);
  // Its face in the advert's colour, with lettering on it in another.
  const glm::ivec3 colour = faces[board.shownEntry()];
  const int painted = NearColour(with, face, colour, 40);
  EXPECT_GE(painted, Area(face) / 4) << "advert " << board.shownEntry();
  EXPECT_LE(painted, Area(face) * 9 / 10) << "lettering on advert " << board.shownEntry();
  // Its shadow on the snow at its feet.
  const glm::ivec2 feet = Pixel(board.transform().position());
  EXPECT_GE(DarkenedIn(with, without, {feet.x - 60, feet.y - 2, feet.x + 60, feet.y + 4}, 10.0f), 100);
}

TEST_F(SlopePictureTest, TheChallengeBlimpFollowsTheRacerWithItsShadowOnTheSnow) {
  Open(3, "challenge");
  Blimp& blimp = *CharacterEventManager::Instance()->blimp;
  Frames(60 * 4);
  ASSERT_TRUE(blimp.flying());
  // Over the next seconds it stays in the top of the view and crabs from side to side.
  float left = 1e9f, right = -1e9f;
  for (int f = 0; f < 60 * 6; ++f) {
    Frames(1);
    const glm::ivec2 at = Pixel(blimp.body->position());
    ASSERT_TRUE(OnScreen(at)) << "frame " << f << " at " << at.x << "," << at.y;
    EXPECT_LT(at.y, HEIGHT / 2) << "frame " << f;
    const float x = blimp.body->position().x - camera().transform().position().x;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_GT(right - left, 1.0f) << "it sways in the wind";

  SpriteRenderer& envelope = *blimp.body->gameObject().GetComponent<SpriteRenderer>();
  SpriteRenderer& shadow = *blimp.shadow->gameObject().GetComponent<SpriteRenderer>();
  std::vector<SpriteRenderer*> body{&envelope}, shade{&shadow};
  const Image with = Draw();
  const Box box = Clip(Covers(envelope));
  EXPECT_GE(box.x1 - box.x0, 170) << "five and a half units long";
  const Box middle{box.x0 + (box.x1 - box.x0) / 4, box.y0 + (box.y1 - box.y0) / 4,
                   box.x1 - (box.x1 - box.x0) / 4, box.y1 - (box.y1 - box.y0) / 4};
  EXPECT_GE(ChangedIn(with, DrawWithout(body), middle), Area(middle) * 6 / 10);
  // The broadcaster's red band across its top.
  EXPECT_GE(NearColour(with, middle, {200, 36, 47}, 45), Area(middle) / 8);
  // The shadow, below it and to its right on the snow, darkens what it falls on.
  const Box ground = Clip(Covers(shadow));
  EXPECT_GT(ground.y0, box.y0 + 60);
  const Image noShadow = DrawWithout(shade);
  EXPECT_GE(DarkenedIn(with, noShadow, ground, 8.0f), Area(ground) / 4);
}

TEST_F(SlopePictureTest, DeerAreTheSizeOfADeerWithAShadowGrazingAndRunning) {
  Open(HERD_RUN);
  ProcGen& course = *ProcGen::Instance();
  ASSERT_FALSE(course.deerList.empty());
  SpriteRenderer& arrow = *session_->game().arrow->spriteRenderer;
  struct Pose {
    int state;
    const char* name;
  };
  for (const Pose pose : {Pose{0, "grazing"}, Pose{2, "running"}}) {
    Deer* seen = nullptr;
    auto inView = [&] {
      for (Deer* deer : course.deerList)
        if (deer->currentState == pose.state && OnScreen(Pixel(deer->transform().position()), 90)) {
          seen = deer;
          return true;
        }
      return false;
    };
    ASSERT_TRUE(FramesUntil(inView, 60 * 40)) << "no deer " << pose.name << " in view";
    // Clear of the snow it kicks up as it bolts.
    if (pose.state == 2) Frames(12);
    SpriteRenderer& picture = *seen->gameObject().GetComponent<SpriteRenderer>();
    std::vector<SpriteRenderer*> hide{&picture};
    // The next-gate arrow may point at the deer's place: it is not the deer's.
    arrow.SetEnabled(false);
    const Image with = Draw();
    const Image without = DrawWithout(hide);
    arrow.SetEnabled(true);
    const glm::ivec2 at = Pixel(seen->transform().position());
    const Box near = Around(at, 90);
    const Box bounds = ChangedBounds(with, without, near);
    // As long as the skier and half a unit thick at least: about 70 by 18 pixels and more.
    EXPECT_GE(bounds.x1 - bounds.x0, 65) << pose.name;
    EXPECT_GE(bounds.y1 - bounds.y0, 22) << pose.name;
    EXPECT_GE(ChangedIn(with, without, near), 900) << pose.name;
    // Brown, not grey: the coat's warm pixels.
    int warm = 0;
    for (int y = bounds.y0; y < bounds.y1; ++y)
      for (int x = bounds.x0; x < bounds.x1; ++x) {
        const glm::ivec4 c(with.At(x, y));
        warm += Differs(with, without, x, y) && c.x > c.z + 40 ? 1 : 0;
      }
    EXPECT_GE(warm, 400) << pose.name;
    // The shadow it casts, darkening the snow below and to the right of its body.
    const Box underRight{at.x, at.y + 6, at.x + 50, at.y + 22};
    EXPECT_GE(DarkenedIn(with, without, underRight, 15.0f), 80) << pose.name;
    if (pose.state == 2) {
      EXPECT_NE(picture.sprite->name().find("deer_run"), std::string::npos) << picture.sprite->name();
    }
  }
}

TEST_F(SlopePictureTest, ACliffBandIsOneRockFaceLitFromOneSide) {
  Open(HERD_RUN);
  ProcGen& course = *ProcGen::Instance();
  ASSERT_FALSE(course.cliffList.empty());
  const CliffController& band = *course.cliffList.front();
  // Until the band's tallest stretch is on the screen.
  auto faceInView = [&] {
    int n = 0;
    for (const CliffTile* tile : band.cliffList)
      n += tile->size >= 4 && OnScreen(Pixel(tile->transform().position()), 4) ? 1 : 0;
    return n >= 40;
  };
  ASSERT_TRUE(FramesUntil(faceInView, 60 * 30));
  const Image img = Draw();
  // The middle of each tall tile's face, in its light and in its shade.
  glm::vec3 lit(0.0f), shaded(0.0f);
  int lights = 0, shades = 0;
  for (const CliffTile* tile : band.cliffList) {
    if (tile->size < 4) continue;
    const glm::vec3 place = tile->transform().position();
    const glm::ivec2 at =
        Pixel(place + glm::vec3(0.165f, (4.0f - 0.5f * static_cast<float>(tile->size)) * 0.33f, 0.0f));
    if (!OnScreen(at, 4)) continue;
    const glm::vec3 c = Mean(img, Around(at, 2));
    if (tile->isDark) {
      shaded += c;
      ++shades;
    } else {
      lit += c;
      ++lights;
    }
  }
  ASSERT_GE(lights, 5);
  ASSERT_GE(shades, 5);
  lit /= static_cast<float>(lights);
  shaded /= static_cast<float>(shades);
  const float litLuma = Luma(lit);
  const float shadedLuma = Luma(shaded);
  // The shaded side is clearly darker, so the band has a lit side...
  EXPECT_LT(shadedLuma, 0.88f * litLuma) << "lit " << litLuma << ", shaded " << shadedLuma;
  EXPECT_GT(shadedLuma, 0.45f * litLuma) << "lit " << litLuma << ", shaded " << shadedLuma;
  // ...but the same stone: the mix of red, green and blue hardly moves between the two.
  const glm::vec3 litMix = lit / (lit.x + lit.y + lit.z);
  const glm::vec3 shadedMix = shaded / (shaded.x + shaded.y + shaded.z);
  for (int k = 0; k < 3; ++k)
    EXPECT_LT(std::abs(litMix[k] - shadedMix[k]), 0.025f)
        << "channel " << k << ": lit " << litMix[k] << ", shaded " << shadedMix[k];
}

}  // namespace
}  // namespace fl
