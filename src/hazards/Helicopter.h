#pragma once
// The story's helicopter. It flies in beside the skier to drop a character off, or flies over the slope;
// the camera shakes while it is near. What moves on the slope is its shadow (this object); the body in
// the air (heli) is held at the top of the camera's view, so it is seen at the screen's top while its
// shadow sweeps the slope.

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"

namespace fl {

class SceneObject;

class Helicopter : public Singleton<Helicopter> {
 public:
  static constexpr const char* TypeName = "Helicopter";

  // The camera shakes with the helicopter within this distance, hardest right above the skier.
  static constexpr float SHAKE_DISTANCE = 30.0f;
  static constexpr float SHAKE_INTENSITY = 0.05f;
  static constexpr float SHAKE_FREQUENCY = 0.01f;

  SceneObject* heli = nullptr;    // the body in the air (authored)
  bool helicopterActive = false;  // the camera shakes while true

  Helicopter();

  // Flies in from the left, drops Gary beside the skier and flies off to the right.
  Sequence FlyInAndDrop();
  // Crosses the screen, from the left when startOnLeft.
  Sequence FlyOver(bool startOnLeft);
  void ResetHelicopter();
  // Invoked by name ("StopHelicopterShake").
  void StopHelicopterShake();

  // The shake for a helicopter this far from the skier.
  static float ShakeAt(float distance);

  // How far below the top edge of the view the body's centre is held, so all of it is seen.
  static constexpr float BODY_BELOW_TOP = 1.8f;

  void Update() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // The body in the air above the shadow, at this height.
  void PlaceBody(float y, float z);
  // While it flies in to drop a character, the body stays at the top of the view as the camera moves.
  bool bodyAtTop_ = false;
};

}  // namespace fl
