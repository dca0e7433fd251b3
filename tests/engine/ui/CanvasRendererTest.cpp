#include "engine/ui/CanvasRenderer.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/text/BitmapFont.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace fl {
namespace {

// Widgets drawn by the GLES renderer over a camera's picture, read back and
// probed. SDL's offscreen driver gives a context without a display, so these
// run with the headless suites; where no context can be had they are skipped.
class CanvasRendererTest : public ::testing::Test {
 protected:
  static constexpr int W = 200;
  static constexpr int H = 100;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.visible = false;
    o.width = W;
    o.height = H;
    o.vsync = false;
    window_ = Window::Create(o);
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL ES 3.0 context from SDL's offscreen driver";
    ui = std::make_unique<test::UiTestScene>();
    Screen::Set(W, H);
    ui->canvas->scaleMode = ScaleMode::ConstantPixelSize;
    SceneObject& cam = ui->engine.scene().CreateObject("Camera");
    cam.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    renderer = std::make_unique<Renderer>(Renderer::Mode::Gl);
    ui->engine.SetRenderer(renderer.get());
  }
  void TearDown() override {
    if (ui) ui->engine.SetRenderer(nullptr);
    ui.reset();
    renderer.reset();
  }
  // The colour at a point from the bottom-left, in 0..255.
  glm::ivec4 At(int x, int y) const { return glm::ivec4(frame.At(x, H - 1 - y)); }
  void Render() {
    ui->Frame();
    frame = renderer->ReadFrame();
  }

  static inline std::unique_ptr<Window> window_;
  std::unique_ptr<test::UiTestScene> ui;
  std::unique_ptr<Renderer> renderer;
  fl::Image frame;
};

TEST_F(CanvasRendererTest, LabelsAndImagesAreDrawnOverTheWorldAndOverTheOtherOverlay) {
  // The other overlay (the demo's swatches) is drawn first, under the widgets.
  CanvasRenderer::Install(*renderer, [](DrawList& list) {
    glm::vec2 corners[4] = {{150, 0}, {200, 0}, {200, 100}, {150, 100}};
    DrawVertex* v = list.AddQuad(BatchKey{ShaderKind::Sprite, Texture::White().get(), nullptr});
    const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i] = DrawVertex{corners[i], local[i], {0, 1, 1, -1}, 0, {0, 255, 0, 255}};
  });
  ui::Image& panel = ui->ImageWidget("Panel", {10, 10, 180, 80});
  panel.color = {1, 1, 1, 1};
  BitmapFont pixels;
  // "H" in the pixel font at 4 pixels a cell: 20 × 28, left stem 4 wide.
  Text& label =
      ui->Widget("Label", {20, 20, 100, 60}, panel.rectTransform()).gameObject().AddComponent<Text>();
  label.font = &pixels;
  label.fontSize = 40;
  label.text = "H<color=#FF0000>H</color>";
  label.color = {0, 0, 0, 1};
  label.verticalAlignment = VerticalAlign::Bottom;
  Render();

  EXPECT_EQ(At(5, 50), glm::ivec4(0, 0, 255, 255)) << "the camera's background";
  EXPECT_EQ(At(100, 85), glm::ivec4(255, 255, 255, 255)) << "the panel";
  EXPECT_EQ(At(195, 50), glm::ivec4(0, 255, 0, 255)) << "the other overlay, uncovered";
  EXPECT_EQ(At(170, 50), glm::ivec4(255, 255, 255, 255)) << "the panel over the other overlay";
  // The label starts at (30, 30); its baseline is 8 pixels up (a descent of 2 cells).
  const int left = 30;
  const int base = 30 + 8;
  EXPECT_EQ(At(left + 2, base + 14), glm::ivec4(0, 0, 0, 255)) << "the left stem of the black H";
  EXPECT_EQ(At(left + 10, base + 22), glm::ivec4(255, 255, 255, 255)) << "between the stems, above the bar";
  EXPECT_EQ(At(left + 10, base + 14), glm::ivec4(0, 0, 0, 255)) << "the bar";
  EXPECT_EQ(At(left + 24 + 2, base + 14), glm::ivec4(255, 0, 0, 255)) << "the red H, one advance on";
  EXPECT_EQ(At(left + 10, base - 2), glm::ivec4(255, 255, 255, 255)) << "nothing below the baseline";
}

TEST_F(CanvasRendererTest, AScrollViewsWindowHidesWhatLiesOutsideIt) {
  CanvasRenderer::Install(*renderer);
  RectTransform& window = ui->Widget("Window", {50, 20, 100, 60});
  window.gameObject().AddComponent<RectMask2D>();
  ui::Image& row = ui->ImageWidget("Row", {-40, 10, 180, 20}, &window);
  row.color = {1, 0, 0, 1};
  Render();
  EXPECT_EQ(At(60, 40), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(At(145, 40), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(At(40, 40), glm::ivec4(0, 0, 255, 255));
  EXPECT_EQ(At(160, 40), glm::ivec4(0, 0, 255, 255));
}

TEST_F(CanvasRendererTest, AWorldCanvasIsDrawnByTheCameraWhereItStands) {
  CanvasRenderer::Install(*renderer);
  // The camera shows 10 world units over the screen's 100 pixels: 10 pixels a unit.
  Camera* camera = ui->engine.scene().Find<Camera>();
  camera->orthographicSize = 5.0f;
  camera->transform().SetPosition({0, 0, -10});
  Canvas& map = Canvas::Create(ui->engine.scene(), "Map", RenderMode::WorldSpace);
  map.worldCamera = camera;
  map.rectTransform()->sizeDelta = {4, 2};
  map.transform().SetPosition({3, 1, 0});
  auto& button = map.gameObject().AddComponent<ui::Image>();
  button.color = {1, 1, 0, 1};
  Render();
  // World (1..5, 0..2) is screen (110..150, 50..70).
  EXPECT_EQ(At(112, 52), glm::ivec4(255, 255, 0, 255));
  EXPECT_EQ(At(148, 68), glm::ivec4(255, 255, 0, 255));
  EXPECT_EQ(At(107, 60), glm::ivec4(0, 0, 255, 255));
  EXPECT_EQ(At(130, 73), glm::ivec4(0, 0, 255, 255));
  // Moving the camera moves the canvas on screen.
  camera->transform().SetPosition({3, 1, -10});
  Render();
  EXPECT_EQ(At(100, 50), glm::ivec4(255, 255, 0, 255));
  EXPECT_EQ(At(125, 50), glm::ivec4(0, 0, 255, 255));
}

}  // namespace
}  // namespace fl
