#include "engine/core/Engine.h"

#include <algorithm>

namespace fl {
namespace {
Engine* currentEngine = nullptr;
// Frame times are floats; without a little slack 0.02 s of frames would now
// and then come up a hair short of a whole step.
constexpr double STEP_SLACK = 1e-7;
}  // namespace

Engine::Engine() : previous_(currentEngine) {
  Time::s_ = Time::State{};
  Input::Reset();
  scene_ = std::make_unique<Scene>();
  currentEngine = this;
}

Engine::~Engine() {
  scene_.reset();
  if (currentEngine == this) currentEngine = previous_;
}

Engine* Engine::Current() {
  return currentEngine;
}

void Engine::Frame(float realDeltaSeconds) {
  Time::State& t = Time::s_;
  const float real = std::max(realDeltaSeconds, 0.0f);
  t.frameCount = frame_;
  t.unscaledDeltaTime = real;
  t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += real;

  if (script_ != nullptr) script_->Feed(frame_);
  for (bool focus : Input::BeginFrame(frame_)) scene_->BroadcastFocus(focus);
  if (frameHook_) frameHook_();

  scene_->BeginFrame();
  scene_->RunStarts();

  // Physics steps catch up with the scaled frame time. A stall longer than
  // the step limit is dropped rather than replayed in a burst.
  stepsLastFrame_ = 0;
  accumulator_ += t.deltaTime;
  if (t.timeScale > 0.0f && t.fixedDeltaTime > 0.0f) {
    const double step = t.fixedDeltaTime;
    while (accumulator_ + STEP_SLACK >= step && stepsLastFrame_ < kMaxStepsPerFrame) {
      t.inStep = true;
      t.fixedTime += step;
      scene_->RunFixedUpdate();
      if (physics_ != nullptr) {
        physics_->Step(t.fixedDeltaTime);
        physics_->DispatchContacts();
      }
      scene_->ResumeStepSequences();
      // Last in the step, so what is drawn between steps starts from where the step left everything.
      scene_->RunAfterStep();
      t.inStep = false;
      accumulator_ -= step;
      ++stepsLastFrame_;
    }
    if (accumulator_ + STEP_SLACK >= step) accumulator_ = 0.0;
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    // Steps never run ahead of the frame clock.
    t.fixedTime = std::min(t.fixedTime, t.time);
    t.stepFraction = static_cast<float>(std::clamp(accumulator_ / step, 0.0, 1.0));
  } else {
    t.stepFraction = 0.0f;
  }

  scene_->RunStarts();
  scene_->RunUpdate();
  scene_->ResumeFrameSequences();
  scene_->RunInvokes();
  scene_->RunLateUpdate();
  scene_->FlushDestroyed();
  if (renderer_ != nullptr) renderer_->Render(*scene_);
  ++frame_;
}

void Engine::RunFrames(int n, float realDeltaSeconds) {
  for (int i = 0; i < n; ++i) Frame(realDeltaSeconds);
}

}  // namespace fl
