// Adverts and consent in the whole game, in the game's own process: the first start's consent screen
// holding the splash, yes and no, the privacy options reopening it, the house advert card counting down,
// closed early (no reward) and watched (the reward), and the back key held while an advert shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/FrontEndScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/SceneManager.h"
#include "frontend/ScreenReport.h"
#include "online/AdManager.h"
#include "online/ConsentManager.h"
#include "online/HouseAdvert.h"
#include "online/RatingCard.h"
#include "online/ServicesScreen.h"
#include "online/SocialManager.h"
#include "race/GM.h"
#include "session/MapSession.h"

namespace fl {
namespace {

// Drives a headless game session frame by frame and checks how the stored consent choice decides
// whether adverts may load and show, and how the advert card, the services screens, the rating
// card and the consent screen answer buttons and the back key. Each test builds its own Game,
// which resets the process-wide settings, input and random state before the session starts, then
// alternates clicks or scripted keys with frames. Results are read from the live scene objects,
// the stored settings and the recorded screen lines. Objects that may be missing go through a
// null-tolerant visibility check.
bool On(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}

// Owns one whole game for the length of a test. Settings, input, screen size, random state and the
// report listener are shared by the process, so only one Game may be alive at a time.
class Game {
 public:
  // `consent`: the choice stored before the start (-1: none, a first start).
  Game(bool splash, int consent) {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    // Settings are written after the wipe and before the session is built, so that the session
    // starts from exactly these values. A consent of -1 leaves the key absent, which differs from
    // a stored 0, a refusal.
    Prefs::SetInt("SwipeMode", 1);
    if (consent >= 0) Prefs::SetInt(ConsentManager::CHOICE_KEY, consent);
    Input::Reset();
    Screen::Set(540, 960);
    Random::InitState(0);
    // Listening starts before the session exists because the first screens are reported while it
    // is being built; the consent test reads them without running a frame.
    ScreenReport::SetListener([this](const std::string& line) { lines.push_back(line); });
    MapSessionOptions options;
    options.splash = splash;
    session = std::make_unique<MapSession>(options, &renderer);
    session->engine().SetScriptedInput(&script);
  }
  // The order matters: the engine lets go of the script and the listener lets go of this object
  // while both still exist, then the session ends. The settings are wiped last, so nothing stored
  // during the session reaches the next test.
  ~Game() {
    session->engine().SetScriptedInput(nullptr);
    ScreenReport::SetListener(nullptr);
    session.reset();
    Prefs::DeleteAll();
    Log::SetConsole(true);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(MapSession::FRAME_SECONDS);
  }
  // Converts game time at 60 frames a second, rounding so that a product just under a whole number
  // does not lose a frame: 3.6 gives 216 frames.
  void Seconds(float s) { Run(static_cast<int>(std::lround(s * 60.0f))); }
  // Dates the press at the current frame and the release one later, then runs three frames so both
  // are played. Those three frames also count towards any countdown on screen.
  void Back() {
    const int64_t now = session->engine().frameCount();
    script.At(now, InputEvent::KeyPress(KeyCode::Escape));
    script.At(now + 1, InputEvent::KeyRelease(KeyCode::Escape));
    Run(3);
  }
  // The assertion leaves only this helper, not the calling test. The two frames after the click
  // let its effects reach the scene before the caller looks.
  void Click(Button* button) {
    ASSERT_NE(button, nullptr);
    button->Click();
    Run(2);
  }
  FrontEndScene& fe() { return session->frontEnd(); }
  AdManager& ads() { return *AdManager::Instance(); }
  HouseAdvert& card() { return *ads().card; }
  // Matches whole lines, so "SCREEN advert" does not count a longer line that begins the same way.
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<MapSession> session;
  ScriptedInput script;
  std::vector<std::string> lines;
};

// One path through the consent screen: the first answer, an optional second one, and whether
// adverts may show at the end. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct ConsentCase {
  const char* name;
  bool firstAnswer;
  int reopenedAnswer;  // -1: the privacy options are not opened
  bool advertsAfter;
};

class ConsentTest : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(ConsentTest, TheFirstStartAsksAndThePrivacyOptionsAskAgain) {
  const ConsentCase& c = GetParam();
  Game game(true, -1);
  ASSERT_TRUE(game.session->ok());
  EXPECT_TRUE(On(game.fe().consent)) << "a first start asks before anything else";
  EXPECT_EQ(game.lines, (std::vector<std::string>{"SCREEN splash", "SCREEN consent"}));
  // Five seconds is longer than the splash lasts by itself, so a splash still showing can only be
  // waiting for the answer.
  game.Seconds(5.0f);
  EXPECT_TRUE(On(game.fe().splash)) << "the splash waits for the answer";
  game.Click(c.firstAnswer ? game.fe().consentYes : game.fe().consentNo);
  EXPECT_FALSE(On(game.fe().consent));
  // The fallback of -1 keeps "never stored" apart from a stored no, which is 0.
  EXPECT_EQ(Prefs::GetInt(ConsentManager::CHOICE_KEY, -1), c.firstAnswer ? 1 : 0);
  EXPECT_EQ(game.ads().hasInitialised(), c.firstAnswer);
  EXPECT_EQ(game.ads().interstitialAd().has_value(), c.firstAnswer);
  game.Run(2);
  EXPECT_FALSE(On(game.fe().splash)) << "answered and past 3.5 s: the splash ends";
  EXPECT_EQ(game.lines.back(), "SCREEN map story 0");

  if (c.reopenedAnswer >= 0) {
    // The settings' privacy options are offered once the choice is made, and reopen the same screen.
    SceneManager::Instance()->ShowSettings(false);
    game.Run(1);
    ASSERT_TRUE(On(game.fe().privacyButton));
    game.Click(game.fe().privacyButton->GetComponent<Button>());
    EXPECT_TRUE(On(game.fe().consent));
    // The first of the two came from the start of the game, so the privacy button added exactly
    // one.
    EXPECT_EQ(game.Count("SCREEN consent"), 2);
    game.Click(c.reopenedAnswer == 1 ? game.fe().consentYes : game.fe().consentNo);
    EXPECT_EQ(Prefs::GetInt(ConsentManager::CHOICE_KEY, -1), c.reopenedAnswer);
    EXPECT_TRUE(On(game.fe().privacyButton));
  }
  EXPECT_EQ(game.ads().canShowAds(), c.advertsAfter);
  EXPECT_EQ(game.ads().interstitialAd().has_value(), c.advertsAfter)
      << "withdrawn consent destroys the loaded interstitial";
  // Capturing starts just before the request, so the error looked for below can only come from
  // this call.
  LogCapture log;
  game.ads().ShowAd(false);
  EXPECT_EQ(game.ads().adShowing, c.advertsAfter);
  EXPECT_EQ(log.Contains(LogLevel::Error, "Interstitial ad is not ready"), !c.advertsAfter);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentTest,
                         ::testing::Values(ConsentCase{"Yes", true, -1, true},
                                           ConsentCase{"No", false, -1, false},
                                           ConsentCase{"YesThenNo", true, 0, false},
                                           ConsentCase{"NoThenYes", false, 1, true},
                                           ConsentCase{"YesTwice", true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdvertTest, ALaterStartAnswersFromTheStoredChoice) {
  Game game(true, 1);
  EXPECT_FALSE(On(game.fe().consent));
  game.Seconds(3.6f);
  EXPECT_FALSE(On(game.fe().splash));
  EXPECT_EQ(game.lines, (std::vector<std::string>{"SCREEN splash", "SCREEN map story 0"}));
  EXPECT_TRUE(game.ads().interstitialAd().has_value());
}

TEST(AdvertTest, TheInterstitialCountsDownThenClosesAndAnotherIsLoaded) {
  Game game(false, 1);
  // Initialised outright so that an interstitial is loaded before the next line dereferences the
  // optional.
  game.ads().Initialise();
  const int first = *game.ads().interstitialAd();
  game.ads().ShowAd(false);
  ASSERT_TRUE(game.ads().adShowing);
  EXPECT_TRUE(On(game.card().root));
  EXPECT_EQ(game.Count("SCREEN advert"), 1);
  game.Run(1);
  EXPECT_EQ(game.card().countdown->text, "CLOSE IN 5");
  EXPECT_FALSE(On(game.card().closeButton)) << "no close before the countdown is over";
  EXPECT_FALSE(On(game.card().skipButton)) << "an interstitial has nothing to skip";
  game.ads().ShowAd(false);
  EXPECT_EQ(game.Count("SCREEN advert"), 1) << "asking again while one shows does nothing";
  // With the frame already run this makes 151 frames, about 2.52 s; some 2.48 s of five remain,
  // shown rounded up as 3.
  game.Seconds(2.5f);
  EXPECT_EQ(game.card().countdown->text, "CLOSE IN 3");
  // Another 156 frames bring the total to 307, about 5.12 s, just past the end of the countdown.
  game.Seconds(2.6f);
  ASSERT_TRUE(On(game.card().closeButton));
  game.Click(game.card().closeButton->GetComponent<Button>());
  EXPECT_FALSE(game.ads().adShowing);
  EXPECT_FALSE(On(game.card().root));
  ASSERT_TRUE(game.ads().interstitialAd().has_value()) << "a fresh one is loaded after the close";
  EXPECT_NE(*game.ads().interstitialAd(), first) << "the house adverts take turns";
}

// One way of leaving the rewarded card. The back key press before the wait adds three frames, so
// 5.2 s of watching comes to 315 frames, or 5.25 s.
struct RewardCase {
  const char* name;
  float watchSeconds;  // before the card is closed
  bool skip;           // closed through the skip button
  bool rewarded;
  bool backPausesAfter;  // the race is still under way after the card, so the back key pauses it
};

class RewardedAdvertTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardedAdvertTest, TheRewardComesOnlyWhenTheCardWasWatchedToItsEnd) {
  const RewardCase& c = GetParam();
  Game game(false, 1);
  SceneManager::Instance()->LoadLevel(12);
  game.Run(2);
  GM& gm = *GM::Instance();
  gm.StartRace();
  game.Run(1);
  game.ads().DisplayRewardedAd();
  ASSERT_TRUE(game.ads().adShowing);
  EXPECT_TRUE(On(game.card().skipButton));
  // The back key does nothing in a race while an advert shows.
  game.Back();
  EXPECT_FALSE(gm.paused);
  EXPECT_TRUE(game.ads().adShowing);
  // Skipping after four seconds earns as little as skipping at once: there is no part reward
  // before the end.
  game.Seconds(c.watchSeconds);
  HouseAdvert& card = game.card();
  if (c.skip) {
    game.Click(card.skipButton->GetComponent<Button>());
  } else {
    ASSERT_TRUE(On(card.closeButton));
    game.Click(card.closeButton->GetComponent<Button>());
  }
  EXPECT_FALSE(game.ads().adShowing);
  // The reward for watching is the skipped level, so this flag tells whether it was granted.
  EXPECT_EQ(gm.levelSkipped, c.rewarded);
  if (c.backPausesAfter) {
    // With the card gone the back key is the race's again.
    game.Back();
    EXPECT_TRUE(gm.paused);
  }
}

INSTANTIATE_TEST_SUITE_P(Closes, RewardedAdvertTest,
                         ::testing::Values(RewardCase{"SkippedAtOnce", 0.1f, true, false, true},
                                           RewardCase{"SkippedAfterFourSeconds", 4.0f, true, false, false},
                                           RewardCase{"WatchedToTheEnd", 5.2f, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdvertTest, TheBackKeyClosesTheServicesScreensAndTheRatingCardButNotTheConsentScreen) {
  Game game(false, 1);
  game.Run(2);
  SocialManager& social = *SocialManager::Instance();
  game.Click(game.fe().achievementsButton);
  ASSERT_TRUE(social.screens->open());
  game.Back();
  EXPECT_FALSE(social.screens->open());
  game.Click(game.fe().dailyButton);
  ASSERT_TRUE(On(game.fe().leaderboard));
  game.Back();
  EXPECT_FALSE(On(game.fe().leaderboard));

  // The rating card: the back key is "not now", and the one who asked hears back once.
  int answered = 0;
  social.RateGame([&answered] { ++answered; });
  ASSERT_TRUE(social.ratingCard->open());
  game.Back();
  EXPECT_FALSE(social.ratingCard->open());
  EXPECT_EQ(answered, 1);
  // "Not now" leaves the stored flag at 1, so the player can be asked again; giving stars below
  // turns it to 0.
  EXPECT_EQ(Prefs::GetInt("ratingOpen", -1), 1);
  social.RateGame([&answered] { ++answered; });
  social.ratingCard->Rate(4);
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(Prefs::GetInt("ratingOpen", -1), 0);
  EXPECT_EQ(Prefs::GetInt("ratingStars", 0), 4);

  // The consent screen waits for its answer.
  int completed = 0;
  // The form opens although a yes is already stored. The callback adds one only for a success, so
  // the count moves from 0 to 1 when yes is clicked.
  ConsentManager::Instance()->ShowForm(
      [&completed](bool success, const std::string&) { completed += success; });
  game.Back();
  EXPECT_TRUE(On(game.fe().consent));
  EXPECT_EQ(completed, 0);
  game.Click(game.fe().consentYes);
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace fl
