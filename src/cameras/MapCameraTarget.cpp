#include "cameras/MapCameraTarget.h"

#include <algorithm>
#include <cmath>

#include "cameras/ColorCorrectionManager.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "frontend/MapButton.h"
#include "frontend/MapLevelButton.h"
#include "frontend/MapLine.h"
#include "frontend/PerformanceManager.h"
#include "frontend/SceneManager.h"
#include "world/CliffTile.h"
#include "world/MapSpawner.h"
#include "world/RandomSprite.h"

namespace fl {

namespace {

// How far beyond a limit a drag still moves the map: 1 at the limit, 0 from DRAG_DAMP_DISTANCE on.
float DragFactor(float p, float top, float bottom) {
  if (p < bottom) {
    const float e = p - bottom;
    return e < -MapCameraTarget::DRAG_DAMP_DISTANCE ? 0.0f : 1.0f + e / MapCameraTarget::DRAG_DAMP_DISTANCE;
  }
  if (p > top) {
    const float e = p - top;
    return e > MapCameraTarget::DRAG_DAMP_DISTANCE ? 0.0f : 1.0f - e / MapCameraTarget::DRAG_DAMP_DISTANCE;
  }
  return 1.0f;
}

}  // namespace

MapCameraTarget::MapCameraTarget() {
  prevTouchPoints.reserve(FLICK_POINTS + 1);
}

void MapCameraTarget::Awake() {
  if (ms == nullptr) ms = MapSpawner::Instance();
  SetLimits();
  prevTouchPoints.reserve(FLICK_POINTS + 1);
}

void MapCameraTarget::Start() {
  MeasureScreen();
}

void MapCameraTarget::MeasureScreen() {
  measuredHeight_ = Screen::height();
  if (mapCamera == nullptr) return;
  const float y0 = mapCamera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).y;
  const float y1 = mapCamera->ScreenToWorldPoint({0.0f, 1.0f, 0.0f}).y;
  screenToWorldScale = (y1 - y0) * PerformanceManager::inputMultiplier;
}

void MapCameraTarget::SetLimits() {
  actualTop = cameraTopLimit;
  actualBot = cameraBotLimit;
}

bool MapCameraTarget::CanInput() const {
  if (transitioning) return false;
  // Not under a menu or a message open over the map.
  const SceneManager* scenes = SceneManager::Instance();
  return scenes == nullptr || !scenes->OverlayOpen();
}

int MapCameraTarget::GetButtonClosestToCenter() const {
  if (ms == nullptr || ms->activeButtons.empty()) return 0;
  const float y = transform().position().y;
  const int count = static_cast<int>(ms->activeButtons.size());
  for (int k = 0; k < count; ++k)
    if (ms->GetButtonPositionAtIndex(currButtonTop + k).y < y) return k;
  return count - 1;
}

void MapCameraTarget::FixedUpdate() {
  Step(Time::deltaTime());
}

void MapCameraTarget::Step(float dt) {
  if (dt <= 0.0f) return;
  // The window may have been resized since the last step.
  if (Screen::height() != measuredHeight_) MeasureScreen();
  const float p = transform().position().y;
  float d = 0.0f;
  bool coasting = true;
  if (Input::touchCount() == 0 || !CanInput()) dragging_ = false;
  if (Input::touchCount() > 0 && CanInput()) {
    const Touch& touch = Input::GetTouch(0);
    // Only a touch that began while the map took input drags it: one held through a glide has no height
    // to measure from, and would throw the map.
    const float ty = touch.position.y;
    const TouchPhase phase =
        touch.phase != TouchPhase::Began && !dragging_ ? TouchPhase::Canceled : touch.phase;
    switch (phase) {
      case TouchPhase::Began:
        dragging_ = true;
        prevTouchPoints.clear();
        prevTouchPoints.push_back(ty);
        previousTouchY = ty;
        if (ms != nullptr)
          for (MapLevelButton* b : ms->activeButtons)
            if (b != nullptr && b->button != nullptr) {
              b->button->moved = false;
              b->button->yPos = p;
            }
        coasting = false;
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        velocity = (ty - previousTouchY) * screenToWorldScale / dt;
        velocity *= DragFactor(p, cameraTopLimit, cameraBotLimit);
        previousTouchY = ty;
        prevTouchPoints.push_back(ty);
        if (static_cast<int>(prevTouchPoints.size()) > FLICK_POINTS)
          prevTouchPoints.erase(prevTouchPoints.begin());
        coasting = false;
        break;
      case TouchPhase::Ended:
        dragging_ = false;
        // The flick: how fast the finger went over its last few heights.
        if (!prevTouchPoints.empty())
          velocity = (ty - prevTouchPoints.front()) * screenToWorldScale / dt /
                     static_cast<float>(prevTouchPoints.size());
        coasting = false;
        break;
      case TouchPhase::Canceled:
        break;
    }
  }
  if (coasting) {
    float b = 0.0f;
    if (p < cameraBotLimit) {
      const float e = p - cameraBotLimit;
      const float k = std::clamp(e, -BAND_FAR_DISTANCE, 0.0f);
      d = -BAND_BASE_SPEED * dt + k * (-BAND_FAR_SPEED * dt + BAND_BASE_SPEED * dt) / -BAND_FAR_DISTANCE;
      b = BAND_DAMPING + BAND_DAMPING_RANGE * std::min(-e, BAND_DAMPING_DISTANCE) / BAND_DAMPING_DISTANCE;
    } else if (p > cameraTopLimit) {
      const float e = p - cameraTopLimit;
      const float k = std::clamp(e, 0.0f, BAND_FAR_DISTANCE);
      d = BAND_BASE_SPEED * dt + k * (BAND_FAR_SPEED * dt - BAND_BASE_SPEED * dt) / BAND_FAR_DISTANCE;
      b = BAND_DAMPING + BAND_DAMPING_RANGE * std::min(e, BAND_DAMPING_DISTANCE) / BAND_DAMPING_DISTANCE;
    }
    velocity *= resistance - b;
    if (std::fabs(velocity) > 0.0f && std::fabs(velocity) < STOP_SPEED) velocity = 0.0f;
    // The mouse wheel scrolls as a drag would, damped beyond the limits in the same way.
    const float wheel = Input::scrollDelta();
    if (wheel != 0.0f && CanInput())
      d += -wheel * WHEEL_UNITS * DragFactor(p, cameraTopLimit, cameraBotLimit);
  }
  d += velocity * dt;
  Move(d);
}

void MapCameraTarget::Move(float d) {
  if (d == 0.0f) return;
  glm::vec3 at = transform().position();
  at.y -= d;
  transform().SetPosition(at);
  if (ms == nullptr || !ms->built()) return;
  if (d < 0.0f) {
    StreamUp(at.y);
  } else {
    StreamDown(at.y);
  }
  MarkButtonsMoved(at.y);
  if (colorGrade != nullptr && !ms->activeButtons.empty()) {
    const MapLevelButton* centre = ms->activeButtons[static_cast<size_t>(GetButtonClosestToCenter())];
    if (centre != nullptr) colorGrade->SetMapColorValues(centre->levelNum());
  }
}

// Each window slides by as many entries as it needs in one go: the instances leaving one end are turned
// round to the other end in a single rotation and placed at their new entries, which is what moving them
// one at a time would give. A jump longer than the window places every instance anew.
namespace {

template <class T, class Place>
void SlideUp(std::vector<T*>& window, int n, int newTop, const Place& place) {
  const int size = static_cast<int>(window.size());
  if (n <= 0 || size == 0) return;
  const int moved = std::min(n, size);
  if (moved < size) std::rotate(window.rbegin(), window.rbegin() + moved, window.rend());
  for (int k = 0; k < moved; ++k)
    if (window[static_cast<size_t>(k)] != nullptr) place(*window[static_cast<size_t>(k)], newTop + k);
}

template <class T, class Place>
void SlideDown(std::vector<T*>& window, int n, int newTop, const Place& place) {
  const int size = static_cast<int>(window.size());
  if (n <= 0 || size == 0) return;
  const int moved = std::min(n, size);
  if (moved < size) std::rotate(window.begin(), window.begin() + moved, window.end());
  for (int k = size - moved; k < size; ++k)
    if (window[static_cast<size_t>(k)] != nullptr) place(*window[static_cast<size_t>(k)], newTop + k);
}

}  // namespace

void MapCameraTarget::StreamUp(float y) {
  MapSpawner& m = *ms;
  const float reach = y + STREAM_MARGIN;
  // The trees keep their pictures: only their places change.
  auto tree = [&m](RandomSprite& t, int i) { m.PlaceTree(t, i); };
  auto button = [&m](MapLevelButton& b, int i) { m.PlaceButton(b, i); };
  auto line = [&m](MapLine& l, int i) { m.PlaceLine(l, i, i + 1); };
  auto cliff = [&m](CliffTile& c, int i) { m.PlaceCliff(c, i); };

  int n = 0;
  while (currTreeTop - n > 0 && m.GetTreePositionAtIndex(currTreeTop - n).y < reach) ++n;
  currTreeTop -= n;
  currTreeBot -= n;
  SlideUp(m.activeTrees, n, currTreeTop, tree);

  n = 0;
  while (currButtonTop - n >= 1 && m.GetButtonPositionAtIndex(currButtonTop - n).y < reach) ++n;
  currButtonTop -= n;
  currButtonBot -= n;
  SlideUp(m.activeButtons, n, currButtonTop, button);
  SlideUp(m.activeLines, n, currButtonTop, line);

  n = 0;
  while (currCliffTop - n >= 1 && m.GetCliffDataAtIndex(currCliffTop - n).yVal < reach) ++n;
  currCliffTop -= n;
  currCliffBot -= n;
  SlideUp(m.activeCliffs, n, currCliffTop, cliff);
}

void MapCameraTarget::StreamDown(float y) {
  MapSpawner& m = *ms;
  const float reach = y - STREAM_MARGIN;
  auto tree = [&m](RandomSprite& t, int i) { m.PlaceTree(t, i); };
  auto button = [&m](MapLevelButton& b, int i) { m.PlaceButton(b, i); };
  auto line = [&m](MapLine& l, int i) { m.PlaceLine(l, i, i + 1); };
  auto cliff = [&m](CliffTile& c, int i) { m.PlaceCliff(c, i); };

  const int trees = m.GetTreePositionsLength();
  int n = 0;
  while (currTreeBot + n < trees - 1 && m.GetTreePositionAtIndex(currTreeBot + n).y > reach) ++n;
  currTreeTop += n;
  currTreeBot += n;
  SlideDown(m.activeTrees, n, currTreeTop, tree);

  const int buttons = m.GetButtonPositionsLength();
  n = 0;
  while (currButtonBot + n < buttons - 1 && m.GetButtonPositionAtIndex(currButtonBot + n).y > reach) ++n;
  currButtonTop += n;
  currButtonBot += n;
  SlideDown(m.activeButtons, n, currButtonTop, button);
  SlideDown(m.activeLines, n, currButtonTop, line);

  const int cliffs = m.GetCliffDataLength();
  n = 0;
  while (currCliffBot + n < cliffs - 1 && m.GetCliffDataAtIndex(currCliffBot + n).yVal > reach) ++n;
  currCliffTop += n;
  currCliffBot += n;
  SlideDown(m.activeCliffs, n, currCliffTop, cliff);
}

void MapCameraTarget::MarkButtonsMoved(float y) {
  for (MapLevelButton* b : ms->activeButtons)
    if (b != nullptr && b->button != nullptr) b->button->OnMove(y);
}

void MapCameraTarget::SetTargetPos(float y) {
  StopSequence("MoveToTarget");
  StartSequence(MoveToTarget(y), "MoveToTarget");
}

Sequence MapCameraTarget::MoveToTarget(float y) {
  transitioning = true;
  cameraTopLimit = y;
  cameraBotLimit = y;
  int frames = 0;
  while (std::fabs(transform().position().y - y) > GLIDE_ARRIVAL) {
    ++frames;
    // A finger held down takes the map back once the glide has had a few frames.
    if (frames > GLIDE_HOLD_FRAMES && Input::touchCount() > 0) break;
    co_await WaitForNextFrame{};
  }
  cameraTopLimit = actualTop;
  cameraBotLimit = actualBot;
  transitioning = false;
}

void MapCameraTarget::OnDisable() {
  // A glide cut short by the map being put away must not leave the limits collapsed.
  if (transitioning) {
    cameraTopLimit = actualTop;
    cameraBotLimit = actualBot;
    transitioning = false;
  }
}

void MapCameraTarget::RemapReferences(const CloneMap& map) {
  map.Remap(mapCamera);
  map.Remap(colorGrade);
  map.Remap(ms);
}

}  // namespace fl
