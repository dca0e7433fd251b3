// A picture of the race board's settings page, drawn through GL in a hidden window: its two rows, then
// the keys open on the name with a refused draft and the line that says why, then the name kept.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GlWindowFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/BoardSettings.h"
#include "frontend/SceneManager.h"
#include "online/BoardClient.h"
#include "session/MapSession.h"

namespace fl {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Pixels of a colour near `colour` within the screen rectangle of `r` (top-left origin).
int CountInside(const Image& img, const RectTransform& r, glm::ivec3 colour, int tolerance) {
  const Rect rect = r.WorldRect();
  const float scale = static_cast<float>(WIDTH) / static_cast<float>(Screen::width());
  int n = 0;
  for (int y = static_cast<int>(rect.y * scale); y < static_cast<int>((rect.y + rect.height) * scale); ++y)
    for (int x = static_cast<int>(rect.x * scale); x < static_cast<int>((rect.x + rect.width) * scale); ++x) {
      const int row = HEIGHT - 1 - y;  // the rectangle is measured from the bottom
      if (x < 0 || row < 0 || x >= img.width() || row >= img.height()) continue;
      const glm::ivec3 c(glm::ivec4(img.At(x, row)));
      if (glm::all(glm::lessThanEqual(glm::abs(c - colour), glm::ivec3(tolerance)))) ++n;
    }
  return n;
}

class BoardSettingsPictureTest : public test::GlWindowFixture<WIDTH, HEIGHT> {
 protected:
  void SetUp() override {
    GlWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Log::SetConsole(false);
    Prefs::DeleteAll();
  }
  void TearDown() override {
    session_.reset();
    renderer_.reset();
    Prefs::DeleteAll();
    Log::SetConsole(true);
  }

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<MapSession> session_;
};

TEST_F(BoardSettingsPictureTest, TheRowsTheKeysAndWhyADraftIsRefused) {
  renderer_ = std::make_unique<Renderer>(Renderer::Mode::Gl);
  session_ = std::make_unique<MapSession>(MapSessionOptions{}, renderer_.get());
  for (int i = 0; i < 10; ++i) session_->Frame(MapSession::FRAME_SECONDS);
  Scene& scene = session_->engine().scene();
  SceneManager* flow = SceneManager::Instance();
  ASSERT_NE(flow, nullptr);
  flow->ShowSettings(false);
  const std::vector<BoardSettings*> pages = scene.FindAll<BoardSettings>(true);
  ASSERT_EQ(pages.size(), 1u);
  BoardSettings& page = *pages.front();
  auto draw = [&] {
    for (int i = 0; i < 3; ++i) session_->Frame(MapSession::FRAME_SECONDS);
    renderer_->Render(scene);
    return renderer_->ReadFrame();
  };
  // The page opens from the button at the foot of the comfort page.
  Button* open = nullptr;
  for (Button* b : scene.FindAll<Button>(true))
    if (b->gameObject().name() == "Race Board Button") open = b;
  ASSERT_NE(open, nullptr);
  Transform* comfort = open->transform().parent();
  ASSERT_NE(comfort, nullptr);
  comfort->gameObject().SetActive(true);
  const Image comfortPage = draw();
  EXPECT_GE(CountInside(comfortPage, *open->gameObject().GetComponent<RectTransform>(), {51, 64, 94}, 6),
            10000)
      << "the race board's button on the comfort page";
  open->onClick.Invoke();
  ASSERT_TRUE(page.gameObject().activeInHierarchy());
  auto rectOf = [](const Text* t) { return t->gameObject().GetComponent<RectTransform>(); };
  const glm::ivec3 white(255, 255, 255);

  const Image rows = draw();
  ASSERT_EQ(rows.width(), WIDTH);
  EXPECT_EQ(page.addressText->text, std::string("ADDRESS: ") + BoardSettings::NO_ADDRESS);
  EXPECT_GE(CountInside(rows, *rectOf(page.addressText), white, 30), 200) << "the address row's words";
  EXPECT_GE(CountInside(rows, *rectOf(page.nameText), white, 30), 100) << "the name row's words";
  EXPECT_FALSE(page.editor->activeInHierarchy()) << "the keys stay away until a row is pressed";

  // A name of spaces only: the keys stay open and a red line says why.
  page.EditName();
  page.Clear();
  page.Type(' ');
  page.Save();
  const Image refused = draw();
  ASSERT_TRUE(page.editor->activeInHierarchy());
  EXPECT_EQ(page.feedbackText->text, "THE NAME IS ONLY SPACES");
  const RectTransform& keys = *page.editor->GetComponent<RectTransform>();
  EXPECT_GE(CountInside(refused, keys, {69, 84, 122}, 6), 20000) << "the keys' faces";
  EXPECT_GE(CountInside(refused, *rectOf(page.feedbackText), {255, 115, 102}, 40), 150)
      << "the refusal in red";
  EXPECT_EQ(CountInside(rows, *rectOf(page.feedbackText), {255, 115, 102}, 40), 0);

  // A name the board can show: kept, the keys gone, and the row shows it.
  page.Clear();
  for (const char c : std::string("ANN")) page.Type(c);
  page.Save();
  const Image kept = draw();
  EXPECT_FALSE(page.editor->activeInHierarchy());
  EXPECT_EQ(Prefs::GetString(BoardClient::NAME_KEY), "ANN");
  EXPECT_EQ(page.nameText->text, "NAME: ANN");
  EXPECT_GE(CountInside(kept, *rectOf(page.feedbackText), {140, 230, 153}, 40), 40) << "SAVED in green";
  EXPECT_LT(CountInside(kept, keys, {69, 84, 122}, 6), 2000) << "the keys put away";
}

}  // namespace
}  // namespace fl
