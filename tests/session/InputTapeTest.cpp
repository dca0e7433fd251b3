// The recorded run's file: what the game applied goes in with its frame, comes back out exactly, and a
// damaged file is refused with the line that is wrong.
#include "session/InputTape.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.type == b.type && a.id == b.id && a.position == b.position && a.key == b.key;
}

TEST(InputTapeTest, EveryKindOfEventSurvivesTheFileExactly) {
  InputTape tape;
  tape.swipeMode = true;
  tape.screenWidth = 1080;
  tape.screenHeight = 1920;
  tape.screenDpi = 401.5f;
  tape.frameTime = 1.0f / 60.0f;
  tape.steerSensitivity = 175;
  tape.endlessSeed = 2147483647;
  tape.endlessStartsGeneric = false;
  // Positions that a short decimal would round: the replay must see the very same floats.
  tape.entries = {
      {0, InputEvent::Down(0, {270.123456f, 595.2f})},
      {2, InputEvent::Move(0, {271.0000153f, 1.0e-7f})},
      {2, InputEvent::Move(1, {-3.75f, 959.999939f})},
      {4, InputEvent::Up(0, {300.5f, 540.25f})},
      {5, {InputEvent::Type::TouchCancel, 1, {12.5f, 13.5f}}},
      {9, InputEvent::KeyPress(KeyCode::DownArrow)},
      {12, InputEvent::KeyRelease(KeyCode::Escape)},
      {13, {InputEvent::Type::FocusLost}},
      {14, {InputEvent::Type::FocusGained}},
      {20, {InputEvent::Type::Quit}},
  };
  std::optional<InputTape> back = InputTape::Parse(tape.Serialise());
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->swipeMode);
  EXPECT_EQ(back->steerSensitivity, 175);
  EXPECT_EQ(back->screenWidth, 1080);
  EXPECT_EQ(back->screenHeight, 1920);
  EXPECT_EQ(back->screenDpi, 401.5f);
  EXPECT_EQ(back->frameTime, 1.0f / 60.0f);
  EXPECT_EQ(back->endlessSeed, 2147483647);
  EXPECT_FALSE(back->endlessStartsGeneric);
  ASSERT_EQ(back->entries.size(), tape.entries.size());
  for (size_t i = 0; i < tape.entries.size(); ++i) {
    EXPECT_EQ(back->entries[i].frame, tape.entries[i].frame) << "entry " << i;
    EXPECT_TRUE(SameEvent(back->entries[i].event, tape.entries[i].event)) << "entry " << i;
  }
  // A second pass changes nothing.
  EXPECT_EQ(InputTape::Parse(back->Serialise())->Serialise(), tape.Serialise());
  // A run of a mountain laid from its table alone has no seed, and its file says nothing of one (so a
  // tape recorded before endless runs kept their seed reads back the same).
  tape.endlessSeed.reset();
  EXPECT_EQ(tape.Serialise().find("endless"), std::string::npos);
  EXPECT_FALSE(InputTape::Parse(tape.Serialise())->endlessSeed.has_value());
}

TEST(InputTapeTest, ARecordingReplaysIntoTheSameInputFrameByFrame) {
  // What the player did: a swipe over a few frames, the down arrow, and a touch lifted in the frame it
  // began, which the input carries over to the next frame (so it is recorded there).
  std::vector<std::pair<int64_t, InputEvent>> played = {
      {1, InputEvent::Down(0, {100.0f, 500.0f})},    {2, InputEvent::Move(0, {110.0f, 470.0f})},
      {3, InputEvent::Move(0, {125.0f, 430.0f})},    {4, InputEvent::Up(0, {125.0f, 430.0f})},
      {6, InputEvent::KeyPress(KeyCode::DownArrow)}, {7, InputEvent::KeyRelease(KeyCode::DownArrow)},
      {9, InputEvent::Down(1, {300.0f, 200.0f})},    {9, InputEvent::Up(1, {300.0f, 200.0f})},
  };
  const int frames = 12;
  auto trace = [&](Engine& engine, const std::vector<std::pair<int64_t, InputEvent>>* live) {
    std::vector<std::string> seen;
    for (int f = 0; f < frames; ++f) {
      if (live != nullptr)
        for (const auto& [frame, e] : *live)
          if (frame == f) Input::Push(e);
      engine.Frame(1.0f / 60.0f);
      std::string line = std::to_string(f) + ":";
      for (const Touch& t : Input::touches())
        line += " " + std::to_string(t.fingerId) + "@" + std::to_string(t.position.x) + "," +
                std::to_string(t.position.y) + "/" + std::to_string(static_cast<int>(t.phase));
      if (Input::GetKey(KeyCode::DownArrow)) line += " down";
      seen.push_back(line);
    }
    return seen;
  };

  InputTape tape;
  std::vector<std::string> live;
  {
    Engine engine;
    tape.StartRecording();
    live = trace(engine, &played);
    InputTape::StopRecording();
  }
  ASSERT_EQ(tape.entries.size(), played.size());
  // The lift of finger 1 waited one frame for its touch to be seen as begun.
  EXPECT_EQ(tape.entries.back().frame, 10);

  std::optional<InputTape> loaded = InputTape::Parse(tape.Serialise());
  ASSERT_TRUE(loaded.has_value());
  ScriptedInput script = loaded->ToScript();
  Engine engine;
  engine.SetScriptedInput(&script);
  std::vector<std::string> replayed = trace(engine, nullptr);
  engine.SetScriptedInput(nullptr);
  EXPECT_EQ(replayed, live);
}

TEST(InputTapeTest, ADamagedTapeIsRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "the tape is empty"},
      {"some notes\n", "line 1: not a recorded run"},
      {"fallline-input 2\nend\n", "version 2 is not known"},
      {"fallline-input 1\ncontrols tilt\nend\n", "line 2: controls are swipe or hold"},
      {"fallline-input 1\nscreen 540 0 160\nend\n", "line 2: the screen is"},
      {"fallline-input 1\nsteer-sensitivity 49\nend\n", "line 2: the steering sensitivity is 50 to 200"},
      {"fallline-input 1\nsteer-sensitivity 201\nend\n", "line 2: the steering sensitivity is 50 to 200"},
      {"fallline-input 1\nsteer-sensitivity brisk\nend\n", "line 2: the steering sensitivity is 50"},
      // Bounded, so the art is never laid out for a screen no phone has, nor events held for ever.
      {"fallline-input 1\nscreen 540 200000 160\nend\n", "line 2: the screen is 1 to 4096 pixels a side"},
      {"fallline-input 1\nscreen 4097 4096 160\nend\n", "line 2: the screen is 1 to 4096 pixels a side"},
      {"fallline-input 1\nscreen 100 4000 160\nend\n", "line 2: the screen is at most 4 times as long"},
      {"fallline-input 1\ncontrols hold\nscreen 4000 100 160\nend\n",
       "line 3: the screen is at most 4 times"},
      {"fallline-input 1\nscreen 540 960 0.5\nend\n", "line 2: the screen's dots per inch are 1 to 2000"},
      {"fallline-input 1\nscreen 540 960 1e30\nend\n", "line 2: the screen's dots per inch"},
      {"fallline-input 1\nframe-time 5\nend\n", "line 2: the frame time is seconds"},
      {"fallline-input 1\nendless-seed -1 generic\nend\n", "line 2: the endless seed is a whole number"},
      {"fallline-input 1\nendless-seed 2147483648 generic\nend\n", "line 2: the endless seed is"},
      {"fallline-input 1\nendless-seed 12 twisty\nend\n", "line 2: the endless seed is"},
      {"fallline-input 1\nendless-seed 12\nend\n", "line 2: the endless seed is"},
      {"fallline-input 1\n5184001 up 0 1 1\nend\n", "line 2: frame 5184001 is past the last"},
      {"fallline-input 1\n9223372036854775807 up 0 1 1\nend\n", "line 2: frame 9223372036854775807 is past"},
      {"fallline-input 1\n99999999999999999999 up 0 1 1\nend\n", "is not a frame number"},
      {"fallline-input 1\n3 down 32 1 1\nend\n", "line 2: fingers are 0 to 31"},
      {"fallline-input 1\n3 down -1 1 1\nend\n", "line 2: fingers are 0 to 31"},
      {"fallline-input 1\n3 down 0 1e30 1\nend\n", "line 2: a touch lies within 100000 pixels"},
      {"fallline-input 1\n3 down 0 10\nend\n", "line 2: a touch is finger, x and y"},
      {"fallline-input 1\n3 key-down jump\nend\n", "\"jump\" is not a key"},
      {"fallline-input 1\n3 wave\nend\n", "\"wave\" is not an input event"},
      {"fallline-input 1\nthree up 0 1 1\nend\n", "\"three\" is not a frame number"},
      {"fallline-input 1\n5 up 0 1 1\n4 down 0 1 1\nend\n", "line 3: frames go backwards"},
      {"fallline-input 1\n5 up 0 1 1\n", "stops before its end"},
      {"fallline-input 1\nend\n5 up 0 1 1\n", "line 3: text after the end"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_FALSE(InputTape::Parse(c.text).has_value()) << c.text;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.says)) << c.text;
  }
}

TEST(InputTapeTest, SavedAndLoadedThroughAFile) {
  const test::TestFolder folder;
  const std::string path = folder.File("tape.txt");
  InputTape tape;
  tape.entries = {{3, InputEvent::KeyPress(KeyCode::LeftArrow)}};
  ASSERT_TRUE(tape.Save(path));
  std::optional<InputTape> back = InputTape::Load(path);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->entries.size(), 1u);
  EXPECT_EQ(back->entries[0].event.key, KeyCode::LeftArrow);

  LogCapture capture;
  EXPECT_FALSE(InputTape::Load("/nonexistent/fl/tape.txt").has_value());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/fl/tape.txt"));
  EXPECT_FALSE(tape.Save("/nonexistent/fl/tape.txt"));
}

}  // namespace
}  // namespace fl
