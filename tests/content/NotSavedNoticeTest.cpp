// A finish the saved progress could not keep (another program holds the store's write lock) tells the
// player on the card they are looking at, and only until a finish is saved again.
#include <memory>

#include <gtest/gtest.h>

#include "StoreLock.h"
#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/GM.h"
#include "session/RaceSession.h"

namespace fl {
namespace {

class NotSavedNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    ASSERT_TRUE(Prefs::Open(folder.path()));
  }
  void TearDown() override {
    session.reset();
    Prefs::Close();
  }

  // The test course standing for story run `level`, set up and waiting for the start.
  GM& Open(int level) {
    RaceSessionOptions options;
    options.level = level;
    session = std::make_unique<RaceSession>(options, &renderer);
    EXPECT_TRUE(session->ok());
    Run(30);
    return *GM::Instance();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(RaceSession::FRAME_SECONDS);
  }
  static void FinishWithinGold(GM& gm) {
    gm.StartRace();
    gm.raceTime = gm.timeRequired - 1.0f;
    gm.FinishRace();
  }
  static Rect OnScreen(const SceneObject& o) { return o.GetComponent<RectTransform>()->WorldRect(); }

  test::TestFolder folder;
  Renderer renderer{Renderer::Mode::Headless};
  LogCapture capture;
  std::unique_ptr<RaceSession> session;
};

TEST_F(NotSavedNoticeTest, ARefusedFinishShowsTheNoticeOverItsCardUntilAFinishIsSaved) {
  struct Case {
    const char* name;
    int level;
    bool tutorial;  // the tutorial runs' own card, or the results card
  };
  for (const Case& c : {Case{"results card", 10, false}, Case{"tutorial card", 2, true}}) {
    SCOPED_TRACE(c.name);
    GM& gm = Open(c.level);
    SceneObject* notice = c.tutorial ? gm.resultsCard.tutorialNotSavedNotice : gm.resultsCard.notSavedNotice;
    SceneObject* card = c.tutorial ? gm.endRunPanelTutorial : gm.endRunPanel;
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(notice->GetComponentInChildren<Text>(true), nullptr);
    EXPECT_EQ(notice->GetComponentInChildren<Text>(true)->text, "YOUR PROGRESS COULD NOT BE SAVED");
    {
      test::StoreLock lock(folder / "prefs.sqlite");
      ASSERT_TRUE(lock.held());
      FinishWithinGold(gm);
      Run(60);
    }
    EXPECT_TRUE(gm.resultNotSaved);
    EXPECT_TRUE(card->activeInHierarchy());
    ASSERT_TRUE(notice->activeInHierarchy());
    // In sight, standing on the card's top edge.
    const Rect shown = OnScreen(*notice);
    const Rect cardRect = OnScreen(*card);
    EXPECT_GE(shown.y, 0.0f);
    EXPECT_LE(shown.max().y, static_cast<float>(Screen::height()));
    EXPECT_NEAR(shown.y, cardRect.max().y, 2.0f);

    // Another try puts it away with the card's results; the next finish is saved and shows none.
    gm.RetryLevel();
    Run(60);
    EXPECT_FALSE(notice->activeInHierarchy());
    FinishWithinGold(gm);
    Run(60);
    EXPECT_FALSE(gm.resultNotSaved);
    EXPECT_TRUE(card->activeInHierarchy());
    EXPECT_FALSE(notice->activeInHierarchy());
    session.reset();
  }
}

}  // namespace
}  // namespace fl
