#include "session/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/TimeManager.h"
#include "hazards/Deer.h"
#include "race/FlagColour.h"
#include "race/FlagIndicator.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/Heading.h"
#include "skier/Player.h"
#include "world/CliffController.h"
#include "world/CliffTile.h"
#include "world/MapSpawner.h"
#include "world/Obstacle.h"

namespace fl {

namespace {

constexpr float MIN_HEADING = 96.0f;
constexpr float MAX_HEADING = 264.0f;
constexpr float RAD_TO_DEG = 57.29577951308232f;
// The finger that steers.
constexpr int FINGER = 0;
// Where a swipe starts, as a fraction of the screen: clear of the clock, the pause button and the run's
// card at the bottom.
constexpr glm::vec2 SWIPE_ORIGIN{0.5f, 0.62f};
// Where the thumb rests in touch-and-hold mode: low on the screen, where the run accepts a start.
constexpr glm::vec2 THUMB_REST{0.5f, 0.3f};
// Frames a finger stays put before it moves and before it lifts: the skier steers in physics steps,
// which some frames do not have, and each stage must be seen by one.
constexpr int HOLD_FRAMES = 2;
// A deer stares, then bolts when the skier is this close above it, and runs this fast.
constexpr float DEER_BOLT_DISTANCE = 9.5f;
constexpr float DEER_SPEED = 8.0f;
// Where it expects a gate it cannot see yet, from the one before it.
constexpr float UNSEEN_GATE_ACROSS = 3.5f;
constexpr float UNSEEN_GATE_BELOW = 18.0f;
// A gate seen again this much elsewhere is news for the plan.
constexpr float GATE_MOVED = 0.5f;
// The skier's slide runs down the slope; a hazard this far above it is behind it for good.
constexpr float BEHIND = 1.0f;
// What the screen shows, as a fraction of it: a little more than the screen itself.
constexpr float VIEW_RIM_X = 0.1f;
constexpr float VIEW_RIM_Y = 0.08f;

float Clamp(float h) {
  return std::clamp(h, MIN_HEADING, MAX_HEADING);
}

glm::vec2 AimFor(glm::vec2 gate, int colour) {
  // Left of a red flag, right of a blue one; a finish line straight through.
  if (colour == static_cast<int>(FlagColour::red)) return gate + glm::vec2(-Autopilot::SIDE_MARGIN, 0.0f);
  if (colour == static_cast<int>(FlagColour::blue)) return gate + glm::vec2(Autopilot::SIDE_MARGIN, 0.0f);
  return gate + glm::vec2(0.0f, -6.0f);
}

// The smallest signed difference a - b between two headings, degrees.
float Difference(float a, float b) {
  float d = a - b;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

// A box about `centre` reached by the skis, with room to spare.
bool Touches(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
  const glm::vec2 d = glm::abs(p - centre) - half;
  return d.x < Autopilot::CLEARANCE && d.y < Autopilot::CLEARANCE;
}

// Where a deer is at time t of a foresight, given when it bolted (negative: it still stands).
glm::vec2 DeerAt(glm::vec2 centre, float fleeDir, float bolted, float t) {
  if (bolted >= 0.0f) centre.x += fleeDir * DEER_SPEED * (t - bolted);
  return centre;
}

}  // namespace

Autopilot::Autopilot(bool swipeMode) : swipeMode_(swipeMode) {
  trial_.reserve(FORESIGHT_STEPS + 1);
  best_.reserve(FORESIGHT_STEPS + 1);
  fallbackPath_.reserve(FORESIGHT_STEPS + 1);
  plan_.path.reserve(FORESIGHT_STEPS + 1);
}

float Autopilot::HeadingOf(glm::vec2 d) {
  float h = std::atan2(-d.x, d.y) * RAD_TO_DEG;
  if (h < 0.0f) h += 360.0f;
  return h;
}

// --- The slide --------------------------------------------------------------------------------------

void Autopilot::Slide::From(const Player& player) {
  state_ = {player.velocity, player.angle, player.boost};
  snow_ = player.snowType();
  acceleration_ = player.acceleration;
  fallAcceleration_ = player.fallAcceleration;
  maxFallSpeed_ = player.maxFallSpeed;
  falling_ = player.falling;
  fallSpeed_ = player.fallSpeed;
  fallHeight_ = player.fallHeight;
  shadowY_ = player.shadow != nullptr ? player.shadow->localPosition().y : 0.0f;
  position = player.shadow != nullptr ? glm::vec2(player.shadow->position())
                                      : glm::vec2(player.transform().position());
  time = 0.0f;
  const TimeManager* times = TimeManager::Instance();
  baseDt_ = times != nullptr ? times->baseFixedTime : Time::kDefaultFixedDeltaTime;
  dt_ = Time::fixedDeltaTime() > 0.0f ? Time::fixedDeltaTime() : baseDt_;
}

void Autopilot::Slide::Step(const glm::quat& target) {
  const float dt = dt_;
  const SkierMotion::Step step = SkierMotion::Advance(state_, {target, snow_, falling_, acceleration_, dt});
  state_ = step.state;
  position += SkierMotion::Displacement(state_, dt);
  float vote = SkierMotion::TurnTimeScale(step.g);
  if (falling_) {
    // The skis fall toward the shadow; while they still rise after the lip the shadow rises with them.
    fallSpeed_ = SkierMotion::FallSpeed(fallSpeed_, fallAcceleration_, maxFallSpeed_, dt);
    if (fallSpeed_ > 0.0f) {
      shadowY_ += fallSpeed_ * dt;
    } else {
      position.y -= fallSpeed_ * dt;
    }
    vote = SkierMotion::DropTimeScale(shadowY_);
    if (shadowY_ > 0.0f) {
      state_.velocity *= SkierMotion::LandingKeep(fallHeight_);
      position.y -= shadowY_;
      shadowY_ = 0.0f;
      falling_ = false;
      vote = SkierMotion::TurnTimeScale(step.g);
    }
  }
  time += dt;
  dt_ = baseDt_ * vote;
}

void Autopilot::Slide::Drop(float height) {
  position.y -= height;
  if (falling_) {
    fallHeight_ += height;
    shadowY_ -= height;
    return;
  }
  falling_ = true;
  snow_ = SnowType::soft;  // the snow patches let go of the skis in the air
  fallSpeed_ = SkierMotion::TAKE_OFF_SPEED;
  fallHeight_ = height;
  shadowY_ = -height;
}

// --- What it sees -----------------------------------------------------------------------------------

void Autopilot::View::Set(const Camera& camera) {
  // An orthographic camera maps the slope to the screen affinely: three points give the whole map.
  anchor = glm::vec2(camera.transform().position());
  const glm::vec3 o = camera.WorldToViewportPoint(glm::vec3(anchor, 0.0f));
  origin = glm::vec2(o);
  ex = glm::vec2(camera.WorldToViewportPoint(glm::vec3(anchor + glm::vec2(1.0f, 0.0f), 0.0f))) - origin;
  ey = glm::vec2(camera.WorldToViewportPoint(glm::vec3(anchor + glm::vec2(0.0f, 1.0f), 0.0f))) - origin;
  // The slope under the screen's corners (and its rim), for the slice of the course to look at.
  const float det = ex.x * ey.y - ey.x * ex.y;
  minY = minX = 1.0e9f;
  maxY = maxX = -1.0e9f;
  if (std::fabs(det) < 1.0e-12f) return;
  for (const glm::vec2 corner :
       {glm::vec2(-VIEW_RIM_X, -VIEW_RIM_Y), glm::vec2(1.0f + VIEW_RIM_X, -VIEW_RIM_Y),
        glm::vec2(-VIEW_RIM_X, 1.0f + VIEW_RIM_Y), glm::vec2(1.0f + VIEW_RIM_X, 1.0f + VIEW_RIM_Y)}) {
    const glm::vec2 v = corner - origin;
    const glm::vec2 w = anchor + glm::vec2(ey.y * v.x - ey.x * v.y, ex.x * v.y - ex.y * v.x) / det;
    minX = std::min(minX, w.x - 1.0f), maxX = std::max(maxX, w.x + 1.0f);
    minY = std::min(minY, w.y - 1.0f), maxY = std::max(maxY, w.y + 1.0f);
  }
}

bool Autopilot::View::Shows(glm::vec2 p) const {
  const glm::vec2 d = p - anchor;
  const glm::vec2 v = origin + ex * d.x + ey * d.y;
  return v.x > -VIEW_RIM_X && v.x < 1.0f + VIEW_RIM_X && v.y > -VIEW_RIM_Y && v.y < 1.0f + VIEW_RIM_Y;
}

void Autopilot::FindCourse(const Scene& scene, const CourseKey& key) {
  Course& c = course_;
  c.key = key;
  c.stale = false;
  c.poles.clear();
  c.solids.clear();
  c.deer.clear();
  c.tiles.clear();
  c.cliffs.clear();
  for (Component* component : scene.components()) {
    if (component == nullptr) continue;
    if (Pole* pole = dynamic_cast<Pole*>(component)) {
      c.poles.emplace_back(pole);
    } else if (Obstacle* o = dynamic_cast<Obstacle*>(component)) {
      // Trees and deer by their trunks and bodies; a cliff's own body is its band, below.
      if (!o->isSolid || o->isCliff) continue;
      BoxCollider2D* box = o->gameObject().GetComponent<BoxCollider2D>();
      if (Deer* deer = o->gameObject().GetComponent<Deer>()) {
        c.deer.push_back({o, deer, box});
        continue;
      }
      Solid s;
      s.obstacle = o;
      s.at = glm::vec2(o->transform().position());
      s.centre = s.at;
      s.half = glm::vec2(0.25f);
      if (box != nullptr) {
        const glm::vec3 scale = o->transform().lossyScale();
        const glm::vec2 size(std::fabs(scale.x), std::fabs(scale.y));
        s.centre = s.at + box->offset * size;
        s.half = box->size * size * 0.5f;
      }
      c.solids.push_back(s);
    } else if (CliffController* cliff = dynamic_cast<CliffController*>(component)) {
      CliffOnCourse band;
      band.cliff = cliff;
      band.first = static_cast<int>(c.tiles.size());
      const float g = cliff->gridSize;
      for (const CliffTile* tile : cliff->cliffList) {
        if (tile == nullptr) continue;
        CliffTileOnCourse t;
        t.at = glm::vec2(tile->transform().position());
        const float x = t.at.x + 0.5f * g;
        const float rank = static_cast<float>(tile->size);
        t.tile.lip = glm::vec2(x, t.at.y + 4.0f * g);
        t.tile.drop = g * (rank < 2.0f ? 1.0f : rank);
        const float top = t.at.y + 2.0f * g;
        const float bottom = t.at.y + (4.0f - rank) * g;
        t.tile.faceCentre = glm::vec2(x, 0.5f * (top + bottom));
        t.tile.faceHalf = glm::vec2(0.5f * g, 0.5f * std::fabs(top - bottom));
        c.tiles.push_back(t);
      }
      band.count = static_cast<int>(c.tiles.size()) - band.first;
      // Left to right on the screen.
      if (cliff->dir < 0) std::reverse(c.tiles.begin() + band.first, c.tiles.end());
      for (int i = band.first; i < band.first + band.count; ++i) {
        const glm::vec2 at = c.tiles[static_cast<std::size_t>(i)].at;
        if (i == band.first) band.minY = band.maxY = at.y;
        band.minY = std::min(band.minY, at.y), band.maxY = std::max(band.maxY, at.y);
        if (i > band.first && at.x < c.tiles[static_cast<std::size_t>(i) - 1].at.x) band.byX = false;
      }
      if (band.count > 0) c.cliffs.push_back(band);
    }
  }
  std::sort(c.solids.begin(), c.solids.end(), [](const Solid& a, const Solid& b) { return a.at.y < b.at.y; });
  // Room for everything the course could show at once, so no frame of the run grows a buffer.
  const std::size_t hazards = c.solids.size() + c.deer.size();
  seen_.hazards.reserve(hazards);
  seen_.tiles.reserve(c.tiles.size());
  seen_.bands.reserve(c.cliffs.size());
  flags_.reserve(c.poles.size() + 1);
  bolt_.reserve(hazards);
  deer_.reserve(c.deer.size());
}

void Autopilot::Look(const Camera& camera, const Player& player) {
  Seen& seen = seen_;
  seen.gateFound = seen.afterFound = seen.afterGuessed = seen.deerStarted = false;
  seen.hazards.clear();
  seen.tiles.clear();
  seen.bands.clear();
  seen.skierFound = true;
  seen.skier = glm::vec2(player.shadow->position());

  // Which way the skier has been sliding over the last few frames.
  for (int i = TRACK - 1; i > 0; --i) track_[i] = track_[i - 1];
  track_[0] = seen.skier;
  tracked_ = std::min(tracked_ + 1, TRACK);
  seen.motion = tracked_ > 1 ? track_[0] - track_[tracked_ - 1] : glm::vec2(0.0f, -1.0f);
  // Its slide, as fast as it goes (a drop off a cliff moves the shadow at once, not the slide).
  if (tracked_ > 1) seen.motion = player.velocity * player.boost * (static_cast<float>(TRACK - 1) / 60.0f);

  seen.skiHeading = Heading::AngleOf(player.currentAngle());

  const Scene* scene = Scene::Current();
  if (scene == nullptr) return;
  const GM* gm = GM::Instance();
  CourseKey key;
  key.scene = scene;
  key.mountain = static_cast<int>(MapSpawner::Current());
  if (gm != nullptr) {
    key.level = gm->currentLevel;
    key.poles = gm->poleList.size();
    key.firstPole = gm->poleList.empty() ? nullptr : gm->poleList.front();
    key.raceStarted = gm->raceStarted;
  }
  if (course_.stale || !(key == course_.key)) FindCourse(*scene, key);
  view_.Set(camera);

  // The gates it can see, the nearest below the skier first.
  flags_.clear();
  for (const Handle<Pole>& handle : course_.poles) {
    const Pole* pole = handle.Get();
    if (pole == nullptr || !pole->gameObject().activeInHierarchy()) continue;
    const glm::vec2 p(pole->transform().position());
    if (!view_.Shows(p) || p.y >= seen.skier.y) continue;
    flags_.push_back({p, static_cast<int>(pole->colour)});
  }
  // A gate off the screen shows as the arrow at the screen's edge: it points at the gate, in the gate's
  // colour, and the smaller it is the further away the gate lies.
  const FlagIndicator* arrow = gm != nullptr ? gm->flagIndicator : nullptr;
  if (arrow != nullptr && arrow->gameObject().activeInHierarchy() && arrow->spriteRenderer != nullptr &&
      arrow->transform().position() != FlagIndicator::PARKED) {
    const glm::vec2 a(arrow->transform().position());
    const glm::vec2 toArrow = a - seen.skier;
    const float scale = arrow->transform().localScale().x;
    if (glm::length(toArrow) > 1.0e-3f && scale > 0.0f) {
      const float beyond = std::max(16.0f / scale - 16.0f, 0.0f);
      const glm::vec2 gate = a + glm::normalize(toArrow) * beyond;
      const glm::vec4 tint = arrow->spriteRenderer->color;
      const int colour =
          glm::distance(tint, arrow->blueFlagColour) < glm::distance(tint, arrow->redFlagColour)
              ? static_cast<int>(FlagColour::blue)
              : static_cast<int>(FlagColour::red);
      bool known = false;
      for (const Flag& f : flags_) known = known || glm::distance(f.at, gate) < 3.0f;
      if (!known && gate.y < seen.skier.y) flags_.push_back({gate, colour});
    }
  }
  std::sort(flags_.begin(), flags_.end(), [](const Flag& x, const Flag& y) { return x.at.y > y.at.y; });
  if (!flags_.empty()) {
    seen.gateFound = true;
    seen.gate = flags_[0].at;
    seen.gateColour = flags_[0].colour;
  }
  if (flags_.size() > 1) {
    seen.afterFound = true;
    seen.after = flags_[1].at;
    seen.afterColour = flags_[1].colour;
  } else if (seen.gateFound && seen.gateColour != static_cast<int>(FlagColour::finish)) {
    // The gate after is not in sight yet, but the flags take turns: after a red one comes a blue one
    // somewhere to its right, after a blue one a red one to its left. Passing a gate already sliding that
    // way leaves room for it.
    const bool red = seen.gateColour == static_cast<int>(FlagColour::red);
    seen.afterFound = true;
    seen.after = seen.gate + glm::vec2(red ? UNSEEN_GATE_ACROSS : -UNSEEN_GATE_ACROSS, -UNSEEN_GATE_BELOW);
    seen.afterColour = static_cast<int>(red ? FlagColour::blue : FlagColour::red);
    seen.afterGuessed = true;
  }

  // Everything solid in view: trees by their trunks, the slice of the course the screen shows.
  auto low = std::lower_bound(course_.solids.begin(), course_.solids.end(), view_.minY,
                              [](const Solid& s, float y) { return s.at.y < y; });
  for (auto it = low; it != course_.solids.end() && it->at.y <= view_.maxY; ++it) {
    Solid& s = *it;
    const Obstacle* o = s.obstacle.Get();
    if (o == nullptr || !o->enabled() || !o->gameObject().activeInHierarchy()) continue;
    // Trees stand still; one that has been moved means the course has changed under the cache.
    if (glm::vec2(o->transform().position()) != s.at) {
      course_.stale = true;
      continue;
    }
    if (!view_.Shows(s.at)) continue;
    seen.hazards.push_back({s.centre, s.half, false, 0.0f, false, &s.known, nullptr});
  }
  // Deer, which move: where they are now.
  for (DeerOnCourse& d : course_.deer) {
    const Obstacle* o = d.obstacle.Get();
    const Deer* deer = d.deer.Get();
    if (o == nullptr || deer == nullptr || !o->enabled() || !o->gameObject().activeInHierarchy()) continue;
    const glm::vec2 p(o->transform().position());
    if (!view_.Shows(p)) continue;
    Hazard h;
    h.centre = p;
    h.half = glm::vec2(0.25f);
    if (const BoxCollider2D* box = d.box.Get()) {
      const glm::vec3 scale = o->transform().lossyScale();
      const glm::vec2 s(std::fabs(scale.x), std::fabs(scale.y));
      h.centre = p + box->offset * s;
      h.half = box->size * s * 0.5f;
    }
    h.deer = true;
    // A deer faces the way it will run.
    h.fleeDir = o->transform().localScale().x < 0.0f ? 1.0f : -1.0f;
    h.fleeing = deer->currentState == Deer::FLEEING;
    h.known = &d.known;
    h.planFleeing = &d.fleeing;
    if (h.fleeing && !d.fleeing && d.known == plan_.id) seen.deerStarted = true;
    seen.hazards.push_back(h);
  }
  // Top first by their lower edges, so a foresight sliding down the slope leaves them behind in order.
  std::sort(seen.hazards.begin(), seen.hazards.end(),
            [](const Hazard& a, const Hazard& b) { return a.centre.y - a.half.y > b.centre.y - b.half.y; });

  // The cliff bands in view, each tile's lip and face.
  for (const CliffOnCourse& band : course_.cliffs) {
    if (band.maxY < view_.minY || band.minY > view_.maxY) continue;
    const CliffController* cliff = band.cliff.Get();
    if (cliff == nullptr || !cliff->gameObject().activeInHierarchy()) continue;
    auto first = course_.tiles.begin() + band.first;
    auto last = first + band.count;
    if (band.byX) {
      first = std::lower_bound(first, last, view_.minX,
                               [](const CliffTileOnCourse& t, float x) { return t.at.x < x; });
      last = std::upper_bound(first, last, view_.maxX,
                              [](float x, const CliffTileOnCourse& t) { return x < t.at.x; });
    }
    Band seenBand;
    seenBand.first = static_cast<int>(seen.tiles.size());
    for (auto it = first; it != last; ++it) {
      if (!view_.Shows(it->at)) continue;
      Tile t = it->tile;
      t.known = &it->known;
      seen.tiles.push_back(t);
    }
    seenBand.count = static_cast<int>(seen.tiles.size()) - seenBand.first;
    if (seenBand.count > 0) seen.bands.push_back(seenBand);
  }
}

// --- What it foresees -------------------------------------------------------------------------------

Autopilot::Foresight Autopilot::Foresee(const Seen& seen, float heading, Path& path) {
  Foresight f;
  path.clear();
  Slide slide = start_;
  path.push_back({slide.position, 0.0f, slide.airborne()});
  bool judged = false;
  // Past the next gate it heads for the one after, as it will when it gets there.
  glm::quat target = Heading::FromAngle(heading);
  const bool gate = seen.gateFound && seen.gateColour != static_cast<int>(FlagColour::finish);
  const bool afterGate = seen.afterFound && gate;
  const glm::vec2 gateAim = AimFor(seen.gate, seen.gateColour);
  const glm::vec2 afterAim = AimFor(seen.after, seen.afterColour);
  // When each deer in view would bolt, seconds from now; -1 while it stands, 0 once it runs.
  bolt_.assign(seen.hazards.size(), -1.0f);
  deer_.clear();
  float maxHalf = 0.0f;
  for (std::size_t n = 0; n < seen.hazards.size(); ++n) {
    const Hazard& h = seen.hazards[n];
    maxHalf = std::max(maxHalf, h.half.y);
    if (!h.deer) continue;
    deer_.push_back(n);
    if (h.fleeing) bolt_[n] = 0.0f;
  }
  // Where the foresight stops short of the gate it plays for (the gate after once the next is passed):
  // how far it still has to go sideways for the height left.
  auto stop = [&]() {
    const glm::vec2 p = slide.position;
    if (judged && afterGate) {
      f.afterError = std::max(0.0f, std::fabs(p.x - afterAim.x) - 0.6f * std::fabs(p.y - seen.after.y));
    } else if (gate) {
      f.stopsShort = true;
      f.gateError = std::max(0.0f, std::fabs(p.x - gateAim.x) - 0.6f * std::fabs(p.y - seen.gate.y));
    }
    return f;
  };
  std::size_t behind = 0;  // the hazards before this one are behind the skier for good
  for (int i = 0; i < FORESIGHT_STEPS; ++i) {
    if (judged && afterGate) {
      glm::vec2 to = afterAim - slide.position;
      if (to.y > -0.5f) to.y = -0.5f;
      target = Heading::FromAngle(Clamp(HeadingOf(to)));
    }
    const glm::vec2 from = slide.position;
    slide.Step(target);
    const glm::vec2 p = slide.position;
    const float t = slide.time;
    path.push_back({p, t, slide.airborne()});
    const bool firm = i < FIRM_STEPS;
    // A deer bolts the way it faces once the skier is close above it; a running one keeps running.
    for (std::size_t n : deer_)
      if (bolt_[n] < 0.0f && from.y - seen.hazards[n].centre.y < DEER_BOLT_DISTANCE) bolt_[n] = t;

    // In the air the skis touch nothing.
    if (!slide.airborne()) {
      while (behind < seen.hazards.size() &&
             seen.hazards[behind].centre.y - seen.hazards[behind].half.y - CLEARANCE > p.y + BEHIND)
        ++behind;
      for (std::size_t n = behind; n < seen.hazards.size(); ++n) {
        const Hazard& h = seen.hazards[n];
        // The rest lie wholly below the skis.
        if (h.centre.y - h.half.y + 2.0f * maxHalf + CLEARANCE < p.y) break;
        if (Touches(p, h.deer ? DeerAt(h.centre, h.fleeDir, bolt_[n], t) : h.centre, h.half)) {
          (firm ? f.hits : f.hitsLater) = true;
          return stop();
        }
      }
      for (const Band& band : seen.bands) {
        const Tile* tiles = seen.tiles.data() + band.first;
        const int count = band.count;
        if (p.x < tiles[0].lip.x - 0.2f || p.x > tiles[count - 1].lip.x + 0.2f) continue;
        // The tile under the skis: the band's tiles run left to right.
        const Tile* it = std::lower_bound(tiles, tiles + count, p.x,
                                          [](const Tile& tile, float x) { return tile.lip.x < x; });
        int k = static_cast<int>(it - tiles);
        if (k == count) k = count - 1;
        if (k > 0 && std::fabs(tiles[k - 1].lip.x - p.x) < std::fabs(tiles[k].lip.x - p.x)) --k;
        const float lip = tiles[k].lip.y;
        if (from.y >= lip && p.y < lip) {
          // Over the edge: the skier lands lower, sailing on without steering until it lands.
          slide.Drop(tiles[k].drop);
          path.back() = {slide.position, t, true};
          break;
        }
        // The face itself, met from beside or below its lip, is a wall.
        if (seen.skier.y < lip + 0.7f && Touches(p, tiles[k].faceCentre, tiles[k].faceHalf)) {
          (firm ? f.hits : f.hitsLater) = true;
          return stop();
        }
      }
    }
    if (!judged && gate && p.y < seen.gate.y) {
      judged = true;
      const float margin = 0.35f;
      if (seen.gateColour == static_cast<int>(FlagColour::red) && p.x > seen.gate.x - margin)
        f.missesGate = true;
      if (seen.gateColour == static_cast<int>(FlagColour::blue) && p.x < seen.gate.x + margin)
        f.missesGate = true;
      if (f.missesGate) return f;
    }
    if (judged && afterGate && p.y < seen.after.y) {
      // How far it would be on the wrong side of the gate after.
      if (seen.afterColour == static_cast<int>(FlagColour::red))
        f.afterError = std::max(0.0f, p.x - (seen.after.x - 0.5f));
      if (seen.afterColour == static_cast<int>(FlagColour::blue))
        f.afterError = std::max(0.0f, seen.after.x + 0.5f - p.x);
      return f;
    }
  }
  return stop();
}

bool Autopilot::MeetsOnPath(const Hazard& h) const {
  // The rest of the foreseen slide, timed from now.
  const Path& path = plan_.path;
  const float now = path[plan_.along].time;
  float bolted = h.fleeing ? 0.0f : -1.0f;
  for (std::size_t i = plan_.along + 1; i < path.size(); ++i) {
    const SlidePoint& s = path[i];
    const float t = s.time - now;
    if (h.deer && bolted < 0.0f && path[i - 1].at.y - h.centre.y < DEER_BOLT_DISTANCE) bolted = t;
    if (!s.airborne && Touches(s.at, h.deer ? DeerAt(h.centre, h.fleeDir, bolted, t) : h.centre, h.half))
      return true;
  }
  return false;
}

bool Autopilot::MeetsOnPath(const Tile& t) const {
  const Path& path = plan_.path;
  for (std::size_t i = plan_.along + 1; i < path.size(); ++i) {
    const SlidePoint& s = path[i];
    if (s.airborne) continue;
    const bool under = std::fabs(s.at.x - t.lip.x) < t.faceHalf.x + 0.2f;
    if (under && path[i - 1].at.y >= t.lip.y && s.at.y < t.lip.y) return true;
    if (Touches(s.at, t.faceCentre, t.faceHalf)) return true;
  }
  return false;
}

// --- What it decides --------------------------------------------------------------------------------

bool Autopilot::PlanHolds(int64_t frame, const Player& player, bool started) {
  const Plan& plan = plan_;
  const Seen& seen = seen_;
  if (!plan.made || frame - plan.frame >= REPLAN_FRAMES || seen.deerStarted) return false;
  // Waiting for the start, the skier stands: the plan is for when it goes.
  if (!started) return true;
  if (player.snowType() != plan.snow) return false;
  // The gates it plays for.
  if (seen.gateFound != plan.gateFound || seen.afterFound != plan.afterFound ||
      seen.afterGuessed != plan.afterGuessed)
    return false;
  if (seen.gateFound &&
      (seen.gateColour != plan.gateColour || glm::distance(seen.gate, plan.gate) > GATE_MOVED))
    return false;
  if (seen.afterFound &&
      (seen.afterColour != plan.afterColour || glm::distance(seen.after, plan.after) > GATE_MOVED))
    return false;
  // The skier is where the foresight said it would be.
  const Path& path = plan.path;
  std::size_t along = plan.along;
  float nearest = glm::distance(path[along].at, seen.skier);
  for (std::size_t i = along + 1; i < path.size() && i <= plan.along + 3; ++i) {
    const float d = glm::distance(path[i].at, seen.skier);
    if (d < nearest) nearest = d, along = i;
  }
  if (nearest > STRAY || along + 1 >= path.size()) return false;
  plan_.along = along;
  // What has come into view since: only what crosses the foreseen slide is news.
  for (const Hazard& h : seen.hazards) {
    if (*h.known == plan.id) continue;
    if (MeetsOnPath(h)) return false;
    *h.known = plan.id;
    if (h.planFleeing != nullptr) *h.planFleeing = h.fleeing;
  }
  for (const Tile& t : seen.tiles) {
    if (*t.known == plan.id) continue;
    if (MeetsOnPath(t)) return false;
    *t.known = plan.id;
  }
  return true;
}

float Autopilot::MakePlan(int64_t frame, const Player& player, float line) {
  // Of the line's heading and those to either side of it, the one whose slide misses everything in view
  // and keeps the next gate's side, and then best sets up the gate after; nearer the line is better. A
  // slide that gets to the next gate beats one that is still short of it when the foresight ends.
  // Every COARSE_EVERY-th heading first, then the ones beside the best of them.
  const Seen& seen = seen_;
  start_.From(player);
  constexpr int SIDE = static_cast<int>(180.0f / CANDIDATE_STEP);
  bool tried[2 * SIDE + 1] = {};
  bool anyClear = false;
  int bestK = 0, fallbackK = 0;
  bool bestShort = true;
  float bestScore = 1.0e9f, fallbackOff = 1.0e9f;
  auto tryHeading = [&](int k) {
    if (k < -SIDE || k > SIDE || tried[k + SIDE]) return;
    tried[k + SIDE] = true;
    const float h = line + static_cast<float>(k) * CANDIDATE_STEP;
    if (h < MIN_HEADING || h > MAX_HEADING) return;
    const Foresight f = Foresee(seen, h, trial_);
    if (f.hits) return;
    const float off = std::fabs(static_cast<float>(k)) * CANDIDATE_STEP;
    if (f.missesGate) {
      if (off < fallbackOff || (off == fallbackOff && k < fallbackK)) {
        fallbackK = k, fallbackOff = off;
        std::swap(trial_, fallbackPath_);
      }
      return;
    }
    anyClear = true;
    // A gate only guessed at counts when the slide would leave it far out of reach.
    const float after = seen.afterGuessed
                            ? GUESSED_AFTER_WEIGHT * std::max(0.0f, f.afterError - GUESSED_AFTER_SLACK)
                            : AFTER_WEIGHT * f.afterError;
    // Short of the next gate, what counts is how far it still has to go sideways to get there.
    const float score = (f.stopsShort ? AFTER_WEIGHT * f.gateError : after) +
                        (f.hitsLater ? LATER_HIT_COST : 0.0f) + off * OFF_LINE_COST;
    const bool better =
        f.stopsShort != bestShort ? !f.stopsShort : score < bestScore || (score == bestScore && k < bestK);
    if (better) {
      bestK = k, bestScore = score, bestShort = f.stopsShort;
      std::swap(trial_, best_);
    }
  };
  for (int k = -SIDE / COARSE_EVERY * COARSE_EVERY; k <= SIDE; k += COARSE_EVERY) tryHeading(k);
  if (anyClear) {
    // Halve the gap about the best until it is one heading wide.
    for (int gap = COARSE_EVERY / 2; gap >= 1; gap /= 2) {
      const int around = bestK;
      tryHeading(around - gap);
      tryHeading(around + gap);
    }
  } else {
    // Nothing clear among the coarse headings: a narrow way through may lie between them.
    for (int k = -SIDE; k <= SIDE; ++k) tryHeading(k);
  }

  ++plans_;
  Plan& plan = plan_;
  plan.made = true;
  plan.id = plans_;
  plan.frame = frame;
  plan.snow = player.snowType();
  plan.gateFound = seen.gateFound, plan.gate = seen.gate, plan.gateColour = seen.gateColour;
  plan.afterFound = seen.afterFound, plan.after = seen.after, plan.afterColour = seen.afterColour;
  plan.afterGuessed = seen.afterGuessed;
  plan.along = 0;
  if (anyClear) {
    plan.heading = line + static_cast<float>(bestK) * CANDIDATE_STEP;
    std::swap(plan.path, best_);
  } else if (fallbackOff < 1.0e9f) {
    plan.heading = line + static_cast<float>(fallbackK) * CANDIDATE_STEP;
    std::swap(plan.path, fallbackPath_);
  } else {
    // Every heading meets something: the line, and look again next frame.
    plan.heading = line;
    plan.made = false;
  }
  for (const Hazard& h : seen.hazards) {
    *h.known = plan.id;
    if (h.planFleeing != nullptr) *h.planFleeing = h.fleeing;
  }
  for (const Tile& t : seen.tiles) *t.known = plan.id;
  return plan.heading;
}

float Autopilot::HeadingFor(const Seen& seen) const {
  if (!seen.gateFound) return 180.0f;
  // The line: beside the next gate, then beside the one after. The skier chases a point a little way
  // along it, so it starts the next turn just before it reaches a gate instead of after.
  const glm::vec2 first = AimFor(seen.gate, seen.gateColour);
  const float speed = glm::length(seen.motion) / (static_cast<float>(TRACK - 1) / 60.0f);
  const float lookAhead = std::clamp(speed * LOOK_AHEAD_SECONDS, MIN_LOOK_AHEAD, MAX_LOOK_AHEAD);
  glm::vec2 chase = first;
  const float toFirst = glm::length(first - seen.skier);
  if (toFirst < lookAhead && seen.afterFound && !seen.afterGuessed) {
    const glm::vec2 second = AimFor(seen.after, seen.afterColour);
    const glm::vec2 leg = second - first;
    const float legLength = glm::length(leg);
    if (legLength > 1.0e-3f) chase = first + leg * (std::min(lookAhead - toFirst, legLength) / legLength);
  } else if (toFirst > 1.0e-3f) {
    chase = seen.skier + (first - seen.skier) * (std::min(lookAhead, toFirst) / toFirst);
  }
  glm::vec2 to = chase - seen.skier;
  if (to.y > -0.5f) to.y = -0.5f;
  float wanted = HeadingOf(to);
  // Lead the turn by how far the slide is off the line to the chased point.
  if (glm::length(seen.motion) > 1.0e-3f) {
    float off = Difference(wanted, HeadingOf(seen.motion));
    wanted += std::clamp(off * LEAD, -MAX_LEAD, MAX_LEAD);
  }
  return Clamp(wanted);
}

// --- What it does -----------------------------------------------------------------------------------

void Autopilot::Swipe(int64_t frame, float heading, bool started) {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (gestureOn_) {
    const int64_t age = frame - gestureStart_;
    if (age == HOLD_FRAMES) {
      Input::Push(InputEvent::Move(FINGER, gestureTo_));
    } else if (age >= 2 * HOLD_FRAMES) {
      Input::Push(InputEvent::Up(FINGER, gestureTo_));
      gestureOn_ = false;
      askedHeading_ = gestureHeading_;
      askedOnce_ = true;
      // The finger stays off long enough for a step to see it gone, so the next swipe is a new touch.
      nextGestureFrame_ = frame + HOLD_FRAMES + 1;
    }
    return;
  }
  if (frame < nextGestureFrame_) return;
  // Until the run has taken a swipe as its start, keep flicking.
  if (started && askedOnce_ && std::fabs(Difference(heading, askedHeading_)) < RESTEER_DEGREES) return;
  const float rad = heading / RAD_TO_DEG;
  const glm::vec2 direction(-std::sin(rad), std::cos(rad));
  gestureFrom_ = SWIPE_ORIGIN * screen;
  gestureTo_ = gestureFrom_ + direction * (SWIPE_INCHES * Screen::dpi());
  gestureHeading_ = heading;
  gestureStart_ = frame;
  gestureOn_ = true;
  ++gestures_;
  Input::Push(InputEvent::Down(FINGER, gestureFrom_));
}

void Autopilot::Hold(int64_t frame, float heading, bool started) {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (!thumbDown_) {
    if (frame < nextGestureFrame_) return;
    thumb_ = THUMB_REST * screen;
    thumbOriginX_ = thumb_.x;
    thumbDown_ = true;
    thumbDownFrame_ = frame;
    ++gestures_;
    Input::Push(InputEvent::Down(FINGER, thumb_));
    return;
  }
  if (!started) {
    // The run did not take the touch (too early after the set-up): lift and try again.
    if (frame - thumbDownFrame_ > 20) {
      Input::Push(InputEvent::Up(FINGER, thumb_));
      thumbDown_ = false;
      nextGestureFrame_ = frame + HOLD_FRAMES + 1;
    }
    return;
  }
  // The skier's heading follows the thumb's travel from where it rested, 175 degrees to the inch.
  const float x = thumbOriginX_ + (heading - 180.0f) / 175.0f * Screen::dpi();
  if (std::fabs(x - thumb_.x) > 0.25f) {
    thumb_.x = x;
    Input::Push(InputEvent::Move(FINGER, thumb_));
  }
}

void Autopilot::BeforeFrame(Engine& engine) {
  if (ended_) return;
  const int64_t frame = engine.frameCount();
  // The race camera stays the same through a run; it is looked up again only once it is gone.
  Camera* camera = camera_.Get();
  if (camera == nullptr || !camera->enabled() || !camera->gameObject().activeInHierarchy()) {
    camera = Camera::main();
    camera_ = camera;
  }
  GM* gm = GM::Instance();
  const Player* player = Player::Instance();
  if (camera == nullptr || gm == nullptr || player == nullptr || player->shadow == nullptr) return;
  Look(*camera, *player);

  // The try is over: let go.
  if (gm->raceComplete || player->hitObstacle) {
    if (thumbDown_ || gestureOn_) Input::Push(InputEvent::Up(FINGER, swipeMode_ ? gestureTo_ : thumb_));
    thumbDown_ = gestureOn_ = false;
    ended_ = true;
    return;
  }
  wanted_ = PlanHolds(frame, *player, gm->raceStarted) ? plan_.heading
                                                       : MakePlan(frame, *player, HeadingFor(seen_));
  if (swipeMode_) {
    Swipe(frame, wanted_, gm->raceStarted);
  } else {
    // Before the start the thumb's travel means nothing: it rests until the run takes it.
    Hold(frame, gm->raceStarted ? wanted_ : 180.0f, gm->raceStarted);
  }
}

}  // namespace fl
