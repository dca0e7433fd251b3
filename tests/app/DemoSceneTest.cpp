// Runs the game's executable as a player would, on the demo slope, and checks
// its screenshot with pixel probes: the graded snow where nothing stands, the
// graded colour of a block whose colour is known, the ungraded swatches drawn
// over the grade, and the words of the rich-text label in their colours. The
// headless demo must show the skier crossing the physics tree and its sound
// playing on the null device; the widgets are also driven in-process.
#include "demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "TestFolder.h"
#include "demo/PhysicsDemo.h"
#include "demo/SoundDemo.h"
#include "demo/WidgetsDemo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl::demo {
namespace {

using test::GameRun;

GameRun RunGame(const std::string& args) {
  return test::RunGame(args, true);
}

glm::ivec3 Bytes(const Image& img, int x, int y) {
  return glm::ivec3(glm::ivec4(img.At(x, y)));
}
glm::ivec3 Bytes(glm::vec3 c) {
  return glm::ivec3(glm::round(c * 255.0f));
}

void ExpectNear(glm::ivec3 got, glm::ivec3 want, int tolerance, const char* what) {
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(got[c], want[c], tolerance) << what << ": got " << got.x << "," << got.y << "," << got.z
                                            << " want " << want.x << "," << want.y << "," << want.z;
}

int Distance(glm::ivec3 a, glm::ivec3 b) {
  glm::ivec3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z});
}

// Where one glyph of the demo's label is drawn: a box of PNG pixels (columns
// x0..x1, rows y0..y1 from the top, inclusive) and whether a colour tag colours it.
struct GlyphBox {
  glm::ivec4 box;
  bool tagged;
  char32_t code;
};

// Lays the demo's widgets out in-process on a screen of the screenshot's size,
// as the game does, and reads back where each glyph of the label lands.
std::vector<GlyphBox> LabelGlyphsOnScreen(int width, int height) {
  Screen::Set(width, height);
  Engine engine;
  BuildWidgetsDemo(engine.scene());
  std::vector<GlyphBox> boxes;
  SceneObject* object = engine.scene().FindObject(widgets_demo::LABEL_NAME);
  if (object == nullptr) return boxes;
  Text* text = object->GetComponent<Text>();
  RectTransform* rect = object->GetComponent<RectTransform>();
  if (text == nullptr || rect == nullptr) return boxes;
  const TextLayoutResult& layout = text->layout();
  const Rect r = rect->rect();
  for (const LaidGlyph& g : layout.glyphs) {
    glm::vec4 b = layout.Box(g);
    glm::vec3 lo = rect->transform().TransformPoint({r.x + b.x, r.y + b.y, 0.0f});
    glm::vec3 hi = rect->transform().TransformPoint({r.x + b.z, r.y + b.w, 0.0f});
    // Screen pixels run up from the bottom; the PNG's rows run down. A pixel
    // of slack on each side covers glyphs snapped to whole pixels.
    glm::ivec4 box(static_cast<int>(std::floor(lo.x)) - 1, height - static_cast<int>(std::ceil(hi.y)) - 1,
                   static_cast<int>(std::ceil(hi.x)), height - static_cast<int>(std::floor(lo.y)));
    boxes.push_back({glm::clamp(box, glm::ivec4(0), glm::ivec4(width - 1, height - 1, width - 1, height - 1)),
                     g.tagged, g.code});
  }
  return boxes;
}

// The pixel of the box nearest to a colour, as its distance.
int NearestIn(const Image& img, glm::ivec4 box, glm::ivec3 colour) {
  int best = 256;
  for (int y = box.y; y <= box.w; ++y)
    for (int x = box.x; x <= box.z; ++x) best = std::min(best, Distance(Bytes(img, x, y), colour));
  return best;
}

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> ErrorLines(const std::string& output) {
  std::vector<std::string> errors;
  for (const std::string& line : Lines(output))
    if (StartsWith(line, "[error]")) errors.push_back(line);
  return errors;
}

TEST(DemoSceneTest, TheScreenshotShowsTheGradedSlopeUnderUngradedSwatches) {
  const int frames = 90;
  // A window keeps its preferences and log in the data folder: this test's, not the player's.
  const test::TestFolder folder;
  const std::string shot = folder.File("probe.png");
  GameRun run = RunGame("--demo --size 540x960 --fixed-step --frames " + std::to_string(frames) +
                        " --screenshot " + shot + " --data-dir " + folder.File("data"));
  ASSERT_EQ(run.status, 0) << run.output;
  Image img = Screenshot::ReadPng(shot);
  ASSERT_EQ(img.width(), 540);
  ASSERT_EQ(img.height(), 960);

  // The grade the demo showed on its last frame.
  ColorCurves grade;
  DemoScene::CurvesAt(static_cast<float>(frames) / 60.0f, grade);
  grade.UpdateParameters();

  const float pixelsPerUnit = 960.0f / (2.0f * DemoScene::ORTHOGRAPHIC_SIZE);
  auto pixel = [&](glm::vec2 world) {
    return glm::ivec2(static_cast<int>(270.0f + world.x * pixelsPerUnit),
                      959 - static_cast<int>(480.0f + world.y * pixelsPerUnit));
  };
  glm::ivec2 empty = pixel(DemoScene::EMPTY_POSITION);
  glm::ivec2 block = pixel(DemoScene::BLOCK_POSITION);
  glm::ivec3 gradedSnow = Bytes(grade.Apply(glm::vec3(DemoScene::BACKGROUND)));
  ExpectNear(Bytes(img, empty.x, empty.y), gradedSnow, 3, "graded background");
  ExpectNear(Bytes(img, block.x, block.y), Bytes(grade.Apply(glm::vec3(DemoScene::BLOCK_COLOUR))), 3,
             "graded block");

  auto swatchCentre = [](glm::ivec4 s) { return glm::ivec2(540 - s.x - s.z / 2, s.y + s.w / 2); };
  glm::ivec2 snowSwatch = swatchCentre(DemoScene::BACKGROUND_SWATCH);
  glm::ivec2 blockSwatch = swatchCentre(DemoScene::BLOCK_SWATCH);
  ExpectNear(Bytes(img, snowSwatch.x, snowSwatch.y), Bytes(glm::vec3(DemoScene::BACKGROUND)), 1,
             "snow swatch");
  ExpectNear(Bytes(img, blockSwatch.x, blockSwatch.y), Bytes(glm::vec3(DemoScene::BLOCK_COLOUR)), 1,
             "block swatch");

  // The grade really changes the picture: the snow is far from its raw colour.
  glm::ivec3 raw = Bytes(glm::vec3(DemoScene::BACKGROUND));
  EXPECT_GT(std::abs(gradedSnow.x - raw.x) + std::abs(gradedSnow.y - raw.y) + std::abs(gradedSnow.z - raw.z),
            30);

  // The label is drawn over the grade: every glyph inside the colour tag shows
  // the tag's colour and none of the label's, every other glyph the reverse.
  const glm::ivec3 tagged = Bytes(glm::vec3(widgets_demo::TAGGED_COLOUR));
  const glm::ivec3 plain = Bytes(glm::vec3(widgets_demo::LABEL_COLOUR));
  std::vector<GlyphBox> glyphs = LabelGlyphsOnScreen(540, 960);
  int taggedGlyphs = 0;
  for (const GlyphBox& g : glyphs) {
    const glm::ivec3 own = g.tagged ? tagged : plain;
    const glm::ivec3 other = g.tagged ? plain : tagged;
    const std::string what =
        std::string(1, static_cast<char>(g.code)) + (g.tagged ? " (tagged)" : " (plain)");
    EXPECT_LE(NearestIn(img, g.box, own), 6) << what << " has no pixel of its colour";
    EXPECT_GT(NearestIn(img, g.box, other), 60) << what << " shows the other colour";
    taggedGlyphs += g.tagged ? 1 : 0;
  }
  EXPECT_GT(taggedGlyphs, 0);
  EXPECT_GT(static_cast<int>(glyphs.size()), taggedGlyphs);
  EXPECT_TRUE(ErrorLines(run.output).empty()) << run.output;
}

TEST(DemoSceneTest, HeadlessRunsWithoutAWindowAndBadSizesAreRefused) {
  const test::TestFolder folder;
  const std::string never = folder.File("never.png");
  struct Case {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"--headless --demo --frames 30", 0, "Ran 30 frames headless"},
      {"--headless --frames 5 --screenshot " + never, 0, "No screenshot without a window"},
      {"--size 540by960 --frames 1 --data-dir " + folder.File("data"), 2,
       "--size \"540by960\" is not WIDTHxHEIGHT"},
      {"--frames -3", 105, "--frames"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(never));
}

TEST(DemoSceneTest, HeadlessTheSkierCrossesTheTreeAndTheHissPlaysOnTheNullDevice) {
  const int frames = 300;
  GameRun run = RunGame("--headless --demo --frames " + std::to_string(frames));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(ErrorLines(run.output).empty()) << run.output;

  // One enter and one exit per crossing, in turn, however many convex pieces
  // the fir was split into; five seconds take the skier across and back.
  std::string contacts;
  for (const std::string& line : Lines(run.output)) {
    if (line == "[info] enter") contacts += 'E';
    if (line == "[info] exit") contacts += 'X';
  }
  ASSERT_GE(contacts.size(), 4u) << run.output;
  for (size_t i = 0; i < contacts.size(); ++i) EXPECT_EQ(contacts[i], i % 2 == 0 ? 'E' : 'X') << contacts;

  // The null device was drawn along in real time and the pitch went through
  // its whole sweep.
  const std::string said = "[info] Sound demo: ";
  unsigned long long mixed = 0;
  float low = 0.0f, high = 0.0f;
  bool found = false;
  for (const std::string& line : Lines(run.output)) {
    if (StartsWith(line, said) &&
        std::sscanf(line.c_str() + said.size(), "%llu frames mixed on the null device; pitch swept %f to %f",
                    &mixed, &low, &high) == 3)
      found = true;
  }
  ASSERT_TRUE(found) << run.output;
  const double seconds = frames / 60.0;
  EXPECT_NEAR(static_cast<double>(mixed), seconds * AudioClip::SAMPLE_RATE, 0.01 * AudioClip::SAMPLE_RATE);
  ASSERT_GT(seconds, sound_demo::SWEEP_SECONDS);
  EXPECT_NEAR(low, sound_demo::PITCH_LOW, 0.01f);
  EXPECT_NEAR(high, sound_demo::PITCH_HIGH, 0.01f);
  EXPECT_EQ(run.output.find("no sound device"), std::string::npos) << run.output;
}

TEST(DemoSceneTest, TheButtonCountsItsPresses) {
  Screen::Set(540, 960);
  Engine engine;
  BuildWidgetsDemo(engine.scene());
  SceneObject* buttonObject = engine.scene().FindObject(widgets_demo::BUTTON_NAME);
  ASSERT_NE(buttonObject, nullptr);
  auto* rect = buttonObject->GetComponent<RectTransform>();
  auto* image = buttonObject->GetComponent<ui::Image>();
  Text* caption = buttonObject->GetComponentInChildren<Text>();
  ASSERT_TRUE(rect != nullptr && image != nullptr && caption != nullptr);
  engine.Frame(1.0f / 60.0f);
  const glm::vec2 centre = rect->WorldRect().center();
  const glm::vec4 before = image->color;

  LogCapture capture;
  std::vector<std::string> captions;
  for (int press = 0; press < 2; ++press) {
    Input::Push(InputEvent::Down(0, centre));
    engine.Frame(1.0f / 60.0f);
    Input::Push(InputEvent::Up(0, centre));
    engine.Frame(1.0f / 60.0f);
    captions.push_back(caption->text);
  }
  // A touch that begins on the button but lifts far away is no press.
  Input::Push(InputEvent::Down(0, centre));
  engine.Frame(1.0f / 60.0f);
  Input::Push(InputEvent::Up(0, {centre.x, 480.0f}));
  engine.Frame(1.0f / 60.0f);
  Input::Reset();

  EXPECT_EQ(captions, (std::vector<std::string>{"PRESSED 1", "PRESSED 2"}));
  EXPECT_EQ(caption->text, "PRESSED 2");
  EXPECT_TRUE(capture.Contains("Widgets demo: button pressed 2 times"));
  EXPECT_EQ(capture.Count("Widgets demo: button pressed"), 2);
  EXPECT_NE(image->color, before);
}

TEST(DemoSceneTest, TheSoundDemoOpensAudioOnlyWhenTheGameHasNone) {
  struct Case {
    const char* what;
    bool gameMixer;
  } cases[] = {{"on its own", false}, {"beside the game's mixer", true}};
  for (const Case& c : cases) {
    std::unique_ptr<AudioMixer> game;
    if (c.gameMixer) game = std::make_unique<AudioMixer>();
    Engine engine;
    SoundDemo& demo = SoundDemo::Build(engine.scene(), true);
    engine.RunFrames(90);
    EXPECT_EQ(demo.ownsAudio(), !c.gameMixer) << c.what;
    ASSERT_NE(AudioMixer::Current(), nullptr) << c.what;
    if (c.gameMixer) {
      EXPECT_EQ(AudioMixer::Current(), game.get()) << c.what;
    }
    if (demo.ownsAudio()) {
      ASSERT_NE(demo.device(), nullptr);
      EXPECT_TRUE(demo.device()->isNull()) << c.what;
      EXPECT_GT(demo.device()->framesMixed(), 0u) << c.what;
    }
    ASSERT_NE(demo.source(), nullptr) << c.what;
    EXPECT_TRUE(demo.source()->isPlaying()) << c.what;
    EXPECT_TRUE(demo.source()->loop) << c.what;
    // The sweep follows game time.
    EXPECT_FLOAT_EQ(demo.source()->pitch, SoundDemo::PitchAt(Time::time())) << c.what;
    EXPECT_GT(demo.source()->pitch, sound_demo::PITCH_LOW + 0.1f) << c.what;
    EXPECT_EQ(AudioMixer::Current()->activeVoiceCount(), 1) << c.what;
  }
  EXPECT_EQ(AudioMixer::Current(), nullptr);
}

}  // namespace
}  // namespace fl::demo
