/*
 * Places the arrow for the next gate once per physics step. The step first decides from the full
 * camera view whether the arrow is needed and refills its timer, then shrinks the view for a
 * thumb, and last places, tints, turns and scales the arrow while the timer runs. GM supplies the
 * gate through nextPole; currentPole remembers it so that the arrow can stay up after the gate is
 * visible.
 */
#include "race/FlagIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ComfortSettings.h"
#include "foundation/Helper2D.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/Player.h"
#include "world/GameLayers.h"

namespace fl {

namespace {
// The part of the slope the player can see: left, bottom, width, height.
struct View {
  float left, bottom, width, height;
  bool Contains(glm::vec2 p, float verticalMargin) const {
    return left <= p.x && p.x < left + width && bottom - verticalMargin <= p.y &&
           p.y < bottom + height + verticalMargin;
  }
};
}  // namespace

// At distance 0 the scale is 1, at 16 it is 0.5, and from 24 on it stays at 0.4.
float FlagIndicator::ScaleFor(float distance) {
  return std::max(16.0f / (distance + 16.0f), 0.4f);
}

void FlagIndicator::SetToInactive() {
  activeTimer = 0.0f;
  currentPole = nullptr;
  transform().SetPosition(PARKED);
}

void FlagIndicator::Awake() {
  if (spriteRenderer == nullptr) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void FlagIndicator::FixedUpdate() {
  activeTimer -= Time::fixedDeltaTime();
  const Camera* camera = Camera::main();
  const GM* gm = GM::Instance();
  const Player* player = Player::Instance();
  if (camera == nullptr || gm == nullptr || player == nullptr) return;

  const Bounds bounds = Helper2D::OrthographicBounds(*camera);
  View view{bounds.center.x - bounds.extents.x, bounds.center.y - bounds.extents.y, bounds.extents.x * 2.0f,
            bounds.extents.y * 2.0f};

  const Pole* next = gm->nextPole;
  // The timer is refilled on every step the gate is out of view, so SHOW_TIME is counted from the
  // last such step.
  if (next != nullptr && next->colour != FlagColour::finish &&
      !view.Contains(glm::vec2(next->transform().position()), VERTICAL_MARGIN)) {
    activeTimer = SHOW_TIME;
    currentPole = gm->nextPole;
  }

  // The thumb covers the bottom of the screen in touch mode: what lies under it is not seen.
  if (!gm->swipeMode && Input::touchCount() > 0) {
    const glm::vec2 touch = Input::GetTouch(0).position;
    const float v = camera->ScreenToViewportPoint({touch.x, touch.y, 0.0f}).y;
    const float thumbY = view.bottom + view.height * v;
    // The rectangle shrinks evenly about the view's centre: with the centre at 0 and the thumb at
    // -6, it runs from -3.5 to 3.5. Only the placement below uses it.
    view.bottom = thumbY + THUMB_MARGIN;
    view.height = 2.0f * (bounds.center.y - thumbY) - 2.0f * THUMB_MARGIN;
  }

  if (activeTimer <= 0.0f || currentPole == nullptr) {
    transform().SetPosition(PARKED);
    return;
  }

  const glm::vec3 gate = currentPole->transform().position();
  const glm::vec3 skier = player->transform().position();
  if (view.Contains(glm::vec2(gate), 0.0f)) {
    transform().SetPosition({gate.x, gate.y, 0.0f});
  } else {
    const glm::vec2 toGate = glm::vec2(gate) - glm::vec2(skier);
    // A zero direction has no edge to find, and when the ray hits nothing the arrow keeps its last
    // position.
    if (toGate != glm::vec2(0.0f)) {
      const RaycastHit2D hit = Physics2D::Raycast(glm::vec2(skier), toGate, RAY_LENGTH,
                                                  GameLayers::Mask(GameLayers::ScreenEdge()));
      if (hit) transform().SetPosition({hit.point.x, hit.point.y, 0.0f});
    }
  }

  if (spriteRenderer != nullptr) {
    spriteRenderer->color = currentPole->colour == FlagColour::blue ? blueFlagColour : redFlagColour;
  }
  const glm::vec2 toGate = glm::vec2(gate) - glm::vec2(skier);
  const float turn = glm::degrees(std::atan2(toGate.y, toGate.x));
  Helper2D::SetEulerZ(transform(), turn);
  if (shapeRenderer != nullptr) {
    const bool show = ComfortSettings::GateShapes();
    if (shapeRenderer->enabled() != show) shapeRenderer->SetEnabled(show);
    shapeRenderer->flipX = currentPole->colour == FlagColour::blue;
    // Undoes the arrow's own turn, so the shape stays upright and its left or right still reads as
    // such on the screen.
    Helper2D::SetLocalEulerZ(shapeRenderer->transform(), -turn);
  }
  // Measured from where the arrow was just put, so on the gate itself the scale is 1.
  const float s = ScaleFor(glm::distance(glm::vec2(transform().position()), glm::vec2(gate)));
  transform().SetLocalScale({s, s, 1.0f});
}

void FlagIndicator::RemapReferences(const CloneMap& map) {
  map.Remap(spriteRenderer);
  map.Remap(shapeRenderer);
}

}  // namespace fl
