/*
 * Builds the screens of the game services in code and wires them to the managers that drive them.
 * BuildOverlays makes the screens that can cover the race and hangs the in-game daily board on the
 * end card; BuildFrontEnd makes those of the menus, the settings and the map. The builders create
 * widgets and store pointers to them in a component or manager, which fills and shows them later;
 * the full-screen roots start hidden. A missing manager only means that its wiring is skipped.
 * Button presses go either to a captured component or to a singleton looked up at that moment.
 */
#include "content/ServiceScreens.h"

#include <string>

#include "content/FrontEndScene.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/MapScene.h"
#include "content/Widgets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/SceneManager.h"
#include "online/AdManager.h"
#include "online/ConsentManager.h"
#include "online/DailyRaceTimer.h"
#include "online/HouseAdvert.h"
#include "online/LeaderboardEntry.h"
#include "online/LeaderboardMenu.h"
#include "online/RatingCard.h"
#include "online/ServicesScreen.h"
#include "online/SocialManager.h"
#include "race/GM.h"

namespace fl {

using namespace widgets;

namespace {

constexpr glm::vec4 SCREEN_BACK{0.08f, 0.1f, 0.16f, 0.98f};
constexpr glm::vec4 ROW{0.2f, 0.25f, 0.37f, 1.0f};
constexpr glm::vec4 LOCKED_ROW{0.16f, 0.18f, 0.23f, 1.0f};
constexpr glm::vec4 ADVERT_BACK{0.09f, 0.2f, 0.36f, 1.0f};
constexpr glm::vec4 GARY{1.0f, 0.62f, 0.2f, 1.0f};
constexpr glm::vec4 RED{0.86f, 0.3f, 0.26f, 1.0f};
// The achievements screen's rows: all 30 fit one screen.
constexpr int SCREEN_ROWS = 30;
// The distance from one row's top to the next, not the height of the row's box, which is 46 and so
// leaves a gap of 6. The first row starts 200 below the top, so row 30 starts at 200 + 29 * 52 =
// 1708 and ends at 1754. More rows or a larger step must still fit the canvas height.
constexpr float SCREEN_ROW_HEIGHT = 52.0f;
constexpr float MENU_ROW_HEIGHT = 46.0f;
constexpr float IN_GAME_ROW_HEIGHT = 36.0f;

// The house adverts: this game's own, nothing from anyone else.
const std::vector<std::pair<std::string, std::string>> HOUSE_ADVERTS{
    {"CHALLENGE MOUNTAIN", "FORTY RUNS FOR THE BRAVE. REACH RANK 6 AND TAKE ON THE CHALLENGE MOUNTAIN."},
    {"THE DAILY RACE", "ONE RUN A DAY, THE SAME FOR EVERYONE. HOW FAST CAN YOU DO TODAY'S?"},
    {"ENDLESS MOUNTAIN", "A SLOPE THAT NEVER ENDS. CROSS THE TIME LINES AND SKI AS FAR AS YOU CAN."},
    {"NEW GEAR", "HATS, JACKETS AND SKIS TO UNLOCK. DRESS YOUR SKIER FOR THE MOUNTAIN."}};

// Takes the label as Label makes it and changes just the alignment afterwards. The returned
// reference is to the Text component itself, so callers can keep its address.
Text& LeftLabel(RectTransform& r, std::string text, int size, glm::vec4 colour = WHITE) {
  Text& t = Label(r, std::move(text), size, colour);
  t.alignment = HorizontalAlign::Left;
  return t;
}

Text& RightLabel(RectTransform& r, std::string text, int size, glm::vec4 colour = WHITE) {
  Text& t = Label(r, std::move(text), size, colour);
  t.alignment = HorizontalAlign::Right;
  return t;
}

// --- The achievements and leaderboards screen ---------------------------------------------------------

void BuildServicesScreen(Scene& scene, const ArtLibrary& art, Transform& canvas, ServicesScreen& screen) {
  RectTransform& root = Fill(scene, "Services Screen", canvas);
  root.gameObject().AddComponent<ui::Image>(nullptr, SCREEN_BACK);
  Transform& r = root.transform();
  screen.root = &root.gameObject();
  // The title is shifted 70 to the right to fit between the buttons of the top row. On a canvas
  // 1080 wide it spans 290 to 930: the next-board button, centred at 230 and 120 wide, ends at
  // 290, and the close button starts at 1080 - 90 - 60 = 930. Widening the title or moving a
  // button makes them overlap.
  screen.title = &Label(Box(scene, "Title", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {70.0f, -40.0f}, {640.0f, 100.0f}),
                        "", 52, GARY);
  screen.subtitle = &Label(
      Box(scene, "Subtitle", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -140.0f}, {800.0f, 60.0f}), "", 34, PALE);
  // The button callbacks outlive this function, so they capture this pointer by value. It stays
  // good as long as the component does, and that sits on the canvas above the buttons.
  ServicesScreen* s = &screen;
  IconButton(scene, "Close", r, {1.0f, 1.0f}, {-90.0f, -90.0f}, 120.0f, art.Get(GameArt::UI_ROUND),
             art.Get(GameArt::UI_CLOSE), SLATE, [s] { s->Close(); });
  screen.previousButton =
      &IconButton(scene, "Previous Board", r, {0.0f, 1.0f}, {90.0f, -90.0f}, 120.0f,
                  art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_BACK), SLATE, [s] { s->StepBoard(-1); })
           .gameObject();
  screen.nextButton =
      &IconButton(scene, "Next Board", r, {0.0f, 1.0f}, {230.0f, -90.0f}, 120.0f, art.Get(GameArt::UI_ROUND),
                  art.Get(GameArt::UI_NEXT), SLATE, [s] { s->StepBoard(1); })
           .gameObject();
  // The three row vectors are filled together, so one index means the same row in rowBackings,
  // rowNames and rowValues. Keep one push to each per pass, or names and values drift away from
  // their backings.
  for (int i = 0; i < SCREEN_ROWS; ++i) {
    RectTransform& row = Box(scene, "Row " + std::to_string(i + 1), r, {0.5f, 1.0f}, {0.5f, 1.0f},
                             {0.0f, -200.0f - SCREEN_ROW_HEIGHT * static_cast<float>(i)}, {980.0f, 46.0f});
    screen.rowBackings.push_back(&Picture(row, nullptr, ROW));
    screen.rowNames.push_back(&LeftLabel(
        Box(scene, "Name", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {700.0f, 46.0f}), "",
        30));
    screen.rowValues.push_back(&RightLabel(
        Box(scene, "Value", row.transform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {260.0f, 46.0f}), "",
        30));
  }
  screen.lockedColour = LOCKED_ROW;
  screen.rowColour = ROW;
  screen.earnedColour = GOLD;
  // Only the root is switched off. The ServicesScreen component is on the canvas object, which
  // stays active, so it can still be called to show the screen.
  root.gameObject().SetActive(false);
}

// --- The house advert card
// ----------------------------------------------------------------------------------

void BuildAdvert(Scene& scene, const ArtLibrary& art, Transform& canvas, HouseAdvert& advert) {
  RectTransform& root = Fill(scene, "House Advert", canvas);
  // It catches every touch while it is up.
  root.gameObject().AddComponent<ui::Image>(nullptr, ADVERT_BACK);
  Transform& r = root.transform();
  advert.root = &root.gameObject();
  Label(Box(scene, "Tag", r, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -40.0f}, {300.0f, 60.0f}), "ADVERT", 30,
        PALE);
  Picture(Centred(scene, "Red Flag", r, {-180.0f, 330.0f}, {170.0f, 270.0f}),
          art.Get(GameArt::GATE_NORM_RED));
  Picture(Centred(scene, "Blue Flag", r, {180.0f, 210.0f}, {170.0f, 270.0f}),
          art.Get(GameArt::GATE_NORM_BLUE));
  advert.headline = &Label(Centred(scene, "Headline", r, {0.0f, -20.0f}, {980.0f, 220.0f}), "", 80, GOLD);
  advert.line = &Label(Centred(scene, "Line", r, {0.0f, -300.0f}, {900.0f, 220.0f}), "", 44, WHITE, false);
  advert.line->lineSpacing = 1.15f;
  Label(Centred(scene, "Game", r, {0.0f, 560.0f}, {900.0f, 120.0f}), "FALL LINE", 96);
  advert.countdown =
      &Label(Box(scene, "Countdown", r, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 330.0f}, {800.0f, 90.0f}), "", 54);
  HouseAdvert* a = &advert;
  // Both ways out are built here and their objects handed to the HouseAdvert, which can then show
  // or hide each of them. They call different methods: Close is the ordinary end, while Skip
  // leaves without the reward, as its label tells the player.
  advert.closeButton =
      &TextButton(scene, "Close", r, {0.5f, 0.0f}, {0.0f, 180.0f}, {420.0f, 150.0f}, "CLOSE", 60, GREEN, [a] {
         a->Close();
       }).gameObject();
  advert.skipButton = &TextButton(scene, "Skip", r, {1.0f, 1.0f}, {-200.0f, -80.0f}, {340.0f, 100.0f},
                                  "SKIP - NO REWARD", 30, SLATE, [a] { a->Skip(); })
                           .gameObject();
  advert.adverts = HOUSE_ADVERTS;
  root.gameObject().SetActive(false);
}

// --- The "rate this game" card
// ------------------------------------------------------------------------------

void BuildRating(Scene& scene, const ArtLibrary& art, Transform& canvas, RatingCard& rating) {
  RectTransform& root = Fill(scene, "Rating Card", canvas);
  root.gameObject().AddComponent<ui::Image>(nullptr, DIM);
  rating.root = &root.gameObject();
  RectTransform& card = Centred(scene, "Card", root.transform(), {0.0f, 0.0f}, {960.0f, 700.0f});
  Picture(card, nullptr, NAVY);
  Transform& c = card.transform();
  Label(Box(scene, "Title", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 110.0f}),
        "ENJOYING FALL LINE?", 64, GARY);
  Label(Box(scene, "Line", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {860.0f, 80.0f}),
        "TAP A STAR TO RATE IT", 40, PALE, false);
  RatingCard* card_ = &rating;
  // The stars are spread evenly about the card's middle: star 1 sits at (1 - 3) * 170 = -340, star
  // 3 at 0 and star 5 at 340. Being 150 wide, they have gaps of 20 between them. The callback
  // captures star by value, so each button keeps its own number after the loop has moved on.
  for (int star = 1; star <= 5; ++star) {
    IconButton(scene, "Star " + std::to_string(star), c, {0.5f, 0.5f},
               {(static_cast<float>(star) - 3.0f) * 170.0f, 20.0f}, 150.0f, art.Get(GameArt::UI_ROUND),
               art.Get(GameArt::UI_STAR), SLATE, [card_, star] { card_->Rate(star); });
  }
  TextButton(scene, "Not Now", c, {0.5f, 0.0f}, {0.0f, 110.0f}, {400.0f, 130.0f}, "NOT NOW", 48, SLATE,
             [card_] { card_->NotNow(); });
  root.gameObject().SetActive(false);
}

// --- The daily leaderboard's rows
// ---------------------------------------------------------------------------

SceneObject& EntryTemplate(Scene& scene, float width, float height, int fontSize) {
  // Makes one row to be copied for the boards rather than a row on show. Its LeaderboardEntry
  // points at the row's own backing and three labels, so whoever fills a row needs no search by
  // name.
  SceneObject& row = scene.CreateTemplate("Leaderboard Entry");
  auto& rect = row.AddComponent<RectTransform>();
  // Anchor and pivot are both at the top centre, so a row's position is measured down from the top
  // edge of its parent, whatever the parent's height.
  rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect.pivot = {0.5f, 1.0f};
  // The box is 4 shorter than the height passed in, which the callers also give the board as its
  // row height. An in-game row of 36 is thus drawn 32 high, leaving a thin gap between neighbours.
  rect.sizeDelta = {width, height - 4.0f};
  LeaderboardEntry& entry = row.AddComponent<LeaderboardEntry>();
  entry.backing = &row.AddComponent<ui::Image>(nullptr, ROW);
  // The backing is there to be seen and takes no part in touch handling, so a row does not swallow
  // touches.
  entry.backing->raycastTarget = false;
  Transform& t = row.transform();
  entry.rank = &LeftLabel(Box(scene, "Rank", t, {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {100.0f, height}),
                          "", fontSize);
  // The name takes what the other columns leave. In a row 960 wide it is 560 wide and runs from
  // 130 to 690, while the score runs from 700 to 940; rank takes 20 to 120. The 400 must change
  // along with the rank or score widths.
  entry.playerName =
      &LeftLabel(Box(scene, "Name", t, {0.0f, 0.5f}, {0.0f, 0.5f}, {130.0f, 0.0f}, {width - 400.0f, height}),
                 "", fontSize);
  entry.score = &RightLabel(
      Box(scene, "Score", t, {1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {240.0f, height}), "", fontSize);
  return row;
}

}  // namespace

void ServiceScreens::BuildOverlays(Scene& scene, const ArtLibrary& art, GameScene& game) {
  // Above every other canvas: an advert covers whatever screen asked for it.
  Canvas& canvas = ScreenCanvas(scene, "Services", nullptr, 20);
  Transform& c = canvas.transform();
  // The managers root and each manager on it may be absent. The overlays are built all the same,
  // and only the assignments to the missing manager are left out.
  SceneObject* managers = game.managersRoot;
  SocialManager* social = managers != nullptr ? managers->GetComponent<SocialManager>() : nullptr;
  AdManager* ads = managers != nullptr ? managers->GetComponent<AdManager>() : nullptr;
  LeaderboardMenu* board = managers != nullptr ? managers->GetComponent<LeaderboardMenu>() : nullptr;

  // The three components go on the canvas object and not on the roots they control, because each
  // root is switched off at the end of its builder.
  ServicesScreen& screen = canvas.gameObject().AddComponent<ServicesScreen>();
  BuildServicesScreen(scene, art, c, screen);
  HouseAdvert& advert = canvas.gameObject().AddComponent<HouseAdvert>();
  BuildAdvert(scene, art, c, advert);
  RatingCard& rating = canvas.gameObject().AddComponent<RatingCard>();
  BuildRating(scene, art, c, rating);
  if (social != nullptr) {
    social->screens = &screen;
    social->ratingCard = &rating;
  }
  if (ads != nullptr) ads->card = &advert;

  GM* gm = game.gm;
  // The overlays are complete and wired by this point. What follows only adds to the race's end
  // cards, so without a race manager there is nothing left to do.
  if (gm == nullptr) return;
  // The end card's leaderboard button opens the board of the run just skied.
  if (gm->leaderboardButton != nullptr) {
    // This adds a Button to an object that already exists, so BuildOverlays must run once per
    // scene; a second run would add another Button here. The press looks up the SocialManager when
    // it happens and does nothing if there is none.
    Button& button = gm->leaderboardButton->AddComponent<Button>();
    button.onClick.AddListener([] {
      if (SocialManager* s = SocialManager::Instance()) s->ShowLeaderboard();
    });
    if (social != nullptr) social->leaderboardButton = &button;
  }
  if (board == nullptr || gm->endDailyPanel == nullptr) return;
  // The daily race's end card carries the in-game version of the daily leaderboard above it.
  const int rows = LeaderboardMenu::MAX_LEADERBOARD_ENTRIES;
  // Anchored to the card's top edge with its own pivot at the bottom, the panel stands 10 above
  // the end card and grows upwards. Being a child of the card, it shows and hides with it. Its
  // height is 170 plus 36 for each row; the list begins 130 down, which leaves 40 below the last
  // row.
  RectTransform& inGame =
      Box(scene, "Daily Leaderboard In Game", gm->endDailyPanel->transform(), {0.5f, 1.0f}, {0.5f, 0.0f},
          {0.0f, 10.0f}, {940.0f, 170.0f + IN_GAME_ROW_HEIGHT * static_cast<float>(rows)});
  Picture(inGame, nullptr, NAVY);
  Transform& g = inGame.transform();
  board->inGameSourceText = &Label(
      Box(scene, "Source", g, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {900.0f, 44.0f}), "", 28, PALE);
  RectTransform& timer =
      Box(scene, "Next Race", g, {0.5f, 1.0f}, {0.5f, 1.0f}, {140.0f, -60.0f}, {300.0f, 50.0f});
  Label(timer, "", 36, GOLD).gameObject().AddComponent<DailyRaceTimer>();
  Label(Box(scene, "Next Race Caption", g, {0.5f, 1.0f}, {0.5f, 1.0f}, {-160.0f, -60.0f}, {360.0f, 50.0f}),
        "NEXT RACE IN", 32, PALE);
  board->inGameSocialButton = &IconButton(
      scene, "Board Switch", g, {0.0f, 1.0f}, {70.0f, -70.0f}, 90.0f, art.Get(GameArt::UI_ROUND),
      art.Get(GameArt::UI_STAR), SLATE,
      [] {
        if (LeaderboardMenu* m = LeaderboardMenu::Instance()) m->SwitchSocialGlobal();
      },
      &board->inGameSocialIcon);
  // This box is only the point the rows hang from. They are anchored to its top edge, so its
  // height of 10 does not limit them.
  RectTransform& list = Box(scene, "Rows", g, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 10.0f});
  board->inGameParent = &list.transform();
  RectTransform& loading = Centred(scene, "Loading", g, {0.0f, 0.0f}, {600.0f, 80.0f});
  Label(loading, "LOADING", 44, PALE);
  loading.gameObject().SetActive(false);
  board->loadingInGame = &loading.gameObject();
  // The template's width matches the list's 900, and its height is the same constant the board
  // receives on the next line. Change them together, or the rows will no longer match their
  // spacing.
  board->inGameTemplate = &EntryTemplate(scene, 900.0f, IN_GAME_ROW_HEIGHT, 26);
  board->inGameRowHeight = IN_GAME_ROW_HEIGHT;
  // These two icons and the two colours below are set nowhere in BuildFrontEnd, though the menu
  // version belongs to the same LeaderboardMenu. They are assigned only when the race has a daily
  // end card, since the function has returned earlier otherwise.
  board->socialIcon = art.Get(GameArt::UI_STAR);
  board->globalIcon = art.Get(GameArt::UI_DIAMOND);
  board->playerColour = ORANGE;
  board->rowColour = ROW;
}

void ServiceScreens::BuildFrontEnd(Scene& scene, const ArtLibrary& art, GameScene& game, MapScene& map,
                                   FrontEndScene& fe, Transform& canvas, Transform* settingsPage) {
  SceneObject* managers = game.managersRoot;
  LeaderboardMenu* board = managers != nullptr ? managers->GetComponent<LeaderboardMenu>() : nullptr;
  ConsentManager* consent = managers != nullptr ? managers->GetComponent<ConsentManager>() : nullptr;
  // Used only to hand over the leaderboard's root further down, so the SceneManager must exist
  // before this runs for it to receive that root. The button callbacks look it up afresh at each
  // press instead.
  SceneManager* flow = SceneManager::Instance();

  // The consent screen, above the splash it holds up on a first start.
  RectTransform& consentRoot = Fill(scene, "Consent", canvas);
  consentRoot.gameObject().AddComponent<ui::Image>(nullptr, SCREEN_BACK);
  // Unlike the overlays' components, this one sits on the very root that gets hidden. It is
  // reached through the pointer given to the ConsentManager below, not by being active.
  ConsentForm& form = consentRoot.gameObject().AddComponent<ConsentForm>();
  form.root = &consentRoot.gameObject();
  {
    Transform& r = consentRoot.transform();
    Label(Centred(scene, "Title", r, {0.0f, 560.0f}, {980.0f, 130.0f}), "YOUR CHOICE", 80, GARY);
    Text& line = Label(Centred(scene, "Line", r, {0.0f, 220.0f}, {900.0f, 460.0f}),
                       "FALL LINE SHOWS ITS OWN ADVERTS NOW AND THEN, MADE BY US AND SHOWN ON THIS MACHINE. "
                       "NOTHING ABOUT YOU LEAVES IT.\n\nMAY THE GAME PICK ADVERTS FOR YOU FROM HOW YOU PLAY? "
                       "YOU CAN CHANGE THIS LATER IN THE SETTINGS, UNDER PRIVACY OPTIONS.",
                       40, WHITE, false);
    line.lineSpacing = 1.2f;
    ConsentForm* f = &form;
    // Both answers go through the same Answer call, with true for personalised adverts and false
    // for none. The buttons are kept in the front end's fields too, so other code can reach them
    // without a search.
    fe.consentYes = &TextButton(scene, "Yes", r, {0.5f, 0.5f}, {0.0f, -200.0f}, {760.0f, 160.0f},
                                "YES, PERSONALISE THEM", 48, GREEN, [f] { f->Answer(true); });
    fe.consentNo = &TextButton(scene, "No", r, {0.5f, 0.5f}, {0.0f, -400.0f}, {760.0f, 160.0f},
                               "NO, THANK YOU", 48, SLATE, [f] { f->Answer(false); });
  }
  consentRoot.gameObject().SetActive(false);
  fe.consent = &consentRoot.gameObject();
  if (consent != nullptr) consent->form = &form;

  // The settings' privacy options reopen the consent screen.
  if (fe.privacyButton != nullptr) {
    // The privacy button is made elsewhere and must already be in fe when this runs; without it,
    // or without a Button on it, the consent screen cannot be reopened from the settings.
    if (Button* privacy = fe.privacyButton->GetComponent<Button>()) {
      SceneObject* button = fe.privacyButton;
      privacy->onClick.AddListener([button] {
        ConsentManager* c = ConsentManager::Instance();
        if (c == nullptr) return;
        // The callback may run after this press has returned, so it captures the button's object
        // by value and looks the manager up again. It updates the button's visibility whether or
        // not the form was shown; a failure is logged as well.
        c->ShowForm([button](bool success, const std::string& error) {
          if (!success) Log::ErrorF("The privacy options could not be shown: {}", error);
          if (ConsentManager* again = ConsentManager::Instance())
            button->SetActive(again->PrivacyOptionRequired());
        });
      });
    }
  }

  // The settings' row of the game services: their name, and who is signed in.
  if (settingsPage != nullptr) {
    RectTransform& row =
        Centred(scene, "Game Services", *settingsPage,
                {0.0f, FrontEndScene::SettingsRowY(FrontEndScene::SettingsSlot::gameServices)},
                FrontEndScene::SETTINGS_ROW_SIZE);
    // One row serves both states, and the state is read at the moment of the press: a signed-in
    // player gets the achievements, anyone else starts signing in. The callback therefore needs no
    // rewiring when the player signs in or out.
    Pressable(row, nullptr, ROW, [] {
      if (SocialManager* s = SocialManager::Instance()) {
        if (s->signedIn()) {
          s->ShowAchievements();
        } else {
          s->GPSignInButton();
        }
      }
    });
    ui::Image& icon = Picture(
        Box(scene, "Icon", row.transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {100.0f, 0.0f}, {110.0f, 110.0f}),
        nullptr);
    SocialButton& label = row.gameObject().AddComponent<SocialButton>();
    label.label = &LeftLabel(
        Box(scene, "Text", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {190.0f, 26.0f}, {700.0f, 90.0f}), "",
        46);
    label.icon = &icon;
    label.localIcon = art.Get(GameArt::UI_MEDAL);
    // Called by hand once label, icon and localIcon are set, so that it works on filled fields.
    // Keep it after those assignments.
    label.Awake();
    SocialOptionsController& options = row.gameObject().AddComponent<SocialOptionsController>();
    // This text and the signed-out one below occupy the same place in the row, so just one of them
    // may be active at a time. The options controller gets both objects to switch between them.
    RectTransform& signedIn = Box(scene, "Signed In", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                  {190.0f, -40.0f}, {700.0f, 60.0f});
    options.signedInText = &LeftLabel(signedIn, "", 30, PALE);
    RectTransform& signedOut = Box(scene, "Signed Out", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                   {190.0f, -40.0f}, {700.0f, 60.0f});
    LeftLabel(signedOut, "TAP TO SIGN IN", 30, PALE);
    options.androidOptions = &row.gameObject();
    options.androidSignedIn = &signedIn.gameObject();
    options.androidSignedOut = &signedOut.gameObject();
    const SocialManager* social = managers != nullptr ? managers->GetComponent<SocialManager>() : nullptr;
    // Puts the row in its starting state, which needs the controller's pointers set above. Having
    // no SocialManager counts as signed out.
    if (social != nullptr && social->signedIn()) {
      options.GPAuthenticated();
    } else {
      options.GPSignOut();
    }
  }

  // The map's daily leaderboard screen: the menu version.
  RectTransform& root = Fill(scene, "Daily Leaderboard", canvas);
  root.gameObject().AddComponent<ui::Image>(nullptr, SCREEN_BACK);
  Transform& r = root.transform();
  Label(Box(scene, "Title", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {700.0f, 100.0f}), "DAILY RACE",
        72, GARY);
  // Closing goes through the SceneManager instead of hiding the root directly, so the flow that
  // was given this root stays in charge of it.
  IconButton(scene, "Close", r, {1.0f, 1.0f}, {-90.0f, -90.0f}, 120.0f, art.Get(GameArt::UI_ROUND),
             art.Get(GameArt::UI_CLOSE), SLATE, [] {
               if (SceneManager* f = SceneManager::Instance()) f->HideLeaderboard();
             });
  Label(Box(scene, "Next Race Caption", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {-170.0f, -150.0f}, {380.0f, 60.0f}),
        "NEXT RACE IN", 38, PALE);
  RectTransform& timer =
      Box(scene, "Next Race", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {170.0f, -150.0f}, {320.0f, 60.0f});
  Label(timer, "", 44, GOLD).gameObject().AddComponent<DailyRaceTimer>();
  // Without a board only the table and its switch are left out. The title, the countdown, the
  // close button and the button that starts the race are still built, so the screen remains
  // usable.
  if (board != nullptr) {
    board->sourceText = &Label(
        Box(scene, "Source", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -215.0f}, {900.0f, 50.0f}), "", 32, PALE);
    board->socialGlobalButton = &IconButton(
        scene, "Board Switch", r, {0.0f, 1.0f}, {90.0f, -90.0f}, 120.0f, art.Get(GameArt::UI_ROUND),
        art.Get(GameArt::UI_STAR), SLATE,
        [] {
          if (LeaderboardMenu* m = LeaderboardMenu::Instance()) m->SwitchSocialGlobal();
        },
        &board->socialGlobalIcon);
    RectTransform& list = Box(scene, "Rows", r, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -270.0f}, {960.0f, 10.0f});
    board->entryParent = &list.transform();
    RectTransform& loading = Centred(scene, "Loading", r, {0.0f, 0.0f}, {600.0f, 90.0f});
    Label(loading, "LOADING", 50, PALE);
    loading.gameObject().SetActive(false);
    board->loading = &loading.gameObject();
    board->entryTemplate = &EntryTemplate(scene, 960.0f, MENU_ROW_HEIGHT, 32);
    board->rowHeight = MENU_ROW_HEIGHT;
    // Must come after the parent, the template and the row height are set, since rows are made
    // from these. The in-game version has no such call in BuildOverlays.
    board->MakeRows();
  }
  TextButton(scene, "Race", r, {0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 150.0f}, "RACE TODAY'S RUN", 46, GREEN,
             [] {
               if (SceneManager* f = SceneManager::Instance()) f->LoadDailyRace();
             });
  root.gameObject().SetActive(false);
  // The front end and the SceneManager both keep the same root: the first as a record of its
  // screens, the second to show and hide it.
  fe.leaderboard = &root.gameObject();
  if (flow != nullptr) flow->leaderboardRoot = &root.gameObject();

  // The map's ways to the three screens: the daily race at the end of the foot's row, the achievements and
  // the leaderboards in a row above it.
  if (fe.mapInterface != nullptr) {
    // Positions are measured from the lower left corner of the map's interface, which must already
    // be in fe. The upper row lies 170 above the lower one, and its two buttons are 170 apart; at
    // 150 wide, that leaves 20 between them.
    Transform& m = fe.mapInterface->transform();
    fe.dailyButton = &IconButton(scene, "Daily Button", m, {0.0f, 0.0f}, {790.0f, 110.0f}, 150.0f,
                                 art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_STOPWATCH), RED, [] {
                                   // The daily button opens the daily leaderboard and does not
                                   // start a race; that takes a second press, on the race button
                                   // of that screen.
                                   if (SceneManager* f = SceneManager::Instance()) f->ShowLeaderboard();
                                 });
    fe.achievementsButton =
        &IconButton(scene, "Achievements Button", m, {0.0f, 0.0f}, {110.0f, 280.0f}, 150.0f,
                    art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_MEDAL), SLATE, [] {
                      if (SceneManager* f = SceneManager::Instance()) f->ShowAchvievements();
                    });
    fe.boardsButton = &IconButton(scene, "Leaderboards Button", m, {0.0f, 0.0f}, {280.0f, 280.0f}, 150.0f,
                                  art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_DIAMOND), SLATE, [] {
                                    if (SceneManager* f = SceneManager::Instance()) f->ShowSocialInterface();
                                  });
  }
  (void)map;
}

}  // namespace fl
