#pragma once
// The frame loop. Each frame:
//   input -> pending Starts -> physics steps (each: FixedUpdate pass, physics,
//   trigger callbacks, step sequences, step poses recorded for drawing) -> Update pass -> frame sequences and
//   delayed calls -> LateUpdate pass -> destroy queue -> render.
// Physics steps of Time::fixedDeltaTime run from an accumulator of scaled
// frame time, at most kMaxStepsPerFrame a frame; none run while the time scale
// is 0. Late frames beyond that are dropped rather than caught up. What is
// left in the accumulator after the steps, as a fraction of a step, is
// Time::stepFraction: how far drawing shows step-moved objects between their
// last two step poses (see StepInterpolation).

#include <functional>
#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace fl {

// Overlap detection, supplied by the physics module.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  virtual void Step(float dt) = 0;
  // Raise the trigger callbacks found by the last step, in a fixed order.
  virtual void DispatchContacts() = 0;
};

// Drawing, supplied by the renderer; absent when headless.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(Scene& scene) = 0;
};

class Engine {
 public:
  static constexpr int kMaxStepsPerFrame = 5;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Scene& scene() { return *scene_; }

  // Runs one frame that took realDeltaSeconds of real time.
  void Frame(float realDeltaSeconds);
  // Runs n frames of 1/60 s each (tests, headless runs).
  void RunFrames(int n, float realDeltaSeconds = 1.0f / 60.0f);

  void SetPhysics(PhysicsBackend* physics) { physics_ = physics; }
  void SetRenderer(RenderBackend* renderer) { renderer_ = renderer; }
  PhysicsBackend* physics() const { return physics_; }
  RenderBackend* renderer() const { return renderer_; }
  // Whether anything this engine runs will ever be drawn. A headless run says no, and what only makes
  // pictures (particles, trails) then does no work; nothing the game decides depends on it.
  void SetNeverDrawn(bool never) { neverDrawn_ = never; }
  bool neverDrawn() const { return neverDrawn_; }
  // The same for the engine running now (false when there is none).
  static bool NothingDrawn() { return Current() != nullptr && Current()->neverDrawn_; }

  // Called once per frame before the scene's passes (audio streaming, platform work).
  void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

  // Scripted input fed into Input at the start of each frame, by frame number
  // (tests, benchmarks, replays, the autopilot). The script must outlive its use.
  void SetScriptedInput(const ScriptedInput* script) { script_ = script; }

  int stepsLastFrame() const { return stepsLastFrame_; }
  int64_t frameCount() const { return frame_; }
  // The next frame's physics steps fall as in the first frame of a new engine: a run recorded from here
  // is replayed step for step by a session that starts with it.
  void ResetStepPhase() { accumulator_ = 0.0; }

 private:
  std::unique_ptr<Scene> scene_;
  PhysicsBackend* physics_ = nullptr;
  RenderBackend* renderer_ = nullptr;
  std::function<void()> frameHook_;
  const ScriptedInput* script_ = nullptr;
  int64_t frame_ = 0;
  double accumulator_ = 0.0;
  int stepsLastFrame_ = 0;
  bool neverDrawn_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace fl
