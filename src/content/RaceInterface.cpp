#include "content/RaceInterface.h"

#include <string>

#include "content/CardFit.h"
#include "content/GameArt.h"
#include "content/HintMotion.h"
#include "content/InterfaceClips.h"
#include "content/LabelBacking.h"
#include "content/ParameterSwitch.h"
#include "content/TableProblemNotice.h"
#include "content/Widgets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/HandedLayout.h"
#include "online/AdManager.h"
#include "race/EndGameUI.h"
#include "race/GM.h"
#include "race/LevelInfo.h"
#include "race/NextButton.h"
#include "race/ResultsCard.h"
#include "race/Timer.h"

namespace fl {

namespace {

constexpr glm::vec4 INK{0.11f, 0.13f, 0.19f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 BUTTON_DARK{0.11f, 0.13f, 0.19f, 0.72f};
constexpr glm::vec4 BUTTON_GO{0.15f, 0.62f, 0.32f, 1.0f};
constexpr glm::vec4 BUTTON_SKIP{0.95f, 0.62f, 0.1f, 1.0f};
constexpr glm::vec4 CARD{1.0f, 1.0f, 1.0f, 0.94f};
constexpr glm::vec4 CARD_DARK{0.24f, 0.3f, 0.44f, 1.0f};
constexpr glm::vec4 PALE{0.78f, 0.83f, 0.92f, 1.0f};
constexpr glm::vec4 GOLD_TEXT{1.0f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 BUTTON_LIGHT{0.36f, 0.42f, 0.56f, 1.0f};
// The results card on a challenge run, and the rank bar's backing and fill.
constexpr glm::vec4 CARD_HARD{0.36f, 0.18f, 0.27f, 1.0f};
constexpr glm::vec4 RANK_BACKING{0.14f, 0.18f, 0.28f, 1.0f};
constexpr glm::vec4 RANK_BACKING_HARD{0.22f, 0.1f, 0.16f, 1.0f};
constexpr glm::vec4 RANK_FILL{0.45f, 0.85f, 0.55f, 1.0f};
constexpr glm::vec4 HARD_RED{0.93f, 0.33f, 0.3f, 1.0f};
constexpr glm::vec4 REWARD_PILL{0.0f, 0.0f, 0.0f, 0.25f};
constexpr glm::vec4 GOAL_BAND{0.62f, 0.68f, 0.8f, 0.55f};
// Behind the clock and its hints, so they read over trees and dark snow.
constexpr glm::vec4 CLOCK_BACKING{1.0f, 1.0f, 1.0f, 0.72f};
// The band over a card whose finish could not be saved.
constexpr glm::vec4 NOT_SAVED_BAND{0.72f, 0.12f, 0.12f, 0.95f};
constexpr const char* TEXT_NOT_SAVED = "YOUR PROGRESS COULD NOT BE SAVED";

// Where the results place the time line in their box: a finished run's time, and "SKIPPED" a little
// higher over the skips left.
constexpr glm::vec2 TIME_AT{0.0f, 164.4f};
constexpr glm::vec2 SKIPPED_AT{0.0f, 192.0f};
// The first goal line: centred on a story run, beside its icon on the other mountains.
constexpr float LINE_1_STORY_X = 0.0f;
constexpr float LINE_1_GOAL_X = 40.0f;

// The screens' widget builders, shared with the front end.
using widgets::Centred;
constexpr auto& Widget = widgets::Box;

RectTransform& FullScreen(Scene& scene, const std::string& name, Transform& parent) {
  auto& r = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
  r.Stretch();
  return r;
}

Text& Label(RectTransform& r, std::string text, int size, glm::vec4 colour = INK,
            HorizontalAlign align = HorizontalAlign::Center) {
  Text& t = r.gameObject().AddComponent<Text>(std::move(text), size);
  t.fontStyle = FontStyle::Bold;
  t.alignment = align;
  t.verticalAlignment = VerticalAlign::Middle;
  t.color = colour;
  t.raycastTarget = false;
  return t;
}

// A label whose text may be long (a run's name, a goal that became "COMPLETE", a hint): it shrinks to fit its
// box instead of running out of it.
Text& FittedLabel(RectTransform& r, std::string text, int size, glm::vec4 colour = INK,
                  HorizontalAlign align = HorizontalAlign::Center) {
  Text& t = Label(r, std::move(text), size, colour, align);
  t.bestFit = true;
  return t;
}

// A picture that lets touches through to whatever lies under it.
ui::Image& Picture(RectTransform& r, SpriteRef sprite, glm::vec4 tint = WHITE) {
  auto& image = r.gameObject().AddComponent<ui::Image>(std::move(sprite), tint);
  image.raycastTarget = false;
  return image;
}

// A round button with an icon; `press` runs on the race manager that exists when it is pressed.
Button& RoundButton(Scene& scene, const ArtLibrary& art, const std::string& name, Transform& parent,
                    glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, float size, std::string_view icon,
                    glm::vec4 colour, void (*press)(GM&), ui::Image** iconOut = nullptr) {
  RectTransform& r = Widget(scene, name, parent, anchor, pivot, position, {size, size});
  r.gameObject().AddComponent<ui::Image>(art.Get(GameArt::UI_ROUND), colour);
  Button& button = r.gameObject().AddComponent<Button>();
  RectTransform& iconRect = Centred(scene, "Icon", r.transform(), {0.0f, 4.0f}, {size * 0.55f, size * 0.55f});
  ui::Image& image = Picture(iconRect, art.Get(icon));
  if (iconOut != nullptr) *iconOut = &image;
  button.onClick.AddListener([press] {
    if (GM* gm = GM::Instance()) press(*gm);
  });
  return button;
}

// A red band that says the finish could not be saved, standing on the top edge of a card `width` wide whose
// top lies at `top` in `parent`. Hidden until a finish needs it.
SceneObject& NotSavedNotice(Scene& scene, Transform& parent, float top, float width) {
  RectTransform& band = Centred(scene, "Not Saved", parent, {0.0f, top + 46.0f}, {width, 92.0f});
  Picture(band, nullptr, NOT_SAVED_BAND);
  FittedLabel(FullScreen(scene, "Text", band.transform()), TEXT_NOT_SAVED, 40, WHITE);
  band.gameObject().SetActive(false);
  return band.gameObject();
}

// The results card's wording, layout and overshoot colours.
void AuthorResultsCard(ResultsCardLook& look) {
  look.skippedText = "SKIPPED";
  look.skipsLeftSuffix = " REMAINING TODAY";
  look.timePosition = TIME_AT;
  look.skippedTimePosition = SKIPPED_AT;
  look.storyLine = "LEVEL COMPLETE";
  look.storyLineX = LINE_1_STORY_X;
  look.goalLineX = LINE_1_GOAL_X;
  look.overColour = "#9B3E3E";
  look.underColour = "#415D1E";
  look.distanceUnit = "m";
  look.rankPrefix = "LEVEL ";
  look.textColour = WHITE;
  look.storyExperience[0] = "+5";
  look.storyExperience[1] = "+10";
  look.hardExperience[0] = "+25";
  look.hardExperience[1] = "+50";
  look.challengeExperience[0] = "+50";
  look.challengeExperience[1] = "+100";
  look.experienceUnit = "XP";
  look.experienceUnitDivisor = 29;
}

void BuildClock(Scene& scene, const ArtLibrary& art, Transform& canvas, GM& gm, RaceInterface& ui) {
  // Its backing first, so it is drawn under the clock, with its middle on the clock's.
  const glm::vec2 clockSize{RaceInterface::CLOCK_WIDTH, 220.0f};
  RectTransform& backing =
      Widget(scene, "Clock Backing", canvas, {0.5f, 1.0f}, {0.5f, 0.5f},
             {0.0f, -RaceInterface::CLOCK_TOP_MARGIN - clockSize.y * 0.5f}, {0.0f, 0.0f});
  auto& clockBacking =
      backing.gameObject().AddComponent<LabelBacking>(art.Get(GameArt::UI_PANEL), CLOCK_BACKING);
  clockBacking.raycastTarget = false;
  // Clear of the round button in the top right corner: the hints before the start shrink to fit.
  RectTransform& clockRect = Widget(scene, "Clock", canvas, {0.5f, 1.0f}, {0.5f, 1.0f},
                                    {0.0f, -RaceInterface::CLOCK_TOP_MARGIN}, clockSize);
  Text& clock = FittedLabel(clockRect, "", GM::CLOCK_FONT_SIZE);
  // A hint stays on one line, smaller, rather than wrapping over the slope.
  clock.wrap = false;
  clockBacking.label = &clock;
  clockRect.gameObject().AddComponent<Timer>();
  auto& clockAnimator = clockRect.gameObject().AddComponent<Animator>();
  InterfaceClips::Clock(clockAnimator, clock);
  gm.timer = &clock;
  gm.timerAnimator = &clockAnimator;
  ui.clock = &clock;

  // The seconds an endless run gains or loses, under the clock.
  const glm::vec2 changeHome{0.0f, -300.0f};
  RectTransform& change =
      Widget(scene, "Time Change", canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, changeHome, {600.0f, 120.0f});
  Text& changeLabel = Label(change, "", 72);
  auto& changeGroup = change.gameObject().AddComponent<CanvasGroup>();
  changeGroup.alpha = 0.0f;
  changeGroup.blocksRaycasts = false;
  auto& changeAnimator = change.gameObject().AddComponent<Animator>();
  InterfaceClips::TimeChange(changeAnimator, changeLabel, changeGroup, change, changeHome);
  gm.TimerModifierAnimator = &changeAnimator;

  RectTransform& distance =
      Widget(scene, "Distance", canvas, {0.0f, 1.0f}, {0.0f, 1.0f}, {50.0f, -90.0f}, {420.0f, 100.0f});
  gm.extensionDistanceHud = &Label(distance, "", 60, INK, HorizontalAlign::Left);
  // Left-handed, the counter and the pause button change corners.
  distance.gameObject().AddComponent<HandedLayout>();
}

void BuildPause(Scene& scene, const ArtLibrary& art, Transform& canvas, GM& gm, RaceInterface& ui) {
  ui::Image* pauseIcon = nullptr;
  Button& pause = RoundButton(
      scene, art, "Pause Button", canvas, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -50.0f}, 150.0f,
      GameArt::UI_BACK, BUTTON_DARK, [](GM& g) { g.Pause(); }, &pauseIcon);
  pause.gameObject().AddComponent<HandedLayout>();
  gm.pauseButton = &pause.gameObject();
  gm.pauseImage = pauseIcon;
  gm.pauseIcon = art.Get(GameArt::UI_PAUSE);
  gm.backIcon = art.Get(GameArt::UI_BACK);

  // The pause panel dims the slope and keeps touches from it.
  RectTransform& panel = FullScreen(scene, "Pause Panel", canvas);
  panel.gameObject().AddComponent<ui::Image>(nullptr, glm::vec4(0.05f, 0.07f, 0.12f, 0.55f));
  RectTransform& card = Centred(scene, "Card", panel.transform(), {0.0f, 0.0f}, {820.0f, 640.0f});
  Picture(card, art.Get(GameArt::UI_PANEL), CARD);
  Label(Centred(scene, "Title", card.transform(), {0.0f, 170.0f}, {760.0f, 140.0f}), "PAUSED", 96);
  RoundButton(scene, art, "Resume", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, 200.0f,
              GameArt::UI_PLAY, BUTTON_GO, [](GM& g) { g.Resume(); });
  RoundButton(scene, art, "Retry", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-250.0f, -60.0f}, 150.0f,
              GameArt::UI_RETRY, BUTTON_DARK, [](GM& g) { g.RetryLevel(); });
  RoundButton(scene, art, "Map", card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {250.0f, -60.0f}, 150.0f,
              GameArt::UI_MAP, BUTTON_DARK, [](GM& g) { g.MenuButtonPressed(); });
  panel.gameObject().SetActive(false);
  gm.pausePanel = &panel.gameObject();
  ui.pausePanel = &panel.gameObject();
}

// The tutorial runs' own end card: no clock and no goals yet, just praise and the way on.
void BuildTutorialPanel(Scene& scene, const ArtLibrary& art, Transform& canvas, GM& gm, glm::vec2 home) {
  RectTransform& card =
      Widget(scene, "End Run Panel Tutorial", canvas, {0.5f, 0.0f}, {0.5f, 1.0f}, home, {940.0f, 470.0f});
  Transform& t = card.transform();
  Picture(card, nullptr, CARD_DARK);
  RectTransform& band =
      Widget(scene, "Banner", t, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {940.0f, 150.0f});
  Picture(band, nullptr, glm::vec4(0.0f, 0.0f, 0.0f, 0.22f));
  RectTransform& medal =
      Widget(scene, "Medal", t, {0.5f, 1.0f}, {0.5f, 0.5f}, {-340.0f, -75.0f}, {100.0f, 100.0f});
  Picture(medal, art.Get(GameArt::UI_MEDAL), gm.goldColour);
  Label(Widget(scene, "Title", t, {0.5f, 1.0f}, {0.5f, 0.5f}, {40.0f, -75.0f}, {560.0f, 120.0f}),
        "WELL DONE!", 76, WHITE);
  Label(Widget(scene, "Line", t, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -195.0f}, {860.0f, 70.0f}),
        "YOU'RE GETTING THE HANG OF IT", 40, PALE);
  RoundButton(scene, art, "Retry", t, {0.5f, 0.0f}, {0.5f, 0.5f}, {-220.0f, 120.0f}, 140.0f,
              GameArt::UI_RETRY, BUTTON_LIGHT, [](GM& g) { g.RetryLevel(); });
  RoundButton(scene, art, "Map", t, {0.5f, 0.0f}, {0.5f, 0.5f}, {-40.0f, 120.0f}, 140.0f, GameArt::UI_MAP,
              BUTTON_LIGHT, [](GM& g) { g.MenuButtonPressed(); });
  Button& next = RoundButton(scene, art, "Next", t, {0.5f, 0.0f}, {0.5f, 0.5f}, {200.0f, 130.0f}, 170.0f,
                             GameArt::UI_NEXT, BUTTON_GO, [](GM& g) { g.NextLevel(); });
  Label(
      Widget(scene, "Caption", next.transform(), {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -2.0f}, {300.0f, 50.0f}),
      "NEXT", 38, WHITE);
  // Over the card's top edge (the card hangs from its top, so that is its own y 0 in its middle's terms).
  gm.resultsCard.tutorialNotSavedNotice = &NotSavedNotice(scene, t, 470.0f * 0.5f, 940.0f);
  card.gameObject().SetActive(false);
  gm.endRunPanelTutorial = &card.gameObject();
}

// A reward of the run: a pill with its icon, what it is for and the experience it gives. `row` is what the
// results show and the next run shrinks away. Its words are white: the race resets the finish reward's
// caption to white with the rest of the results.
struct RewardPill {
  Animator* animator = nullptr;
  SceneObject* row = nullptr;
  Text* experience = nullptr;
  Text* caption = nullptr;
};

RewardPill BuildRewardPill(Scene& scene, const ArtLibrary& art, Transform& parent, const char* name,
                           glm::vec2 at, std::string_view icon, glm::vec4 iconTint, const char* caption) {
  RewardPill pill;
  RectTransform& holder = Centred(scene, name, parent, at, {400.0f, 104.0f});
  pill.animator = &holder.gameObject().AddComponent<Animator>();
  RectTransform& row = FullScreen(scene, "Row", holder.transform());
  row.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  Picture(row, nullptr, REWARD_PILL);
  Picture(Widget(scene, "Icon", row.transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {58.0f, 0.0f}, {72.0f, 72.0f}),
          art.Get(icon), iconTint);
  pill.caption = &FittedLabel(
      Widget(scene, "Caption", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {108.0f, 22.0f}, {280.0f, 44.0f}),
      caption, 32, WHITE, HorizontalAlign::Left);
  pill.experience = &Label(Widget(scene, "Experience", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                  {108.0f, -18.0f}, {280.0f, 60.0f}),
                           "", 52, WHITE, HorizontalAlign::Left);
  row.gameObject().SetActive(false);
  InterfaceClips::RewardRow(*pill.animator, row.transform());
  pill.row = &row.gameObject();
  return pill;
}

void BuildEndRunPanel(Scene& scene, const ArtLibrary& art, Transform& canvas, GM& gm, RaceInterface& ui) {
  // The run's card at the bottom of the screen: before the start it names the run and its goal, after the
  // finish it rises and shows the time, the goals, the rewards, the money and the rank bar, with the way on.
  // Only its buttons catch touches, so the first flick can start anywhere else. The race writes its results
  // in white, so the card is dark.
  const glm::vec2 home{0.0f, 870.0f};
  const glm::vec2 resultsHome{0.0f, 1330.0f};
  RectTransform& panel =
      Widget(scene, "End Run Panel", canvas, {0.5f, 0.0f}, {0.5f, 1.0f}, home, {940.0f, 760.0f});
  Transform& p = panel.transform();
  // The backing reaches down only as far as what the card shows.
  auto& backing = scene.CreateObject("Backing", &p).AddComponent<RectTransform>();
  gm.panelColour = CARD_DARK;
  gm.hardPanelColour = CARD_HARD;
  gm.panelRankBackingColour = RANK_BACKING;
  gm.hardPanelRankBackingColour = RANK_BACKING_HARD;
  gm.hardColour = HARD_RED;
  gm.endPanelImage = &Picture(backing, nullptr, CARD_DARK);
  auto& fit = backing.gameObject().AddComponent<CardFit>();
  fit.card = &panel;
  // The heading's band, a shade darker than the card.
  RectTransform& banner =
      Widget(scene, "Banner", p, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {940.0f, 210.0f});
  gm.endPanelBannerImage = &Picture(banner, nullptr, CARD_DARK);
  Picture(FullScreen(scene, "Shade", banner.transform()), nullptr, glm::vec4(0.0f, 0.0f, 0.0f, 0.22f));

  // The heading: the run's number and its goal time with the medal (filled in by the level info).
  auto& info = panel.gameObject().AddComponent<LevelInfo>();
  Label(Widget(scene, "Run Caption", p, {0.0f, 1.0f}, {0.0f, 1.0f}, {60.0f, -20.0f}, {300.0f, 60.0f}), "RUN",
        46, PALE, HorizontalAlign::Left);
  // Below the caption and inside the band, whatever the number and name shrink to.
  const glm::vec2 numberAt{60.0f, -70.0f}, numberSize{440.0f, 140.0f};
  // A challenge run's name hangs below its number: both shrink to stay inside the heading's band.
  info.number = &FittedLabel(Widget(scene, "Run Number", p, {0.0f, 1.0f}, {0.0f, 1.0f}, numberAt, numberSize),
                             "", 128, WHITE, HorizontalAlign::Left);
  // From the top down, so a challenge run's name can hang below its number.
  info.number->verticalAlignment = VerticalAlign::Top;
  RectTransform& medal =
      Widget(scene, "Gold Icon", p, {1.0f, 1.0f}, {0.5f, 0.5f}, {-500.0f, -105.0f}, {110.0f, 110.0f});
  gm.goldIcon = &Picture(medal, art.Get(GameArt::UI_MEDAL), gm.goldColour);
  gm.regularNode = art.Get(GameArt::UI_MEDAL);
  gm.hardNode = art.Get(GameArt::UI_DIAMOND);
  gm.challengeNode = art.Get(GameArt::UI_SKULL);
  gm.extensionNode = art.Get(GameArt::UI_STOPWATCH);
  info.goldIcon = gm.goldIcon;
  info.regular = gm.regularNode;
  info.hard = gm.hardNode;
  info.challengeNode = gm.challengeNode;
  info.goldColour = gm.goldColour;
  // The goal, or a challenge run's two goals one above the other.
  auto goal = [&](const char* name, float y, float height, int size) -> Text& {
    // From the next button to the medal's right edge, so "COMPLETE" shrinks rather than cover the medal.
    return FittedLabel(Widget(scene, name, p, {1.0f, 1.0f}, {1.0f, 1.0f}, {-190.0f, y}, {250.0f, height}), "",
                       size, WHITE, HorizontalAlign::Right);
  };
  info.time = &goal("Goal", -50.0f, 90.0f, 64);
  info.timeHard = &goal("Goal Hard", -130.0f, 70.0f, 54);
  info.timeHard->gameObject().SetActive(false);
  info.endlessBest = &goal("Endless Best", -40.0f, 130.0f, 48);
  info.endlessBest->gameObject().SetActive(false);
  gm.levelInfo = &info;

  // A hard run's mark, beside the caption, clear of the goal's medal (a diamond too on a hard run).
  RectTransform& diamond =
      Widget(scene, "Diamond", p, {0.0f, 1.0f}, {0.5f, 0.5f}, {192.0f, -66.0f}, {52.0f, 52.0f});
  info.hardIcon = &Picture(diamond, art.Get(GameArt::UI_DIAMOND), WHITE);
  diamond.gameObject().SetActive(false);

  // The results of a finished run; the race places the time itself.
  gm.endPanelLevelNumber =
      &Label(Widget(scene, "Result Run", p, {0.0f, 1.0f}, {0.0f, 1.0f}, numberAt, numberSize), "", 128, WHITE,
             HorizontalAlign::Left);
  gm.endPanelLevelNumber->verticalAlignment = VerticalAlign::Top;
  // They sit in their own box below the heading, where the card's look places the time.
  const glm::vec2 resultsAt{0.0f, -74.0f};
  RectTransform& resultsBox = Centred(scene, "Results", p, resultsAt, {940.0f, 600.0f});
  Transform& results = resultsBox.transform();
  AuthorResultsCard(gm.resultsCard.look);
  // A little right of the middle, clear of a challenge run's name under its number.
  RectTransform& time =
      Widget(scene, "Time", results, {0.55f, 0.5f}, {0.5f, 0.5f}, TIME_AT, {640.0f, 130.0f});
  gm.endPanelTimer = &Label(time, "", 120, WHITE);
  gm.skippedRemainingText =
      &Label(Centred(scene, "Skips Left", results, {0.0f, 122.0f}, {860.0f, 50.0f}), "", 38, PALE);
  // The goal lines: the first names the run done (or the easy goal), the second the gold goal. They lie on
  // a lighter band, where both the white lines and their dark red and green overshoots read.
  Picture(Centred(scene, "Goal Band", results, {0.0f, 30.0f}, {860.0f, 124.0f}), nullptr, GOAL_BAND);
  gm.endPanelLine1 =
      &Label(Centred(scene, "Line 1", results, {LINE_1_STORY_X, 61.0f}, {700.0f, 62.0f}), "", 50, WHITE);
  gm.challenge1Icon = &Picture(Centred(scene, "Challenge Icon", results, {-230.0f, 61.0f}, {54.0f, 54.0f}),
                               gm.challengeNode, GOLD_TEXT);
  gm.challenge1Icon->gameObject().SetActive(false);
  gm.endPanelBest = &Label(Centred(scene, "Best", results, {20.0f, -1.0f}, {700.0f, 62.0f}), "", 50, WHITE);
  gm.goldTargetIcon = &Picture(Centred(scene, "Gold Target Icon", results, {-230.0f, -1.0f}, {54.0f, 54.0f}),
                               gm.regularNode, gm.goldColour);

  // The two rewards: finishing the run, and its gold goal.
  RewardPill regular = BuildRewardPill(scene, art, results, "Regular Reward", {-215.0f, -98.0f},
                                       GameArt::UI_STAR, WHITE, "FINISHED");
  RewardPill gold = BuildRewardPill(scene, art, results, "Gold Reward", {215.0f, -98.0f}, GameArt::UI_MEDAL,
                                    gm.goldColour, "GOLD TIME");
  gm.regularReward = regular.animator;
  gm.goldReward = gold.animator;
  gm.endPanelReward = regular.experience;
  gm.endPanelGoldReward = gold.experience;
  gm.endPanelComplete = regular.caption;
  gm.rewardEndlessBestText = &Label(Widget(scene, "Endless Best", gold.row->transform(), {1.0f, 0.5f},
                                           {1.0f, 0.5f}, {-22.0f, 22.0f}, {200.0f, 44.0f}),
                                    "", 30, PALE, HorizontalAlign::Right);

  // The money, counted up coin by coin.
  RectTransform& money = Centred(scene, "Money", results, {0.0f, -178.0f}, {420.0f, 64.0f});
  RectTransform& coin =
      Widget(scene, "Coin", money.transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {120.0f, 0.0f}, {60.0f, 60.0f});
  Picture(coin, art.Get(GameArt::UI_COIN));
  RectTransform& amount =
      Widget(scene, "Amount", money.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {164.0f, 0.0f}, {260.0f, 64.0f});
  gm.moneyText = &Label(amount, "", 56, GOLD_TEXT, HorizontalAlign::Left);
  auto& endGame = panel.gameObject().AddComponent<EndGameUI>();
  endGame.rewardMoney = &amount.gameObject().AddComponent<Animator>();
  InterfaceClips::MoneyPop(*endGame.rewardMoney, amount.transform(), 1.25f);
  endGame.goldMoney = &coin.gameObject().AddComponent<Animator>();
  InterfaceClips::MoneyPop(*endGame.goldMoney, coin.transform(), 1.7f);
  money.gameObject().SetActive(false);

  // The rank: its name, the bar of the way through it and, when it went up, the mark of it.
  RectTransform& rank = Centred(scene, "Rank", results, {0.0f, -245.0f}, {860.0f, 56.0f});
  gm.rankText = &FittedLabel(Widget(scene, "Rank Name", rank.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                    {20.0f, 0.0f}, {220.0f, 56.0f}),
                             "", 38, PALE, HorizontalAlign::Left);
  RectTransform& bar = Widget(scene, "Rank Bar", rank.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {240.0f, 0.0f},
                              {600.0f, 30.0f});
  gm.endPanelRankBarBacking = &Picture(bar, nullptr, RANK_BACKING);
  RectTransform& fill =
      Widget(scene, "Rank Fill", bar.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {600.0f, 30.0f});
  gm.rankFill = &Picture(fill, nullptr, RANK_FILL);
  fill.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  RectTransform& rankUp = Widget(scene, "Rank Up", rank.transform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                 {-10.0f, 44.0f}, {230.0f, 50.0f});
  Picture(rankUp, nullptr, RANK_FILL);
  Label(FullScreen(scene, "Text", rankUp.transform()), "LEVEL UP!", 32, INK);
  rankUp.gameObject().SetActive(false);
  gm.rankUpRoot = &rankUp.gameObject();
  // With the results, over the card's top edge: the card is 760 high about its middle.
  gm.resultsCard.notSavedNotice = &NotSavedNotice(scene, results, 760.0f * 0.5f - resultsAt.y, 940.0f);
  resultsBox.gameObject().SetActive(false);

  // Retry and map, shown with the results.
  const float rowY = -460.0f;
  RectTransform& options = Centred(scene, "Options", p, {0.0f, rowY}, {940.0f, 160.0f});
  RoundButton(scene, art, "Retry", options.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-110.0f, 0.0f}, 140.0f,
              GameArt::UI_RETRY, BUTTON_LIGHT, [](GM& g) { g.RetryLevel(); });
  RoundButton(scene, art, "Map", options.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {110.0f, 0.0f}, 140.0f,
              GameArt::UI_MAP, BUTTON_LIGHT, [](GM& g) { g.MenuButtonPressed(); });
  options.gameObject().SetActive(false);
  gm.options = &options.gameObject();

  ui::Image* nextIcon = nullptr;
  // The next run, at the end of the heading: there before the start when the next run is open. It and its
  // caption stay inside the heading's band.
  Button& next = RoundButton(
      scene, art, "Next Button", p, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -24.0f}, 120.0f, GameArt::UI_NEXT,
      BUTTON_GO, [](GM& g) { g.NextLevel(); }, &nextIcon);
  auto& nextButton = next.gameObject().AddComponent<NextButton>();
  nextButton.button = &next;
  nextButton.icon = nextIcon;
  nextButton.nextIcon = art.Get(GameArt::UI_NEXT);
  nextButton.lockedIcon = art.Get(GameArt::UI_BACK);
  nextButton.text = &Label(
      Widget(scene, "Caption", next.transform(), {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -2.0f}, {300.0f, 50.0f}),
      "NEXT", 36, WHITE);
  nextButton.text->bestFit = true;
  next.gameObject().SetActive(false);
  gm.nextButton = &nextButton;

  RectTransform& leaderboard = Centred(scene, "Leaderboard Button", p, {330.0f, rowY}, {140.0f, 140.0f});
  leaderboard.gameObject().AddComponent<ui::Image>(art.Get(GameArt::UI_ROUND), BUTTON_LIGHT);
  Picture(Centred(scene, "Icon", leaderboard.transform(), {0.0f, 2.0f}, {76.0f, 76.0f}),
          art.Get(GameArt::UI_STAR), GOLD_TEXT);
  leaderboard.gameObject().SetActive(false);
  gm.leaderboardButton = &leaderboard.gameObject();

  // The skip: the reward of an advert, which is granted at once. It sits above the card's right corner.
  Button& skip = RoundButton(scene, art, "Skip Button", canvas, {1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 900.0f},
                             170.0f, GameArt::UI_SKIP, BUTTON_SKIP, [](GM&) {
                               if (AdManager* ads = AdManager::Instance()) ads->DisplayRewardedAd();
                             });
  RectTransform& freeSkip = Widget(scene, "Free Skip", skip.transform(), {0.5f, 0.0f}, {0.5f, 1.0f},
                                   {0.0f, -6.0f}, {300.0f, 60.0f});
  Label(freeSkip, "FREE SKIP", 40);
  skip.gameObject().SetActive(false);
  gm.skipButton = &skip.gameObject();
  gm.freeSkip = &freeSkip.gameObject();

  auto& panelAnimator = panel.gameObject().AddComponent<Animator>();
  InterfaceClips::EndPanelParts parts;
  parts.panel = &panel;
  parts.home = home;
  parts.resultsHome = resultsHome;
  parts.results = &resultsBox.gameObject();
  parts.time = &time.transform();
  parts.medal = &medal.transform();
  parts.regularRow = regular.row;
  parts.goldRow = gold.row;
  parts.money = &money.gameObject();
  parts.moneyLabel = &amount.gameObject();
  parts.rankUp = &rankUp.gameObject();
  InterfaceClips::EndRunPanel(panelAnimator, parts);
  auto& mark = panel.gameObject().AddComponent<ParameterSwitch>();
  mark.source = &panelAnimator;
  mark.parameter = "Diamond";
  mark.target = &diamond.gameObject();
  gm.endRunPanel = &panel.gameObject();
  gm.endRunAnimator = &panelAnimator;
  ui.endRunPanel = &panel.gameObject();

  BuildTutorialPanel(scene, art, canvas, gm, home);

  // The daily race's card, hidden until that race comes.
  RectTransform& daily =
      Widget(scene, "End Daily Panel", canvas, {0.5f, 0.0f}, {0.5f, 0.0f}, home, {940.0f, 400.0f});
  Picture(daily, nullptr, CARD_DARK);
  gm.endDailyTime =
      &Label(Centred(scene, "Daily Time", daily.transform(), {0.0f, 0.0f}, {800.0f, 120.0f}), "", 80, WHITE);
  daily.gameObject().SetActive(false);
  gm.endDailyPanel = &daily.gameObject();
}

void BuildTutorial(Scene& scene, const ArtLibrary& art, Transform& canvas, GM& gm) {
  // The hint reads on a soft band across the slope, so the snow never washes it out.
  RectTransform& text =
      Widget(scene, "Tutorial Text", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 200.0f}, {1080.0f, 250.0f});
  Picture(text, nullptr, glm::vec4(1.0f, 1.0f, 1.0f, 0.72f));
  gm.tutorialText = &FittedLabel(text, "", 80);
  text.gameObject().SetActive(false);

  RectTransform& hand = Centred(scene, "Hand Tutorial", canvas, {-60.0f, -160.0f}, {230.0f, 290.0f});
  Picture(hand, art.Get(GameArt::UI_HAND));
  hand.gameObject().AddComponent<HandedLayout>().flipPicture = true;
  hand.gameObject().AddComponent<HintMotion>().kind = HintMotion::Kind::Flick;
  hand.gameObject().SetActive(false);
  gm.handTutorial = &hand.gameObject();

  RectTransform& thumb =
      Widget(scene, "Thumb Tutorial", canvas, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 420.0f}, {260.0f, 260.0f});
  Picture(thumb, art.Get(GameArt::UI_THUMB));
  thumb.gameObject().AddComponent<HandedLayout>().flipPicture = true;
  auto& slide = thumb.gameObject().AddComponent<HintMotion>();
  slide.kind = HintMotion::Kind::Slide;
  slide.period = 2.4f;
  slide.reach = 160.0f;
  thumb.gameObject().SetActive(false);
  gm.thumbTutorial = &thumb.gameObject();

  // Which side a colour means, on a band of that colour (the race tints it).
  RectTransform& mistake = Centred(scene, "Tutorial Mistake", canvas, {0.0f, -40.0f}, {1080.0f, 200.0f});
  gm.tutorialMistake = &Picture(mistake, nullptr, gm.tutorialMistakeRed);
  gm.tutorialMistakeText = &FittedLabel(FullScreen(scene, "Text", mistake.transform()), "", 96, WHITE);
  mistake.gameObject().SetActive(false);
}

}  // namespace

RaceInterface RaceInterface::Build(Scene& scene, const ArtLibrary& art, SceneObject& gameRoot, GM& gm) {
  RaceInterface ui;
  if (scene.Find<EventSystem>() == nullptr) scene.CreateObject("Event System").AddComponent<EventSystem>();
  Canvas& canvas = Canvas::Create(scene, "Race Interface");
  canvas.transform().SetParent(&gameRoot.transform(), false);
  canvas.referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
  canvas.matchWidthOrHeight = 0.5f;
  ui.canvas = &canvas;
  Transform& c = canvas.transform();

  BuildClock(scene, art, c, gm, ui);
  BuildEndRunPanel(scene, art, c, gm, ui);
  BuildTutorial(scene, art, c, gm);
  BuildPause(scene, art, c, gm, ui);
  TableProblemNotice::Build(scene, c);

  // The crash's flash over everything.
  RectTransform& flash = FullScreen(scene, "Flash", c);
  ui::Image& flashImage = Picture(flash, nullptr, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  auto& flashAnimator = flash.gameObject().AddComponent<Animator>();
  InterfaceClips::Flash(flashAnimator, flashImage);
  ui.flashAnimator = &flashAnimator;
  return ui;
}

}  // namespace fl
