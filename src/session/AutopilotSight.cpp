#include "session/AutopilotSight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "hazards/Chaser.h"
#include "hazards/Deer.h"
#include "hazards/Targeter.h"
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

// Where it expects a gate it cannot see yet, from the one before it.
constexpr float UNSEEN_GATE_ACROSS = 3.5f;
constexpr float UNSEEN_GATE_BELOW = 18.0f;

}  // namespace

void AutopilotSight::View::Set(const Camera& camera) {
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
  for (const glm::vec2 corner : {glm::vec2(-RIM_X, -RIM_Y), glm::vec2(1.0f + RIM_X, -RIM_Y),
                                 glm::vec2(-RIM_X, 1.0f + RIM_Y), glm::vec2(1.0f + RIM_X, 1.0f + RIM_Y)}) {
    const glm::vec2 v = corner - origin;
    const glm::vec2 w = anchor + glm::vec2(ey.y * v.x - ey.x * v.y, ex.x * v.y - ex.y * v.x) / det;
    minX = std::min(minX, w.x - 1.0f), maxX = std::max(maxX, w.x + 1.0f);
    minY = std::min(minY, w.y - 1.0f), maxY = std::max(maxY, w.y + 1.0f);
  }
}

void AutopilotSight::FindCourse(const Scene& scene, const CourseKey& key) {
  Course& c = course_;
  c.key = key;
  c.stale = false;
  c.poles.clear();
  c.solids.clear();
  c.deer.clear();
  c.chasers.clear();
  c.gunships.clear();
  c.tiles.clear();
  c.cliffs.clear();
  // The scene keeps a list of each of these types, so the course is found without looking at every
  // component of the scene.
  scene.FindAll(foundPoles_, true);
  for (Pole* pole : foundPoles_)
    c.poles.push_back({pole, glm::vec2(pole->transform().position()), c.poles.size()});
  scene.FindAll(foundObstacles_, true);
  for (Obstacle* o : foundObstacles_) {
    // Trees and deer by their trunks and bodies; a cliff's own body is its band, below.
    if (!o->isSolid || o->isCliff) continue;
    if (Chaser* chaser = o->gameObject().GetComponent<Chaser>()) {
      const CircleCollider2D* body = o->gameObject().GetComponent<CircleCollider2D>();
      c.chasers.push_back({chaser, body != nullptr ? body->radius.get() : 0.5f, 0});
      continue;
    }
    BoxCollider2D* box = o->gameObject().GetComponent<BoxCollider2D>();
    if (Deer* deer = o->gameObject().GetComponent<Deer>()) {
      c.deer.push_back({o->transform().position().y, o, deer, box});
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
      s.centre = s.at + box->offset.get() * size;
      s.half = box->size.get() * size * 0.5f;
    }
    c.solids.push_back(s);
  }
  scene.FindAll(foundGunships_, true);
  for (Targeter* gunship : foundGunships_) c.gunships.push_back({Handle<Targeter>(gunship), 0});
  scene.FindAll(foundCliffs_, true);
  for (CliffController* cliff : foundCliffs_) {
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
  std::sort(c.solids.begin(), c.solids.end(), [](const Solid& a, const Solid& b) { return a.at.y < b.at.y; });
  std::sort(c.deer.begin(), c.deer.end(),
            [](const DeerOnCourse& a, const DeerOnCourse& b) { return a.y < b.y; });
  // Flags at the same height (the finish line's two) keep the scene's order, which picks the gate.
  std::sort(c.poles.begin(), c.poles.end(), [](const PoleOnCourse& a, const PoleOnCourse& b) {
    return a.at.y < b.at.y || (a.at.y == b.at.y && a.order < b.order);
  });
  // Room for everything the course could show at once, so no frame of the run grows a buffer.
  const std::size_t hazards = c.solids.size() + c.deer.size() + c.chasers.size() + c.gunships.size();
  seen_.hazards.reserve(hazards);
  seen_.tiles.reserve(c.tiles.size());
  seen_.bands.reserve(c.cliffs.size());
  flags_.reserve(c.poles.size() + 1);
}

void AutopilotSight::LookAtHunters(Seen& seen) {
  seen.crosshairFound = false;
  // A chaser charging across the screen runs on at its speed: it is seen where it is and where it goes.
  for (ChaserOnSlope& h : course_.chasers) {
    const Chaser* chaser = h.chaser.Get();
    if (chaser == nullptr || !chaser->isActiveAndEnabled() || !chaser->crossCharging) continue;
    const glm::vec2 p(chaser->transform().position());
    if (!view_.Shows(p)) continue;
    Hazard hazard;
    hazard.centre = p;
    hazard.half = glm::vec2(h.radius);
    hazard.known = &h.known;
    hazard.mover = true;
    hazard.moverSpeed = chaser->chargeVelocity.x;
    seen.hazards.push_back(hazard);
  }
  // The crosshair: where a shot would land.
  for (Course::GunshipOnSlope& g : course_.gunships) {
    const Targeter* gunship = g.gunship.Get();
    if (gunship == nullptr || !gunship->isActiveAndEnabled() || gunship->target == nullptr) continue;
    if (!gunship->target->gameObject().activeInHierarchy()) continue;
    const glm::vec2 p(gunship->target->position());
    if (!view_.Shows(p)) continue;
    seen.crosshairFound = true;
    seen.crosshair = p;
    // Where it sits a shot may land: the slide keeps off that spot.
    Hazard hazard;
    hazard.centre = p;
    hazard.half = glm::vec2(Targeter::ON_TARGET);
    hazard.known = &g.known;
    seen.hazards.push_back(hazard);
  }
}

void AutopilotSight::Look(const Camera& camera, const Player& player, int plan) {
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
  // Only the flags within the screen's heights are looked at; below the skier is where they count.
  const float poleTop = std::min(view_.maxY, seen.skier.y);
  auto lowPole = std::lower_bound(course_.poles.begin(), course_.poles.end(), view_.minY,
                                  [](const PoleOnCourse& f, float y) { return f.at.y < y; });
  for (auto it = lowPole; it != course_.poles.end() && it->at.y <= poleTop; ++it) {
    const Pole* pole = it->pole.Get();
    if (pole == nullptr || !pole->gameObject().activeInHierarchy()) continue;
    const glm::vec2 p(pole->transform().position());
    // Gates stand still; one that has been moved means the course has changed under the cache.
    if (p != it->at) course_.stale = true;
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
    // Trees stand still: only one where the screen shows is looked up.
    if (!view_.Shows(s.at)) continue;
    const Obstacle* o = s.obstacle.Get();
    if (o == nullptr || !o->enabled() || !o->gameObject().activeInHierarchy()) continue;
    // One that has been moved means the course has changed under the cache.
    if (glm::vec2(o->transform().position()) != s.at) {
      course_.stale = true;
      continue;
    }
    seen.hazards.push_back({s.centre, s.half, false, 0.0f, false, &s.known, nullptr});
  }
  // Deer, which move across the slope: where they are now, of those within the screen's heights.
  auto lowDeer = std::lower_bound(course_.deer.begin(), course_.deer.end(), view_.minY,
                                  [](const DeerOnCourse& d, float y) { return d.y < y; });
  for (auto it = lowDeer; it != course_.deer.end() && it->y <= view_.maxY; ++it) {
    DeerOnCourse& d = *it;
    // The body and the deer are looked up only for one in view.
    const Obstacle* o = d.obstacle.Get();
    if (o == nullptr || !o->enabled() || !o->gameObject().activeInHierarchy()) continue;
    const glm::vec2 p(o->transform().position());
    // One put elsewhere on the slope means the course has changed under the cache.
    if (p.y != d.y) course_.stale = true;
    if (!view_.Shows(p)) continue;
    const Deer* deer = d.deer.Get();
    if (deer == nullptr) continue;
    Hazard h;
    h.centre = p;
    h.half = glm::vec2(0.25f);
    if (const BoxCollider2D* box = d.box.Get()) {
      const glm::vec3 scale = o->transform().lossyScale();
      const glm::vec2 s(std::fabs(scale.x), std::fabs(scale.y));
      h.centre = p + box->offset.get() * s;
      h.half = box->size.get() * s * 0.5f;
    }
    h.deer = true;
    // A deer faces the way it will run.
    h.fleeDir = o->transform().localScale().x < 0.0f ? 1.0f : -1.0f;
    h.fleeing = deer->currentState == Deer::FLEEING;
    h.known = &d.known;
    h.planFleeing = &d.fleeing;
    if (h.fleeing && !d.fleeing && d.known == plan) seen.deerStarted = true;
    seen.hazards.push_back(h);
  }
  LookAtHunters(seen);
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

}  // namespace fl
