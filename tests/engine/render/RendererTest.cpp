/*
 * Checks the renderer in two ways on the same kind of scene. The headless tests call Render and
 * then read the draw order, the vertices and the stats it left behind; the GL tests draw into a
 * real window and read the pixels back. SceneFixture supplies the engine, the camera and a helper
 * that adds sprites, and StepMover supplies motion that happens in physics steps, for the tests of
 * smoothing between steps. Positions are in world units and the expected pixels follow from 10
 * pixels to the unit.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "GlFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TrailRenderer.h"

namespace fl {
namespace {

// The size in units is pixels divided by ppu, so the defaults make a square of one unit, and the
// middle pivot puts its centre on the object's position. A 30 x 30 image at the same ppu covers 3
// x 3 units.
SpriteRef Solid(const char* name, glm::vec4 colour, int w = 10, int h = 10, float ppu = 10.0f) {
  return Sprite::FromTexture(Texture::Create(name, Image(w, h, colour)), {0.5f, 0.5f}, ppu);
}

constexpr float FRAME = 1.0f / 60.0f;

// Moves its object in physics steps only, like the skier and the race camera.
class StepMover : public Component {
 public:
  // 20 units a second is a third of a unit per drawn frame.
  glm::vec3 velocity{20.0f, 0.0f, 0.0f};
  void FixedUpdate() override { transform().Translate(velocity * Time::deltaTime()); }
};

// The centre of the quad the drawable at `index` of the last drawing order left in the draw list.
glm::vec2 QuadCentre(const Renderer& renderer, size_t index) {
  // Counts four vertices per drawable, so the index is right as long as each drawable before it
  // left exactly one quad; a trail or a particle burst in front would shift it. at() throws if the
  // list is shorter than expected.
  const auto& v = renderer.lastDrawList().vertices();
  glm::vec2 sum(0.0f);
  for (size_t i = 0; i < 4; ++i) sum += v.at(index * 4 + i).position;
  return sum * 0.25f;
}

// A scene with one camera 8 units high at the origin: on a 90 x 160 screen
// that is 10 pixels to the unit.
class SceneFixture {
 protected:
  SceneFixture() {
    cameraObject.tag = "MainCamera";
    // This is half the height of the view: 16 units over 160 pixels make 10 pixels to the unit.
    // The view then spans y from -8 to 8 and, at 90 pixels wide, x from -4.5 to 4.5.
    camera.orthographicSize = 8.0f;
    camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  // The order of calls matters to the tests, as creation order settles ties in drawing. The
  // returned reference belongs to the scene object, so it lives as long as that object does.
  SpriteRenderer& Add(const char* name, SpriteRef s, glm::vec3 at, int order = 0) {
    SceneObject& o = engine.scene().CreateObject(name);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>(std::move(s));
    r.sortingOrder = order;
    return r;
  }
  // Must stay declared before the camera members: their initialisers use engine.scene(), and
  // members are built in the order of declaration and destroyed in reverse.
  Engine engine;
  SceneObject& cameraObject = engine.scene().CreateObject("camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
};

class RendererTest : public ::testing::Test, public SceneFixture {
 protected:
  // Headless mode has no window to take a size from, so the test sets the one that the camera's 10
  // pixels to the unit relies on.
  void SetUp() override { Screen::Set(90, 160); }
  void Render() { renderer.Render(engine.scene()); }
  Renderer renderer{Renderer::Mode::Headless};
  SpriteRef grey = Solid("grey", {0.5f, 0.5f, 0.5f, 1.0f});
};

TEST_F(RendererTest, DrawsBackToFrontByDepthThenSortingOrderThenCreation) {
  auto& farTree = Add("far tree", grey, {0, 0, 5.0f});
  auto& skierLate = Add("skier, made later", grey, {0, 0, -1.0f});
  auto& flagHigh = Add("flag, order 2", grey, {0, 0, 1.0f}, 2);
  auto& flagLow = Add("flag, order 1", grey, {0, 0, 1.0f}, 1);
  auto& twinA = Add("twin a", grey, {0, 0, 1.0f}, 1);
  auto& snowPatch = Add("snow patch", grey, {0, 0, 10.0f});
  Render();
  // Larger z is farther and comes first: 10, 5, then the three at z 1, then -1. Among those three,
  // order 1 goes before order 2, and the two with order 1 keep the order in which they were made.
  std::vector<const Drawable*> expected = {&snowPatch, &farTree, &flagLow, &twinA, &flagHigh, &skierLate};
  EXPECT_EQ(renderer.lastDrawOrder(), expected);

  // Moving an object changes its place the next frame.
  skierLate.transform().SetPosition({0, 0, 20.0f});
  Render();
  EXPECT_EQ(renderer.lastDrawOrder().front(), &skierLate);
}

TEST_F(RendererTest, OnlyWhatIsSwitchedOnInTheSceneAndInViewIsDrawn) {
  auto& shown = Add("shown", grey, {0, 0, 0});
  auto& disabled = Add("disabled", grey, {0, 0, 0});
  disabled.SetEnabled(false);
  auto& hidden = Add("hidden", grey, {1, 0, 0});
  hidden.gameObject().SetActive(false);
  auto& offscreen = Add("below the screen", grey, {0, -30.0f, 0});
  // The sprite reaches from -8.9 to -7.9 and the view ends at -8, so a tenth of a unit is visible.
  // Culling by the centre alone would lose it.
  auto& edge = Add("half in view", grey, {0, -8.4f, 0});  // one unit tall: its top pokes in
  auto& otherLayer = Add("on layer 5", grey, {0, 0, 0});
  otherLayer.gameObject().layer = 5;
  // Each layer is one bit of the mask; clearing bit 5 hides layer 5 from this camera and leaves
  // the others on.
  camera.cullingMask = ~(1u << 5);
  SceneObject& tmpl = engine.scene().CreateTemplate("tree template");
  tmpl.AddComponent<SpriteRenderer>(grey);
  Render();
  std::vector<const Drawable*> expected = {&shown, &edge};
  EXPECT_EQ(renderer.lastDrawOrder(), expected);
  EXPECT_EQ(renderer.stats().drawn, 2);
  // The disabled renderer, the inactive object and the template appear in neither count: they are
  // left out before culling is counted.
  EXPECT_EQ(renderer.stats().culled, 2) << "the one below the screen and the masked one";
  (void)offscreen;
}

TEST_F(RendererTest, AnAtlasDrawsInOneCallHoweverItsPagesInterleave) {
  TextureAtlas atlas("slope", 64);
  // Two 40-pixel pieces do not fit side by side or one above the other in 64 pixels, so the pieces
  // spread over several pages.
  for (int i = 0; i < 8; ++i) atlas.Add("piece" + std::to_string(i), Image(40, 40, {1, 1, 1, 1}));
  atlas.Build();
  ASSERT_GE(atlas.pageCount(), 4);
  // The piece repeats every 8 and the depth every 7, so sorting by depth mixes the pages. A
  // renderer that started a new call at each change of page would need far more than one.
  for (int i = 0; i < 40; ++i)
    Add("tree", atlas.Get("piece" + std::to_string(i % 8)), {0.1f * i - 2.0f, 0, static_cast<float>(i % 7)});
  Render();
  EXPECT_EQ(renderer.stats().drawCalls, 1);
  EXPECT_EQ(renderer.stats().quads, 40);

  // Two separate textures alternating in depth cannot share a call.
  SpriteRef red = Solid("red", {1, 0, 0, 1});
  Add("red near", red, {0, 0, -1.0f});
  Add("grey nearer", grey, {0, 0, -2.0f});
  Add("red nearest", red, {0, 0, -3.0f});
  Render();
  // The trees lie at depths 0 to 6, behind the three new sprites, and still take one call. Red,
  // grey and red then take one each, because merging the two reds would break the depth order.
  EXPECT_EQ(renderer.stats().drawCalls, 4);
}

TEST_F(RendererTest, TrailsParticlesAndTheGradeAreCountedInTheStats) {
  Add("grey", grey, {0, 0, 0});
  SceneObject& mover = engine.scene().CreateObject("mover");
  auto& trail = mover.AddComponent<TrailRenderer>();
  // Far below the 0.2 units moved per frame, so the distance limit does not keep the trail from
  // gaining points.
  trail.minVertexDistance = 0.01f;
  auto& spray = mover.AddComponent<ParticleSystem>();
  // With no steady emission the burst of 12 is the exact particle count.
  spray.emissionRate = 0.0f;
  spray.Emit(12);
  for (int i = 0; i < 10; ++i) {
    mover.transform().Translate({0.0f, -0.2f, 0.0f});
    engine.Frame(1.0f / 60.0f);
  }
  Render();
  const RenderStats& s = renderer.stats();
  EXPECT_EQ(s.cameras, 1);
  EXPECT_EQ(s.drawn, 3);
  // One quad for the sprite and one per particle. The ribbon counts as a drawable, which makes
  // three drawn, but adds nothing to the quads.
  EXPECT_EQ(s.quads, 1 + 12);
  EXPECT_EQ(s.postEffects, 0);
  cameraObject.AddComponent<ColorCurves>();
  Render();
  EXPECT_EQ(renderer.stats().postEffects, 1);
  // The grade is a pass of its own over the finished picture, so it costs one call on top of the
  // batches.
  EXPECT_EQ(renderer.stats().drawCalls, s.batches + 1);
}

TEST_F(RendererTest, AStepMoverAndItsChildrenAreDrawnBetweenStepsWhileTheGameKeepsTheStepPose) {
  SceneObject& skier = engine.scene().CreateObject("skier");
  skier.transform().SetPosition({-3.0f, 0.0f, 0.0f});
  auto& interp = skier.AddComponent<StepInterpolation>();
  skier.AddComponent<StepMover>();
  SceneObject& body = engine.scene().CreateObject("body", &skier.transform());
  // The z offsets fix the drawing order that QuadCentre depends on: the pinned part at +1 is quad
  // 0 and the body at -1 is quad 1.
  body.transform().SetLocalPosition({0.0f, 1.0f, -1.0f});
  body.AddComponent<SpriteRenderer>(grey);
  // A part that hides the steps itself is pinned to its step pose.
  SceneObject& pinned = engine.scene().CreateObject("pinned", &skier.transform());
  pinned.transform().SetLocalPosition({0.0f, -1.0f, 1.0f});
  pinned.AddComponent<SpriteRenderer>(grey);
  pinned.AddComponent<StepInterpolation>().interpolate = false;
  engine.RunFrames(3);

  std::vector<float> drawnBody;
  for (int i = 0; i < 12; ++i) {
    engine.Frame(FRAME);
    // Read before Render, to compare with the drawn quads and to show afterwards that drawing put
    // each pose back.
    const glm::vec3 bodyAt = body.transform().position();
    const glm::vec3 pinnedAt = pinned.transform().position();
    const glm::mat4 bodyMatrix = body.transform().localToWorldMatrix();
    Render();
    ASSERT_EQ(renderer.lastDrawOrder().size(), 2u);  // the pinned part is farther, so first
    const glm::vec2 body2d = QuadCentre(renderer, 1);
    // The offset sits on the parent, yet it has to move the child's quad too. The pinned part
    // under the same parent must not receive it.
    EXPECT_NEAR(body2d.x, bodyAt.x + interp.renderOffset().x, 1e-5f);
    EXPECT_NEAR(body2d.y, bodyAt.y, 1e-5f);
    EXPECT_NEAR(QuadCentre(renderer, 0).x, pinnedAt.x, 1e-5f);
    drawnBody.push_back(body2d.x);
    // Drawing leaves the game's poses exactly as they were.
    EXPECT_EQ(body.transform().position(), bodyAt);
    EXPECT_EQ(pinned.transform().position(), pinnedAt);
    EXPECT_EQ(body.transform().localToWorldMatrix(), bodyMatrix);
  }
  // The drawn body advances a third of a unit each frame, although the pose behind it moves by
  // whole steps and on some frames not at all.
  for (size_t i = 1; i < drawnBody.size(); ++i)
    EXPECT_NEAR(drawnBody[i] - drawnBody[i - 1], 20.0f * FRAME, 1e-3f);
}

TEST_F(RendererTest, ATrailUnderAStepMoverEndsUnderTheDrawnSkierNotAheadOfIt) {
  SceneObject& skier = engine.scene().CreateObject("skier");
  auto& interp = skier.AddComponent<StepInterpolation>();
  skier.AddComponent<StepMover>().velocity = {0.0f, -20.0f, 0.0f};
  SceneObject& ski = engine.scene().CreateObject("ski", &skier.transform());
  auto& trail = ski.AddComponent<TrailRenderer>();
  trail.minVertexDistance = 0.01f;
  // Longer than the 16 or so frames of this test, so no part of the ribbon expires.
  trail.time = 2.0f;
  engine.RunFrames(4);
  for (int i = 0; i < 12; ++i) {
    engine.Frame(FRAME);
    Render();
    // The trail is the sole drawable, so the list starts with its ribbon. Vertices come in pairs,
    // left and right of the path, newest pair first, and the middle of a pair is a point on the
    // path.
    const auto& v = renderer.lastDrawList().vertices();
    ASSERT_GE(v.size(), 4u);
    const glm::vec2 head = (v[0].position + v[1].position) * 0.5f;
    // The drawn place is the step pose plus the render offset. A head at the plain step pose would
    // run ahead of the drawn skier.
    const glm::vec3 drawnSkier = skier.transform().position() + interp.renderOffset();
    EXPECT_NEAR(head.x, drawnSkier.x, 1e-5f);
    EXPECT_NEAR(head.y, drawnSkier.y, 1e-5f);
    // Skiing down: nothing of the ribbon lies below its head.
    for (size_t k = 2; k + 1 < v.size(); k += 2)
      EXPECT_GE((v[k].position.y + v[k + 1].position.y) * 0.5f, head.y - 1e-5f);
  }
  // Off the skier (laid on the slope) the trail's head is its own again.
  engine.Frame(FRAME);
  Render();
  // Passing true keeps the world position, so the ski stays where it was and loses just the
  // parent's offset. The following Render must pick up the new parent without another engine
  // frame.
  ski.transform().SetParent(nullptr, true);
  Render();
  const auto& v = renderer.lastDrawList().vertices();
  EXPECT_NEAR((v[0].position.y + v[1].position.y) * 0.5f, ski.transform().position().y, 1e-5f);
}

// ---- with GL: what reaches the pixels ----

class RendererGlTest : public test::GlFixture, public SceneFixture {
 protected:
  void Render() {
    renderer.Render(engine.scene());
    // The pixels are copied out after each drawing, so At sees the latest Render and not an
    // earlier one.
    frame = renderer.ReadFrame();
  }
  // The frame's pixel at a world point (10 pixels per unit, origin in the middle).
  glm::ivec4 At(glm::vec2 world) const {
    // World y points up while image rows count down from the top, hence 159 - sy. For example
    // (-2.5, 4) gives sx 20 and sy 120, which is row 39.
    int sx = static_cast<int>(45.0f + world.x * 10.0f);
    int sy = static_cast<int>(80.0f + world.y * 10.0f);
    return glm::ivec4(frame.At(sx, 159 - sy));
  }
  static void ExpectColour(glm::ivec4 got, glm::vec3 want, int tolerance, const char* what) {
    // Compares red, green and blue and ignores alpha. The wanted value is rounded to a byte, so
    // 0.5 becomes 128.
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], static_cast<int>(std::lround(want[c] * 255.0f)), tolerance)
          << what << " channel " << c << " got " << got.x << "," << got.y << "," << got.z;
  }
  Renderer renderer{Renderer::Mode::Gl};
  Image frame;
};

TEST_F(RendererGlTest, SpritesTintsFlipsAndDepthReachThePixels) {
  // Left half red, right half green: shows which way round it is drawn.
  Image halves(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      halves.SetStraight(x, y, x < 10 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
  SpriteRef flag = Sprite::FromTexture(Texture::Create("halves", halves), {0.5f, 0.5f}, 10.0f);
  // Two units wide about x = -2: red covers -3 to -2 and green -2 to -1. The samples at -2.5 and
  // -1.5 fall in the middle of each half.
  Add("plain", flag, {-2.0f, 4.0f, 0});
  Add("flipped", flag, {-2.0f, 0.0f, 0}).flipX = true;
  auto& tinted = Add("tinted", Solid("white", {1, 1, 1, 1}), {2.0f, 4.0f, 0});
  tinted.color = {1.0f, 0.5f, 0.25f, 1.0f};
  auto& glass = Add("half transparent", Solid("white2", {1, 1, 1, 1}), {2.0f, 0.0f, 0});
  // Over blue, half of white plus half of the background gives (0.5, 0.5, 1).
  glass.color = {1.0f, 1.0f, 1.0f, 0.5f};
  // Made first but nearer, so it covers the yellow one only if depth outranks creation order.
  // Black reaches 0.5 to each side and yellow 1.5, which leaves yellow alone at x = 1.2.
  Add("near, made first", Solid("black", {0, 0, 0, 1}), {0.0f, -4.0f, -1.0f});
  Add("far, made last", Solid("yellow", {1, 1, 0, 1}, 30, 30), {0.0f, -4.0f, 1.0f});
  Render();
  ASSERT_EQ(frame.width(), 90);
  ExpectColour(At({-2.5f, 4.0f}), {1, 0, 0}, 1, "plain left");
  ExpectColour(At({-1.5f, 4.0f}), {0, 1, 0}, 1, "plain right");
  ExpectColour(At({-2.5f, 0.0f}), {0, 1, 0}, 1, "flipped left");
  ExpectColour(At({-1.5f, 0.0f}), {1, 0, 0}, 1, "flipped right");
  ExpectColour(At({2.0f, 4.0f}), {1, 0.5f, 0.25f}, 1, "tint");
  ExpectColour(At({2.0f, 0.0f}), {0.5f, 0.5f, 1.0f}, 2, "half white over the blue background");
  ExpectColour(At({0.0f, -4.0f}), {0, 0, 0}, 1, "the nearer sprite covers the farther");
  ExpectColour(At({1.2f, -4.0f}), {1, 1, 0}, 1, "the farther one shows around it");
  ExpectColour(At({-4.0f, -7.0f}), {0, 0, 1}, 0, "background");
}

TEST_F(RendererGlTest, AnAtlasPageDrawsFromTheGpuOnceItsPixelsAreFreed) {
  // Two pictures on one page cut down to its shelf: each still draws its own colour.
  TextureAtlas atlas("freed", 1024);
  atlas.Add("red", Image(20, 20, {1, 0, 0, 1}), {0.5f, 0.5f}, 10.0f);
  atlas.Add("green", Image(20, 10, {0, 1, 0, 1}), {0.5f, 0.5f}, 10.0f);
  atlas.Build();
  // The page was trimmed after packing, so the sprites' texture coordinates must refer to the
  // trimmed height for both colours to come out right.
  ASSERT_LT(atlas.texture()->height(), 1024);
  Add("red", atlas.Get("red"), {-2.0f, 0.0f, 0});
  Add("green", atlas.Get("green"), {2.0f, 0.0f, 0});
  // A texture of its own keeps its pixels.
  TexturePtr own = Texture::Create("own", Image(10, 10, {1, 1, 0, 1}));
  Add("yellow", Sprite::FromTexture(own, {0.5f, 0.5f}, 10.0f), {0.0f, 4.0f, 0});
  // The first pass uploads the page and frees its pixels; the second has to draw from the GPU copy
  // alone.
  for (int frameIndex = 0; frameIndex < 2; ++frameIndex) {
    Render();
    ExpectColour(At({-2.0f, 0.0f}), {1, 0, 0}, 1, "red");
    ExpectColour(At({2.0f, 0.0f}), {0, 1, 0}, 1, "green");
    ExpectColour(At({0.0f, 4.0f}), {1, 1, 0}, 1, "yellow");
    EXPECT_TRUE(atlas.texture()->pixelsReleased()) << "the page's memory copy is gone once uploaded";
    EXPECT_TRUE(atlas.texture()->image().empty());
    EXPECT_FALSE(own.get()->pixelsReleased());
    EXPECT_FALSE(own->image().empty());
  }
}

TEST_F(RendererGlTest, TheMainTextureOffsetPicksTheFrameOfAStrip) {
  // Four frames side by side: red, green, blue, white.
  const glm::vec4 colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  Image strip(40, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) strip.SetStraight(x, y, colours[x / 10]);
  TexturePtr stripTex = Texture::Create("strip", strip);
  auto& body = Add("body", Solid("shape", {1, 1, 1, 1}, 20, 20), {0, 0, 0});
  body.SetTexture("_MainTex", stripTex);
  // A scale of 0.25 shows one of the four frames across the whole sprite. The centre pixel then
  // samples about 0.125 past the offset, the middle of a frame: offset 0.5 reads 0.625 of 40
  // pixels, column 25, which is blue.
  body.material()->SetTextureScale("_MainTex", {0.25f, 1.0f});
  for (int frameIndex = 0; frameIndex < 4; ++frameIndex) {
    body.SetTextureOffset("_MainTex", {0.25f * static_cast<float>(frameIndex), 0.0f});
    Render();
    ExpectColour(At({0.0f, 0.0f}), glm::vec3(colours[frameIndex]), 1, "strip frame");
  }
  // Past the end the strip wraps round to its first frame.
  body.SetTextureOffset("_MainTex", {1.0f, 0.0f});
  // Offset 1.0 samples at about 1.125, beyond the texture, so the result depends on repeat
  // wrapping; clamping would show the white last frame.
  Render();
  ExpectColour(At({0.0f, 0.0f}), {1, 0, 0}, 1, "wrapped");
}

TEST_F(RendererGlTest, TheGradeMatchesTheCurvesAndTheOverlayStaysUngraded) {
  Add("snow", Solid("snow", {0.9f, 0.9f, 0.9f, 1.0f}), {0, 2.0f, 0});
  Add("tree", Solid("tree", {0.1f, 0.5f, 0.2f, 1.0f}), {0, -2.0f, 0});
  auto& cc = cameraObject.AddComponent<ColorCurves>();
  // Each channel gets a different curve, so swapped channels would show.
  cc.redChannel = AnimationCurve({Keyframe(0, 0.1f, 0, 1.2f), Keyframe(1, 0.9f, 0.2f, 0)});
  cc.greenChannel = AnimationCurve::Linear(0, 0, 1, 0.7f);
  cc.blueChannel = AnimationCurve::Linear(0, 0.3f, 1, 1.0f);
  cc.selective = true;
  // The key lies where the linear curves put the snow: green 0.9 * 0.7 = 0.63 and blue 0.3 + 0.9 *
  // 0.7 = 0.93. The snow is therefore strongly affected by the selective shift towards the target
  // colour.
  cc.selectiveKeyColor = {0.9f, 0.63f, 0.93f, 1.0f};
  cc.selectiveTargetColor = {1.0f, 0.8f, 0.6f, 1.0f};
  cc.UpdateParameters();
  renderer.SetOverlay([](DrawList& list) {
    // Static, so both Render calls of this test use one swatch instead of making a texture each
    // time.
    static SpriteRef swatch = Solid("swatch", {0.9f, 0.9f, 0.9f, 1.0f});
    // Overlay corners are in screen pixels with y up, starting at the bottom left. 150 to 160 is
    // the top edge of the screen, which ReadFrame returns as rows 0 to 9.
    const glm::vec2 corners[4] = {{0, 150}, {10, 150}, {10, 160}, {0, 160}};
    list.AddSprite(*swatch, corners, {1, 1, 1, 1});
  });
  Render();
  // Apply computes the same grade on the CPU and serves as the reference for the shader's result.
  ExpectColour(At({0, 2.0f}), cc.Apply({0.9f, 0.9f, 0.9f}), 2, "graded snow");
  ExpectColour(At({0, -2.0f}), cc.Apply({0.1f, 0.5f, 0.2f}), 2, "graded tree");
  ExpectColour(At({-4.0f, -7.0f}), cc.Apply({0, 0, 1}), 2, "graded background");
  ExpectColour(glm::ivec4(frame.At(5, 5)), {0.9f, 0.9f, 0.9f}, 1, "overlay over the grade");
  glm::ivec4 snow = At({0, 2.0f});
  // Plain snow has green 230, which is 0.9 * 255. Without this check the comparisons above would
  // also pass if the grade changed nothing on either side.
  EXPECT_GT(std::abs(snow.y - 230), 20) << "the grade changed the picture";

  cc.SetEnabled(false);
  Render();
  ExpectColour(At({0, 2.0f}), {0.9f, 0.9f, 0.9f}, 1, "switched off");
}

TEST_F(RendererGlTest, TheHatShowsItsDetailsThroughTheirMasks) {
  auto& hat = Add("hat", Solid("hat shape", {1, 1, 1, 1}, 20, 20), {0, 0, 0});
  hat.material()->SetShader(ShaderKind::Hat);
  hat.SetTexture("_MainTex", Texture::Create("main", Image(20, 20, {0.2f, 0.2f, 0.2f, 1.0f})));
  hat.SetTexture("_DetailTex", Texture::Create("stripe", Image(20, 20, {1.0f, 0.0f, 0.0f, 1.0f})));
  hat.SetTexture("_DetailBackTex", Texture::Create("back", Image(20, 20, {0.0f, 0.0f, 1.0f, 1.0f})));
  // Front mask covers the left half, back mask the top half.
  Image left(20, 20), top(20, 20);
  // The masks differ from pixel to pixel in their alpha. Rows count from the top, so y < 10 is the
  // upper half.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      left.SetStraight(x, y, {1, 1, 1, x < 10 ? 1.0f : 0.0f});
      top.SetStraight(x, y, {1, 1, 1, y < 10 ? 1.0f : 0.0f});
    }
  hat.SetTexture("_Mask", Texture::Create("left", left));
  hat.SetTexture("_MaskBack", Texture::Create("top", top));
  Render();
  // The four samples take one quadrant each, so each combination of the two masks is seen once.
  // Where both masks are open the front detail wins.
  ExpectColour(At({-0.5f, 0.5f}), {1, 0, 0}, 1, "front detail over back detail");
  ExpectColour(At({0.5f, 0.5f}), {0, 0, 1}, 1, "back detail only");
  ExpectColour(At({0.5f, -0.5f}), {0.2f, 0.2f, 0.2f}, 1, "the hat itself");
  ExpectColour(At({-0.5f, -0.5f}), {1, 0, 0}, 1, "front detail only");
  EXPECT_EQ(renderer.stats().drawCalls, 1);
}

TEST_F(RendererGlTest, TheSlopeScrollsEveryFrameUnderACameraRigThatMovesInSteps) {
  // The rig slides right at 20 units a second: 3 1/3 pixels a frame, while its steps stand still one
  // frame in six.
  SceneObject& rig = engine.scene().CreateObject("rig");
  rig.transform().SetPosition({-3.0f, 0.0f, 0.0f});
  rig.AddComponent<StepInterpolation>();
  rig.AddComponent<StepMover>();
  // Passing false keeps the local pose instead of the world one; the next line then places the
  // camera 10 units in front of the rig's plane.
  cameraObject.transform().SetParent(&rig.transform(), false);
  cameraObject.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  // As the camera moves right the flag slides left. Its left edge starts near pixel 70 and loses
  // about 50 in 15 frames, so it stays on the screen for the whole test.
  Add("flag", Solid("white", {1, 1, 1, 1}), {0.0f, 0.0f, 0.0f});
  engine.RunFrames(3);
  std::vector<int> leftEdges;
  for (int i = 0; i < 12; ++i) {
    engine.Frame(FRAME);
    Render();
    int edge = -1;
    for (int x = 0; x < 90 && edge < 0; ++x)
      if (frame.At(x, 80).x > 200) edge = x;
    ASSERT_GE(edge, 0) << "frame " << i;
    leftEdges.push_back(edge);
  }
  for (size_t i = 1; i < leftEdges.size(); ++i) {
    // A shift of 3 1/3 pixels shows as 3 or 4 whole pixels. Drawing the bare step pose would give
    // a shift of 0 on the frames without a step.
    EXPECT_GE(leftEdges[i - 1] - leftEdges[i], 3) << "frame " << i;
    EXPECT_LE(leftEdges[i - 1] - leftEdges[i], 4) << "frame " << i;
  }
}

}  // namespace
}  // namespace fl
