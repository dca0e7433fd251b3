#pragma once
// The point the map camera looks at. It scrolls the mountain map up and down under a one-finger drag
// (the mouse, on the desktop, and its wheel), coasts on after a flick, is pulled back by a rubber band
// beyond the two ends of the scroll range, and glides to a height it is sent to. Whenever it moves it
// slides the map builder's windows of trees, run buttons with their lines, and cliff tiles, so that they
// always cover STREAM_MARGIN world units above and below it: instances leaving one end of a window are
// placed at the entries coming in at the other end, so nothing is created or destroyed while scrolling.
// It also tells the run buttons when a touch has turned into a scroll, and keeps the map's colour grade
// on the run nearest the middle of the view.
//
// Everything runs in the physics step. Three modes: dragging (a touch that began while input was
// allowed), coasting (no touch: inertia and the rubber band) and gliding (`transitioning`, both limits
// collapsed onto the height it glides to).

#include <vector>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"

namespace fl {

class Camera;
class ColorCorrectionManager;
class MapSpawner;

class MapCameraTarget : public Singleton<MapCameraTarget> {
 public:
  static constexpr const char* TypeName = "MapCameraTarget";

  // The windows reach this far above and below the target.
  static constexpr float STREAM_MARGIN = 300.0f;
  // Beyond a limit a drag is damped to nothing over this distance.
  static constexpr float DRAG_DAMP_DISTANCE = 200.0f;
  // A coast slower than this (world units per second) stops at once.
  static constexpr float STOP_SPEED = 45.0f;
  // The rubber band's pull at a limit (units per second) and at 40,000 units beyond it.
  static constexpr float BAND_BASE_SPEED = 100.0f;
  static constexpr float BAND_FAR_SPEED = 200000.0f;
  static constexpr float BAND_FAR_DISTANCE = 40000.0f;
  // Extra damping beyond a limit: from 0.15 at the limit to 0.5 at 400 units.
  static constexpr float BAND_DAMPING = 0.15f;
  static constexpr float BAND_DAMPING_RANGE = 0.35f;
  static constexpr float BAND_DAMPING_DISTANCE = 400.0f;
  // A glide ends this close to its height; a finger held down ends it after GLIDE_HOLD_FRAMES frames.
  static constexpr float GLIDE_ARRIVAL = 1.0f;
  static constexpr int GLIDE_HOLD_FRAMES = 5;
  // The touch heights a flick is measured over.
  static constexpr int FLICK_POINTS = 3;
  // World units the map scrolls for one notch of the mouse wheel.
  static constexpr float WHEEL_UNITS = 40.0f;

  // --- Authored ----------------------------------------------------------------------------------------
  Camera* mapCamera = nullptr;
  // The grade of the map camera; none leaves the colours alone.
  ColorCorrectionManager* colorGrade = nullptr;
  float resistance = 0.98f;

  // --- State -------------------------------------------------------------------------------------------
  // Positive moves the view down the mountain (towards lower y).
  float velocity = 0.0f;
  float previousTouchY = 0.0f;
  // World units per screen pixel.
  float screenToWorldScale = 1.0f;
  int currTreeTop = 0;
  int currTreeBot = 0;
  int currButtonTop = 0;
  int currButtonBot = 0;
  int currCliffTop = 0;
  int currCliffBot = 0;
  // The scroll range in force; the rubber band acts outside it.
  float cameraTopLimit = -1000.0f;
  float cameraBotLimit = -2000.0f;
  bool transitioning = false;
  MapSpawner* ms = nullptr;
  // The real scroll range, kept while a glide replaces the limits.
  float actualTop = -1000.0f;
  float actualBot = -2000.0f;
  std::vector<float> prevTouchPoints;

  MapCameraTarget();

  // Glides to world height y, replacing a glide under way.
  void SetTargetPos(float y);
  void SetLimits();
  // Whether a touch may scroll the map: not while it glides, nor while a menu or a message is open over
  // the map.
  bool CanInput() const;
  // The position in the button window of the first button below the target (the last when none is).
  int GetButtonClosestToCenter() const;

  // One physics step of `dt` seconds: input, inertia and the rubber band, then the move and the windows.
  void Step(float dt);
  // Moves the target by d (positive is down the mountain) and slides the windows after it.
  void Move(float d);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void MeasureScreen();
  void StreamUp(float y);
  void StreamDown(float y);
  void MarkButtonsMoved(float y);
  Sequence MoveToTarget(float y);

  int measuredHeight_ = -1;
  // The current touch began while the map took input.
  bool dragging_ = false;
};

}  // namespace fl
