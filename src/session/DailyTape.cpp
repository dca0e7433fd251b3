#include "session/DailyTape.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "foundation/ComfortSettings.h"
#include "online/BoardLink.h"
#include "session/InputTape.h"
#include "skier/InputButton.h"

namespace fl {

namespace {

struct Recording {
  std::unique_ptr<InputTape> tape;
  int64_t firstFrame = 0;
};

}  // namespace

void DailyTape::Attach(BoardLink& link) {
  auto recording = std::make_shared<Recording>();
  link.beginTape = [recording] {
    if (recording->tape) InputTape::StopRecording();
    recording->tape = std::make_unique<InputTape>();
    InputTape& tape = *recording->tape;
    tape.swipeMode = InputButton::StoredSwipeMode();
    // The board replays the try as it was skied: with this slide and this side's pause button.
    tape.steerSensitivity = ComfortSettings::SteerSensitivityPercent();
    tape.leftHanded = ComfortSettings::LeftHanded();
    tape.screenWidth = Screen::width();
    tape.screenHeight = Screen::height();
    tape.screenDpi = Screen::dpi();
    tape.frameTime = 1.0f / 60.0f;
    // The race's frames count from its opening, as a replayed session's do: the screen flow opens it
    // during a frame (or between two), and the race's first frame is the next one.
    recording->firstFrame = Time::frameCount() + 1;
    // And its physics steps fall on the frames they fall on in a replay's fresh engine.
    if (Engine* engine = Engine::Current()) engine->ResetStepPhase();
    tape.StartRecording();
  };
  link.takeTape = [recording]() -> std::string {
    if (!recording->tape) return {};
    InputTape::StopRecording();
    std::unique_ptr<InputTape> tape = std::move(recording->tape);
    for (InputTape::Entry& e : tape->entries) e.frame = std::max<int64_t>(0, e.frame - recording->firstFrame);
    return tape->Serialise();
  };
}

}  // namespace fl
