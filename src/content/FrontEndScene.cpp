/*
 * Builds the screens that lie around the race: the map's interface, the steering chooser, the
 * settings with their credits and comfort page, the message box, the fades and, on request, the
 * splash. FrontEndScene::Build runs the small builders in drawing order, since what is made later
 * on a canvas lies over what was made before. The builders write the widgets others need into the
 * FrontEndScene they are given and into MapUI, and Build then hands the roots, strip and fades to
 * SceneManager and EndingManager. Button handlers look up their manager when pressed, so nothing
 * here has to stay alive after building but the scene itself. The front end's canvas stays
 * inactive until all of this is wired, because components on it start work when they wake.
 */
#include "content/FrontEndScene.h"

#include <string>
#include <vector>

#include "cameras/ColorCorrectionManager.h"
#include "content/AdviceScreen.h"
#include "content/BoardSettingsScene.h"
#include "content/ColourGrades.h"
#include "content/GameArt.h"
#include "content/GameScene.h"
#include "content/InterfaceClips.h"
#include "content/MapScene.h"
#include "content/ServiceScreens.h"
#include "content/WardrobeScene.h"
#include "content/Widgets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCurves.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Auto.h"
#include "foundation/ComfortSettings.h"
#include "frontend/CenteredTextImage.h"
#include "frontend/HandedLayout.h"
#include "frontend/MapUI.h"
#include "frontend/PageIndicator.h"
#include "frontend/PerformanceManager.h"
#include "frontend/Prompt.h"
#include "frontend/SceneManager.h"
#include "frontend/ScreenWatch.h"
#include "frontend/ScrollElement.h"
#include "frontend/ScrollRectSnap.h"
#include "frontend/SettingsButtons.h"
#include "frontend/SplashController.h"
#include "online/ConsentManager.h"
#include "story/EndingManager.h"
#include "world/MapSpawner.h"

namespace fl {

using namespace widgets;

namespace {

// BAR, TAB and the colours below hold red, green, blue and alpha from 0 to 1. An alpha under 1
// lets what lies behind show through; the comfort page and its import question reuse SETTINGS_BACK
// and BAR with the alpha raised to 1, because they lie over other controls.
constexpr glm::vec4 BAR{0.11f, 0.13f, 0.19f, 0.92f};
constexpr glm::vec4 TAB{0.30f, 0.36f, 0.50f, 1.0f};
constexpr glm::vec4 PILL{0.16f, 0.19f, 0.27f, 0.94f};
constexpr glm::vec4 SETTINGS_BACK{0.10f, 0.12f, 0.18f, 0.97f};
constexpr glm::vec4 ROW{0.20f, 0.25f, 0.37f, 1.0f};
constexpr glm::vec4 GARY{1.0f, 0.62f, 0.2f, 1.0f};
constexpr glm::vec4 CHALLENGE_RED{0.86f, 0.3f, 0.26f, 1.0f};
// Shortcuts slide in from beyond the right edge.
constexpr float SHORTCUT_IN_X = -90.0f;
// Both places are measured from the right edge of the screen, so a positive x is off it. A
// shortcut travels 210 units between them, in SHORTCUT_SECONDS.
constexpr float SHORTCUT_OUT_X = 120.0f;
constexpr float SHORTCUT_SECONDS = 0.25f;

// Handlers ask for the manager at each press and skip the press if there is none, so a scene
// without a SceneManager can still be built and tapped.
SceneManager* Flow() {
  return SceneManager::Instance();
}

// --- The splash ----------------------------------------------------------------------------------------

SceneObject& BuildSplash(Scene& scene, const ArtLibrary& art, Transform& canvas) {
  // The splash is a full-screen root with its pictures and labels as children. Its parts are drawn
  // in the order they are made, so the snow comes before the flags that stand on it.
  RectTransform& root = Fill(scene, "Splash", canvas);
  // It catches every touch while it is up.
  root.gameObject().AddComponent<ui::Image>(nullptr, FrontEndScene::SPLASH_COLOUR);
  Transform& r = root.transform();
  // A slope of snow across the lower half, with a gate on it.
  Picture(Box(scene, "Snow", r, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 760.0f}), nullptr,
          glm::vec4(0.93f, 0.95f, 0.98f, 1.0f));
  Picture(Centred(scene, "Red Flag", r, {-200.0f, -420.0f}, {150.0f, 240.0f}),
          art.Get(GameArt::GATE_NORM_RED));
  Picture(Centred(scene, "Blue Flag", r, {200.0f, -560.0f}, {150.0f, 240.0f}),
          art.Get(GameArt::GATE_NORM_BLUE));
  Label(Centred(scene, "Title", r, {0.0f, 420.0f}, {1000.0f, 240.0f}), "FALL LINE", 170);
  Label(Centred(scene, "Subtitle", r, {0.0f, 270.0f}, {960.0f, 80.0f}), "DOWNHILL AGAINST THE CLOCK", 46,
        PALE);
  Label(Box(scene, "Loading", r, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 90.0f}, {900.0f, 70.0f}), "LOADING", 40,
        SLATE);
  // Build finds this component again on the returned root to give it the privacy button, so it has
  // to sit on the root itself and not on a child.
  root.gameObject().AddComponent<SplashController>();
  return root.gameObject();
}

// --- The steering chooser --------------------------------------------------------------------------------

Button& ChoiceButton(Scene& scene, const ArtLibrary& art, Transform& card, const char* name, float x,
                     std::string_view icon, const char* caption, const char* line, bool swipe) {
  // Two of these share the 980 wide card. With x at -230 and 230 and a width of 410 they cover
  // -435 to -25 and 25 to 435, which leaves 50 between them and 55 to either edge of the card; a
  // wider button needs new x values too.
  RectTransform& r = Centred(scene, name, card, {x, -80.0f}, {410.0f, 560.0f});
  // The choice is captured by value, since the parameter is gone by the time the button is
  // pressed.
  Button& button = Pressable(r, nullptr, SLATE, [swipe] {
    if (SceneManager* flow = Flow()) flow->SetSwipeMode(swipe);
  });
  Picture(Centred(scene, "Icon", r.transform(), {0.0f, 110.0f}, {220.0f, 260.0f}), art.Get(icon));
  Label(Centred(scene, "Caption", r.transform(), {0.0f, -90.0f}, {380.0f, 130.0f}), caption, 52);
  Text& l =
      Label(Centred(scene, "Line", r.transform(), {0.0f, -210.0f}, {370.0f, 110.0f}), line, 32, PALE, false);
  l.lineSpacing = 1.1f;
  return button;
}

// The chooser dims the whole screen and puts a card with the two choices in the middle. Both
// buttons are kept in `fe`, and the root is returned hidden for Build to hand to SceneManager as
// controlSelection.
SceneObject& BuildControls(Scene& scene, const ArtLibrary& art, Transform& canvas, FrontEndScene& fe) {
  RectTransform& root = Fill(scene, "Control Selection", canvas);
  root.gameObject().AddComponent<ui::Image>(nullptr, DIM);
  RectTransform& card = Centred(scene, "Card", root.transform(), {0.0f, 0.0f}, {980.0f, 980.0f});
  Picture(card, nullptr, NAVY);
  Label(Box(scene, "Title", card.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 160.0f}),
        "HOW DO YOU WANT TO STEER?", 60);
  fe.swipeButton = &ChoiceButton(scene, art, card.transform(), "Swipe", -230.0f, GameArt::UI_HAND, "SWIPE",
                                 "FLICK THE WAY YOU WANT TO SKI", true);
  fe.holdButton = &ChoiceButton(scene, art, card.transform(), "Hold", 230.0f, GameArt::UI_THUMB,
                                "TOUCH AND HOLD", "HOLD YOUR THUMB DOWN AND SLIDE IT", false);
  root.gameObject().SetActive(false);
  return root.gameObject();
}

// --- Settings and credits --------------------------------------------------------------------------------

// One switch row of the settings page: the icon on the left, its words beside it.
Button& SettingRow(Scene& scene, Transform& page, const char* name, FrontEndScene::SettingsSlot slot,
                   ui::Image*& icon, Text*& text, Text** line2, std::function<void()> press) {
  // The row reports its parts through `icon` and `text`, and through `line2` if the caller passes
  // an address for it. With a second line the first moves up by 26 and the second goes 40 below
  // the middle; without one the words stay centred on the row.
  RectTransform& r =
      Centred(scene, name, page, {0.0f, FrontEndScene::SettingsRowY(slot)}, FrontEndScene::SETTINGS_ROW_SIZE);
  Button& button = Pressable(r, nullptr, ROW, std::move(press));
  // The icon starts without a sprite and the words start empty. Either a switch component fills
  // them in from its state, or the caller sets them once for a row whose look does not change.
  icon = &Picture(
      Box(scene, "Icon", r.transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {100.0f, 0.0f}, {110.0f, 110.0f}),
      nullptr);
  RectTransform& words = Box(scene, "Text", r.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                             {190.0f, line2 != nullptr ? 26.0f : 0.0f}, {700.0f, 90.0f});
  text = &Label(words, "", 46);
  text->alignment = HorizontalAlign::Left;
  if (line2 != nullptr) {
    RectTransform& second =
        Box(scene, "Line 2", r.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {190.0f, -40.0f}, {700.0f, 60.0f});
    *line2 = &Label(second, "", 30, PALE, false);
    (*line2)->alignment = HorizontalAlign::Left;
  }
  return button;
}

// Pages stand side by side in the strip, hung from its left edge: page 0 starts at x 0 and page 2
// at twice the reference width. The title serves both as the object's name and as the heading.
RectTransform& Page(Scene& scene, Transform& content, int index, const char* title) {
  RectTransform& page = Box(scene, title, content, {0.0f, 0.5f}, {0.0f, 0.5f},
                            {FrontEndScene::REFERENCE.x * static_cast<float>(index), 0.0f},
                            {FrontEndScene::REFERENCE.x, 1400.0f});
  // A page catches drags anywhere on it, so the strip turns from everywhere.
  page.gameObject().AddComponent<ui::Image>(nullptr, glm::vec4(0.0f));
  Label(Box(scene, "Title", page.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {960.0f, 110.0f}),
        title, 64, GARY);
  return page;
}

// The text is a bare pointer that is not copied here, so it has to outlive the list; the callers
// pass string literals. A heading gets gold letters and a taller line, 2 times its size in place
// of 1.6.
struct CreditLine {
  const char* text;
  int size;
  bool heading;
};

// The credits' lines one under another in a vertical list the player can drag; the list itself hands
// sideways drags on to the strip.
void CreditList(Scene& scene, Transform& page, const std::vector<CreditLine>& lines) {
  // This box is the window: it clips what runs past it and carries the ScrollRect, while the
  // taller box made further down holds the lines and is what moves.
  RectTransform& view =
      Box(scene, "List", page, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -130.0f}, {960.0f, 1240.0f});
  view.gameObject().AddComponent<RectMask2D>();
  ScrollRect& list = view.gameObject().AddComponent<ScrollRect>();
  list.horizontal = false;
  list.movementType = MovementType::Clamped;
  // The lines are measured before any is made, because the content box needs its height first. The
  // credits page sums to 1449.6, so with the 40 of margin it is 1489.6 high and scrolls by 249.6.
  // The thank-you page sums to 240 and is raised to the window's 1240, which leaves it nothing to
  // scroll.
  float height = 0.0f;
  for (const CreditLine& line : lines) height += static_cast<float>(line.size) * (line.heading ? 2.0f : 1.6f);
  height = std::max(height + 40.0f, 1240.0f);
  RectTransform& content =
      Box(scene, "Lines", view.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {960.0f, height});
  // Invisible, but it gives the content something to catch a drag between and beside the lines.
  content.gameObject().AddComponent<ui::Image>(nullptr, glm::vec4(0.0f));
  content.gameObject().AddComponent<ScrollElement>();
  list.content = &content;
  // Half of the 40 added to the height goes above the first line, and the other half is left below
  // the last.
  float y = -20.0f;
  for (const CreditLine& line : lines) {
    // This has to stay the same formula as in the measuring loop above. If the two differ, the
    // last lines run past the content's end or leave a gap there.
    const float h = static_cast<float>(line.size) * (line.heading ? 2.0f : 1.6f);
    // A heading is drawn 10 lower than its place, but the 10 is not taken from `y`, so the line
    // after it does not move. The heading ends up further from the section before it and closer to
    // the one it opens.
    RectTransform& r = Box(scene, "Line", content.transform(), {0.5f, 1.0f}, {0.5f, 1.0f},
                           {0.0f, y - (line.heading ? 10.0f : 0.0f)}, {920.0f, h});
    Label(r, line.text, line.size, line.heading ? GOLD : WHITE, line.heading);
    y -= h;
  }
}

// One row of the comfort page: a setting of a few values, its words "LABEL: VALUE".
SettingChoice& ChoiceRow(Scene& scene, Transform& panel, const char* name, float y, const char* key,
                         const char* label, std::vector<int> values, std::vector<std::string> names,
                         int defaultValue) {
  // `values` and `names` run in parallel: the name at an index is the wording for the value at
  // that index, so both need the same length. `defaultValue` is one of the values and not an
  // index, as in 100 for the steering, which stands third in its list.
  RectTransform& row = Centred(scene, name, panel, {0.0f, y}, {940.0f, 112.0f});
  // The press is left empty here because the SettingChoice it should call does not exist yet; the
  // listener is added once the component is filled in.
  Button& button = Pressable(row, nullptr, ROW, {});
  RectTransform& words =
      Box(scene, "Text", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {760.0f, 80.0f});
  Text& text = Label(words, "", 40);
  text.alignment = HorizontalAlign::Left;
  SettingChoice& choice = row.gameObject().AddComponent<SettingChoice>();
  choice.key = key;
  choice.label = label;
  choice.values = std::move(values);
  choice.names = std::move(names);
  choice.defaultValue = defaultValue;
  choice.text = &text;
  // The handler holds a plain pointer to the component. Both sit on the same row object, so they
  // live equally long.
  SettingChoice* c = &choice;
  button.onClick.AddListener([c] { c->SwitchState(); });
  return choice;
}

// The comfort, access and saves page, over the strip of pages until its back button closes it. Each
// setting starts at the game's usual behaviour.
SceneObject& BuildComfortPanel(Scene& scene, const ArtLibrary& art, Transform& settings) {
  // The panel is laid over the settings page with margins, and is made under the settings root and
  // not in the strip, so turning the pages does not move it. It is returned hidden, and the caller
  // adds the ways into it.
  RectTransform& panel = Fill(scene, "Comfort", settings, {0.0f, 160.0f, 0.0f, 220.0f});
  panel.gameObject().AddComponent<ui::Image>(nullptr, glm::vec4(glm::vec3(SETTINGS_BACK), 1.0f));
  Transform& p = panel.transform();
  // A pointer taken by value, because the handler runs long after the local reference is gone.
  SceneObject* self = &panel.gameObject();
  IconButton(scene, "Back", p, {0.0f, 1.0f}, {100.0f, 20.0f}, 130.0f, art.Get(GameArt::UI_ROUND),
             art.Get(GameArt::UI_BACK), SLATE, [self] { self->SetActive(false); });
  Label(Box(scene, "Title", p, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {700.0f, 100.0f}), "COMFORT", 60,
        GARY);
  const std::vector<std::string> offOn{"OFF", "ON"};
  // Rows are placed downwards from here by `y -= step` inside each call: 600, 476, 352, 228, 104
  // and -20, then the save buttons at -144. At 112 high they stand 12 apart. A row put in between
  // moves those after it down by itself, but not the import question or the race board button,
  // which have fixed places.
  float y = 600.0f;
  const float step = 124.0f;
  ChoiceRow(scene, p, "Gate Shapes", y, ComfortSettings::GATE_SHAPES, "GATE SHAPES", {0, 1}, offOn, 0);
  // The stored value is 0 for right and 1 for left, following the order of the names.
  SettingChoice& hand = ChoiceRow(scene, p, "Left Handed", y -= step, ComfortSettings::LEFT_HANDED, "HAND",
                                  {0, 1}, {"RIGHT", "LEFT"}, 0);
  Scene* sc = &scene;
  // The new hand takes effect at once across the whole scene, not just on this page, so the
  // handler needs the scene and holds it by pointer.
  hand.onChange = [sc] { HandedLayout::ApplyAll(*sc); };
  // The values are whole percentages, so the default of 100 is the unscaled steering.
  SettingChoice& steer = ChoiceRow(
      scene, p, "Steer Sensitivity", y -= step, ComfortSettings::STEER_SENSITIVITY, "HOLD STEERING",
      {50, 75, 100, 125, 150, 175, 200}, {"50%", "75%", "100%", "125%", "150%", "175%", "200%"}, 100);
  // The live preview: a needle that turns as far as a quarter inch of thumb turns the skier.
  RectTransform& needle =
      Box(scene, "Preview", steer.transform(), {1.0f, 0.5f}, {0.5f, 1.0f}, {-80.0f, 45.0f}, {12.0f, 90.0f});
  // The needle's pivot is at the middle of its top edge, so it swings from there like a pendulum.
  // Hung 45 above the row's middle and 90 long, it ends 45 below and stays inside the 112 high row
  // while it points straight down.
  Picture(needle, nullptr, GOLD);
  steer.preview = &needle.transform();
  ChoiceRow(scene, p, "Frame Cap", y -= step, ComfortSettings::FRAME_CAP, "FRAMES A SECOND", {30, 60, 120},
            {"30", "60", "120"}, ComfortSettings::DEFAULT_FRAME_CAP);
  ChoiceRow(scene, p, "Reduce Motion", y -= step, ComfortSettings::REDUCE_MOTION, "REDUCE MOTION", {0, 1},
            offOn, 0);
  ChoiceRow(scene, p, "High Contrast", y -= step, ComfortSettings::HIGH_CONTRAST, "HIGH CONTRAST", {0, 1},
            offOn, 0);

  // The saves.
  SaveButtons& saves = panel.gameObject().AddComponent<SaveButtons>();
  // SaveButtons sits on the panel, the parent of the buttons that call it, so the pointer their
  // handlers hold lasts as long as they do.
  SaveButtons* sv = &saves;
  y -= step;
  // Export and import share a row: 450 wide at -240 and 240, they leave 30 between them.
  TextButton(scene, "Export", p, {0.5f, 0.5f}, {-240.0f, y}, {450.0f, 112.0f}, "EXPORT SAVE", 40, ROW,
             [sv] { sv->Export(); });
  TextButton(scene, "Import", p, {0.5f, 0.5f}, {240.0f, y}, {450.0f, 112.0f}, "IMPORT SAVE", 40, ROW,
             [sv] { sv->AskImport(); });
  // Empty until SaveButtons has something to report; it stands 120 below the save buttons and
  // follows them if rows are added.
  saves.status =
      &Label(Centred(scene, "Status", p, {0.0f, y - 120.0f}, {1000.0f, 110.0f}), "", 30, PALE, false);

  // The question is made after the rows so that it lies over them. It reaches from 250 down to
  // -370, across the save buttons at -144 and the status line at -264, which is also why its
  // backing is made opaque.
  RectTransform& confirm = Centred(scene, "Confirm Import", p, {0.0f, -60.0f}, {1000.0f, 620.0f});
  Picture(confirm, nullptr, glm::vec4(glm::vec3(BAR), 1.0f));
  saves.confirmText =
      &Label(Centred(scene, "Question", confirm.transform(), {0.0f, 90.0f}, {940.0f, 360.0f}), "", 36);
  TextButton(scene, "Replace", confirm.transform(), {0.5f, 0.5f}, {-230.0f, -200.0f}, {420.0f, 120.0f},
             "REPLACE", 44, CHALLENGE_RED, [sv] { sv->ConfirmImport(); });
  TextButton(scene, "Keep", confirm.transform(), {0.5f, 0.5f}, {230.0f, -200.0f}, {420.0f, 120.0f},
             "KEEP MINE", 44, ROW, [sv] { sv->CancelImport(); });
  // SaveButtons gets the box itself, so the question can be shown and hidden without touching the
  // panel. It starts hidden, as does the whole panel after it.
  saves.confirm = &confirm.gameObject();
  confirm.gameObject().SetActive(false);
  panel.gameObject().SetActive(false);
  return panel.gameObject();
}

// The settings are a strip of four pages behind a mask, with the comfort and race board panels
// laid over it. The order inside matters: the comfort row is made before the panel it opens, and
// the race board's panel after the comfort page that leads to it.
SceneObject& BuildSettings(Scene& scene, const ArtLibrary& art, Transform& canvas, FrontEndScene& fe) {
  RectTransform& root = Fill(scene, "Settings", canvas);
  root.gameObject().AddComponent<ui::Image>(nullptr, SETTINGS_BACK);
  Transform& r = root.transform();
  fe.closeSettings = &IconButton(scene, "Close", r, {1.0f, 1.0f}, {-100.0f, -100.0f}, 130.0f,
                                 art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_CLOSE), SLATE, [] {
                                   if (SceneManager* flow = Flow()) flow->HideSettings();
                                 });

  // The strip of pages, between the close button and the page dots.
  RectTransform& view = Fill(scene, "Pages", r, {0.0f, 220.0f, 0.0f, 220.0f});
  // The mask hides the neighbouring pages, which stand to the left and right of the one in view.
  view.gameObject().AddComponent<RectMask2D>();
  view.gameObject().AddComponent<ui::Image>(nullptr, glm::vec4(0.0f));
  ScrollRect& strip = view.gameObject().AddComponent<ScrollRect>();
  // The strip moves sideways and the credit lists move up and down, so a drag can be told apart by
  // its direction.
  strip.vertical = false;
  // The content is as wide as all the pages together. SETTINGS_PAGES sets this width, the snapping
  // and the number of dots, so it has to match the pages made below, at indexes 0 to 3.
  RectTransform& content = Box(scene, "Strip", view.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f},
                               {FrontEndScene::REFERENCE.x * FrontEndScene::SETTINGS_PAGES, 1400.0f});
  strip.content = &content;
  // The snap sits on the same object as the ScrollRect it works with and is told the same page
  // count.
  ScrollRectSnap& snap = view.gameObject().AddComponent<ScrollRectSnap>();
  snap.screens = FrontEndScene::SETTINGS_PAGES;
  snap.snapSpeed = 12.0f;
  snap.inertiaCutoffMagnitude = 600.0f;
  fe.strip = &strip;
  fe.snap = &snap;

  // Page 1: the switches.
  RectTransform& switches = Page(scene, content.transform(), 0, "SETTINGS");
  // Kept so that ServiceScreens::BuildFrontEnd can be given this page by Build later on.
  fe.settingsPage = &switches.transform();
  // These three are reused for each row. SettingRow overwrites `icon` and `text` on each call, so
  // a row's own must be used or copied into its component before the next row is made.
  ui::Image* icon = nullptr;
  Text* text = nullptr;
  Text* line2 = nullptr;
  // The press is passed empty, since SoundButton can only be set up once the row has returned its
  // icon and words. The listener is added after that.
  fe.soundButton = &SettingRow(scene, switches.transform(), "Sound", FrontEndScene::SettingsSlot::sound, icon,
                               text, nullptr, {});
  SoundButton* sound = &fe.soundButton->gameObject().AddComponent<SoundButton>();
  sound->icon = icon;
  sound->text = text;
  sound->onSprite = art.Get(GameArt::UI_SOUND_ON);
  sound->offSprite = art.Get(GameArt::UI_SOUND_OFF);
  fe.soundButton->onClick.AddListener([sound] { sound->SwitchState(); });
  // The lighting row asks for a second line by passing the address of `line2`, which makes
  // SettingRow lift the first line to make room.
  fe.lightingButton = &SettingRow(scene, switches.transform(), "Lighting",
                                  FrontEndScene::SettingsSlot::lighting, icon, text, &line2, {});
  LightingButton& lighting = fe.lightingButton->gameObject().AddComponent<LightingButton>();
  lighting.icon = icon;
  lighting.text = text;
  lighting.line2 = line2;
  lighting.onSprite = art.Get(GameArt::UI_SUN);
  lighting.offSprite = art.Get(GameArt::UI_MOON);
  LightingButton* lightingPtr = &lighting;
  fe.lightingButton->onClick.AddListener([lightingPtr] { lightingPtr->SwitchState(); });
  // This press needs nothing from the row, so it can be given straight away. The row has no switch
  // component, and its icon and words are set here once.
  Button& steering = SettingRow(scene, switches.transform(), "Steering",
                                FrontEndScene::SettingsSlot::steering, icon, text, nullptr, [] {
                                  if (SceneManager* flow = Flow()) flow->ShowControlOptions();
                                });
  icon->sprite = art.Get(GameArt::UI_HAND);
  text->text = "CHANGE THE STEERING";
  (void)steering;
  // The row is built with no press of its own and hidden at once. Its object is kept in `fe`, from
  // where Build passes it to the splash's controller when there is a splash.
  Button& privacy = SettingRow(scene, switches.transform(), "Privacy Options",
                               FrontEndScene::SettingsSlot::privacy, icon, text, nullptr, {});
  icon->sprite = art.Get(GameArt::UI_LOCK);
  text->text = "PRIVACY OPTIONS";
  privacy.gameObject().SetActive(false);
  fe.privacyButton = &privacy.gameObject();
  Button& comfort = SettingRow(scene, switches.transform(), "Comfort", FrontEndScene::SettingsSlot::comfort,
                               icon, text, nullptr, {});
  icon->sprite = art.Get(GameArt::UI_COG);
  text->text = "COMFORT AND SAVES";
  // The panel's parent is the settings root: inside the strip it would be clipped by the mask and
  // would slide away with its page.
  SceneObject& comfortPanel = BuildComfortPanel(scene, art, r);
  comfort.onClick.AddListener([panel = &comfortPanel] { panel->SetActive(true); });
  // The race board's page opens from the foot of the comfort page.
  SceneObject& boardPanel = BoardSettingsScene::Build(scene, art, r);
  // This button is added from here and not in BuildComfortPanel because its target is made after
  // the comfort page, which also puts the race board's page on top when both are open.
  TextButton(scene, "Race Board Button", comfortPanel.transform(), {0.5f, 0.5f}, {0.0f, -690.0f},
             {940.0f, 112.0f}, "RACE BOARD", 40, ROW, [panel = &boardPanel] { panel->SetActive(true); });
  fe.comfortButton = &comfort;
  fe.comfortPanel = &comfortPanel;
  Label(Box(scene, "Swipe Hint", switches.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f},
            {900.0f, 70.0f}),
        "SWIPE FOR THE CREDITS", 34, PALE, false);

  // Pages 2 to 4: the credits.
  RectTransform& made = Page(scene, content.transform(), 1, "CREDITS");
  CreditList(scene, made.transform(),
             {{"FALL LINE", 64, true},
              {"A DOWNHILL SKIING GAME FOR PHONES", 36, false},
              {"GAME DESIGN", 44, true},
              {"THE FALL LINE TEAM", 40, false},
              {"PROGRAMMING", 44, true},
              {"THE FALL LINE TEAM", 40, false},
              {"ENGINE, PHYSICS AND TOOLS", 36, false},
              {"ART", 44, true},
              {"DRAWN BY HAND IN SVG", 40, false},
              {"SKIERS, TREES, DEER AND CLIFFS", 36, false},
              {"THE MOUNTAIN MAPS", 36, false},
              {"SOUND", 44, true},
              {"SYNTHESISED IN THE GAME", 40, false},
              {"LEVEL DESIGN", 44, true},
              {"841 STORY RUNS", 40, false},
              {"40 CHALLENGE RUNS", 40, false},
              {"ONE ENDLESS MOUNTAIN", 40, false},
              {"TESTING", 44, true},
              {"THE AUTOPILOT, WHICH SKIED", 36, false},
              {"EVERY RUN BEFORE YOU DID", 36, false}});
  // This page sums to 756, which is less than the window's height, so CreditList raises it to 1240
  // and it does not scroll.
  RectTransform& built = Page(scene, content.transform(), 2, "BUILT WITH");
  CreditList(scene, built.transform(),
             {{"SDL2 AND SDL2_TTF", 40, false},
              {"BOX2D", 40, false},
              {"GLM", 40, false},
              {"FMT AND SPDLOG", 40, false},
              {"SQLITE", 40, false},
              {"LIBRSVG AND CAIRO", 40, false},
              {"FONTCONFIG AND FREETYPE", 40, false},
              {"CLI11", 40, false},
              {"GOOGLETEST AND GOOGLE BENCHMARK", 36, false},
              {"DEBIAN", 40, false},
              {"THANK YOU TO EVERYONE", 34, true},
              {"WHO MADE THEM", 34, false}});
  RectTransform& thanks = Page(scene, content.transform(), 3, "THANK YOU");
  CreditList(scene, thanks.transform(),
             {{"FOR PLAYING", 56, true}, {"SEE YOU ON THE SLOPES", 40, false}, {"MIND THE YETI", 40, false}});

  // The page dots.
  RectTransform& dots =
      Box(scene, "Page Dots", r, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 130.0f}, {400.0f, 60.0f});
  // The offset of 1.5 centres four dots around the middle: at 80 apart they stand at -120, -40, 40
  // and 120. Another number of pages needs another offset, which is half of one less than the
  // count.
  for (int i = 0; i < FrontEndScene::SETTINGS_PAGES; ++i) {
    RectTransform& dot = Box(scene, "Dot", dots.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {(static_cast<float>(i) - 1.5f) * 80.0f, 0.0f}, {36.0f, 36.0f});
    Picture(dot, art.Get(GameArt::UI_ROUND));
  }
  // Added after the dots, so they are already its children when it wakes.
  PageIndicator& indicator = dots.gameObject().AddComponent<PageIndicator>();
  indicator.activeColor = GARY;
  indicator.inactiveColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.3f);
  PageIndicator* indicatorPtr = &indicator;
  // The strip reports each move here, which keeps the lit dot in step with the page through drags
  // and snapping alike.
  strip.onValueChanged.AddListener([indicatorPtr](glm::vec2 v) { indicatorPtr->ValueChanged(v); });
  // The canvas is inactive while this is built, so Awake is called by hand, after the dots exist
  // and the colours are set. The call after it passes the strip's starting position, so that the
  // first page's dot is lit before anyone drags.
  indicator.Awake();
  indicator.ValueChanged({0.0f, 0.0f});
  root.gameObject().SetActive(false);
  return root.gameObject();
}

// --- The message box -------------------------------------------------------------------------------------

SceneObject& BuildPrompt(Scene& scene, const ArtLibrary& art, Transform& canvas, FrontEndScene& fe) {
  // The root is itself a full-screen button behind the card, and it closes the box the same way as
  // OK does. Both go through Prompt, which sits on the canvas and not on this root, so it is there
  // while the box is hidden.
  RectTransform& root = Fill(scene, "Prompt", canvas);
  // A tap on the dimmed screen closes it too.
  Pressable(root, nullptr, DIM, [] {
    if (Prompt* prompt = Prompt::Instance()) prompt->ClosePrompt();
  });
  RectTransform& card = Centred(scene, "Card", root.transform(), {0.0f, 40.0f}, {940.0f, 760.0f});
  card.gameObject().AddComponent<ui::Image>(nullptr, NAVY);
  Transform& c = card.transform();
  RectTransform& who = Box(scene, "Who", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {860.0f, 100.0f});
  Label(who, "GARY SAYS", 50, GARY);
  RectTransform& message =
      Box(scene, "Message", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {840.0f, 400.0f});
  // The message starts empty; Build gives this label to Prompt, together with the root.
  fe.promptText = &Label(message, "", 46, WHITE, false);
  fe.promptText->lineSpacing = 1.15f;
  fe.promptOk =
      &TextButton(scene, "OK", c, {0.5f, 0.0f}, {0.0f, 110.0f}, {360.0f, 140.0f}, "OK", 56, GREEN, [] {
        if (Prompt* prompt = Prompt::Instance()) prompt->ClosePrompt();
      });
  (void)art;
  root.gameObject().SetActive(false);
  return root.gameObject();
}

// --- The map's interface -----------------------------------------------------------------------------------

Button& Tab(Scene& scene, Transform& bar, const char* name, float x, RectTransform*& holder,
            std::function<void()> press) {
  // A tab is a button inside a holder of the same size. The holder is written into the caller's
  // variable, a MapUI field, so the whole tab can be moved without disturbing the button's own
  // place in it.
  holder =
      &Box(scene, std::string(name) + " Tab", bar, {0.5f, 0.0f}, {0.5f, 0.0f}, {x, 0.0f}, {330.0f, 130.0f});
  Text* caption = nullptr;
  Button& button = TextButton(scene, "Button", holder->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                              {330.0f, 130.0f}, name, 44, WHITE, std::move(press), &caption);
  // The current mountain's tab is not pressable: it shows lit.
  button.colors.normalColor = TAB;
  // Pressing darkens the three colour channels to 72 per cent and keeps the alpha: the red of 0.30
  // becomes 0.216, for instance.
  button.colors.pressedColor = TAB * glm::vec4(0.72f, 0.72f, 0.72f, 1.0f);
  button.colors.disabledColor = ORANGE;
  (void)caption;
  return button;
}

// A pill with a fixed caption at its top and a value at its foot. The value is returned empty, and
// the caller stores it in MapUI, which is what fills it.
Text& Counter(Scene& scene, Transform& parent, const char* name, float x, const char* caption) {
  RectTransform& pill = Box(scene, name, parent, {0.5f, 1.0f}, {0.5f, 1.0f}, {x, 0.0f}, {320.0f, 130.0f});
  Picture(pill, nullptr, PILL);
  Label(Box(scene, "Caption", pill.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {300.0f, 50.0f}),
        caption, 30, PALE);
  return Label(
      Box(scene, "Value", pill.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 6.0f}, {300.0f, 74.0f}), "",
      56);
}

// The button starts at SHORTCUT_OUT_X, off the screen, and is moved by setting the returned
// animator's "OnScreen" flag.
Animator& Shortcut(Scene& scene, const ArtLibrary& art, Transform& parent, const char* name, float y,
                   std::string_view icon, glm::vec4 colour, const char* caption,
                   std::function<void()> press) {
  Button& button = IconButton(scene, name, parent, {1.0f, 0.5f}, {SHORTCUT_OUT_X, y}, 140.0f,
                              art.Get(GameArt::UI_ROUND), art.Get(icon), colour, std::move(press));
  // Taken without a check, so this relies on the button being made with a RectTransform, as
  // interface objects are.
  auto& rect = *button.gameObject().GetComponent<RectTransform>();
  Label(Box(scene, "Caption", button.transform(), {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 2.0f}, {220.0f, 44.0f}),
        caption, 30, INK);
  Animator& animator = button.gameObject().AddComponent<Animator>();
  RectTransform* r = &rect;
  // The slide starts from where the button is now and not from the opposite end, so a change of
  // mind halfway turns it round without a jump. The height is kept as found, so only x is
  // animated.
  animator.OnBool("OnScreen", [r](Animator&, bool on) -> Sequence {
    const glm::vec2 from = r->anchoredPosition;
    const glm::vec2 to{on ? SHORTCUT_IN_X : SHORTCUT_OUT_X, from.y};
    return InterfaceClips::Slide(*r, from, to, SHORTCUT_SECONDS, 0);
  });
  return animator;
}

// Needs `map.mapRoot` to be set, as the canvas is made under it and so appears and disappears with
// the map. MapUI is added first and its fields are filled as the widgets are made; SetupUI and
// RefreshMapUI come once they are in place.
void BuildMapInterface(Scene& scene, const ArtLibrary& art, MapScene& map, FrontEndScene& fe) {
  Canvas& canvas = ScreenCanvas(scene, "Map Interface", &map.mapRoot->transform(), 1);
  Transform& c = canvas.transform();
  fe.mapInterface = &canvas.gameObject();
  MapUI& ui = canvas.gameObject().AddComponent<MapUI>();
  fe.mapUI = &ui;
  ui.cameraTarget = map.target;
  // The world may be missing, and MapUI is then given null for it; the button layer and camera
  // target are passed on as they are.
  ui.mapWorld = map.world != nullptr ? &map.world->gameObject() : nullptr;
  ui.buttonLayer = map.buttonLayer;

  // The tabs along the top.
  RectTransform& bar = Box(scene, "Top Bar", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 170.0f});
  Picture(bar, nullptr, BAR);
  // The tab's holder goes straight into MapUI through the reference parameter, while the button is
  // kept in `fe` and copied to MapUI below.
  fe.storyTab = &Tab(scene, bar.transform(), "STORY", -355.0f, ui.storyParent, [] {
    if (SceneManager* flow = Flow()) flow->ZenButtonPressed();
  });
  fe.challengeTab = &Tab(scene, bar.transform(), "CHALLENGE", 0.0f, ui.challengeParent, [] {
    if (SceneManager* flow = Flow()) flow->ChallengeMountainButtonPressed();
  });
  fe.endlessTab = &Tab(scene, bar.transform(), "ENDLESS", 355.0f, ui.timeParent, [] {
    if (SceneManager* flow = Flow()) flow->InfiniteMountainButtonPressed();
  });
  // The holders stand 20 above the bar's foot; the current tab drops to its foot's line.
  for (RectTransform* holder : {ui.storyParent, ui.challengeParent, ui.timeParent})
    holder->anchoredPosition.y = 0.0f;
  ui.storyButton = fe.storyTab;
  ui.challengeButton = fe.challengeTab;
  ui.timeButton = fe.endlessTab;

  // The counters under the tabs.
  RectTransform& counters =
      Box(scene, "Counters", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -190.0f}, {1080.0f, 130.0f});
  // The counters use the same x values as the tabs, so each stands under one of them.
  ui.rankText = &Counter(scene, counters.transform(), "Rank", -355.0f, "RANK");
  ui.latestText = &Counter(scene, counters.transform(), "Latest", 0.0f, "LATEST RUN");
  ui.noAPlusText = &Counter(scene, counters.transform(), "No Gold", 355.0f, "NO GOLD YET");

  // The challenge mountain's progress: runs done in the easy time and in the gold time.
  RectTransform& progress =
      Box(scene, "Challenge Progress", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -340.0f}, {700.0f, 110.0f});
  Picture(progress, nullptr, PILL);
  // It captures by reference, which holds because it is called just below and not kept.
  auto count = [&](const char* name, float x, glm::vec4 tint) -> Text& {
    RectTransform& holder =
        Box(scene, name, progress.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {300.0f, 90.0f});
    // The skull on the holder's left, the count in the rest of it: the holder is sized to both.
    Picture(Box(scene, "Icon", holder.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}),
            art.Get(GameArt::UI_SKULL), tint);
    // The box first fills the 300 wide holder, then loses 90 of width and moves 45 to the right.
    // That leaves 210, from 90 to the holder's right edge, 10 clear of the 80 wide icon.
    RectTransform& countBox = Fill(scene, "Count", holder.transform());
    countBox.sizeDelta = {-90.0f, 0.0f};
    countBox.anchoredPosition = {45.0f, 0.0f};
    Text& t = Label(countBox, "0/40", 54);
    t.alignment = HorizontalAlign::Left;
    // Added once the icon and the count are both in the holder, since it lays out the pair.
    holder.gameObject().AddComponent<CenteredTextImage>();
    return t;
  };
  // The field names do not match the labels: challengeGoldText holds the count for the easy time
  // and challengeRedText the one for the gold time. Follow the tints, CHALLENGE_EASY and
  // CHALLENGE_HARD, when changing either.
  ui.challengeGoldText = &count("Easy", -170.0f, MapScene::CHALLENGE_EASY);
  ui.challengeRedText = &count("Gold", 170.0f, MapScene::CHALLENGE_HARD);
  ui.challengeProgressRoot = &progress.gameObject();

  // Shortcuts on the right edge, sliding in when they help.
  RectTransform& shortcuts =
      Box(scene, "Shortcuts", c, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  Transform& s = shortcuts.transform();
  // MapUI keeps the animators and not the buttons, since what it needs is to slide them in and
  // out.
  ui.larryButton = &Shortcut(scene, art, s, "Advice", 160.0f, GameArt::UI_STAR, GARY, "ADVICE", [] {
    if (SceneManager* flow = Flow()) flow->ShowLarry();
  });
  // The height comes from MapUI's own constant, so the place used here and the one MapUI knows
  // stay the same.
  ui.goldButton = &Shortcut(scene, art, s, "To Gold", MapUI::GOLD_Y, GameArt::UI_MEDAL, GOLD, "NO GOLD", [] {
    if (MapUI* m = MapUI::Instance()) m->MoveToFirstAPlus();
  });
  ui.latestButton = &Shortcut(scene, art, s, "To Latest", -330.0f, GameArt::UI_DOWN, ORANGE, "LATEST", [] {
    if (MapUI* m = MapUI::Instance()) m->MoveToLatest();
  });

  // The endless mountain's panel.
  // Below the mountain's name over the summit.
  RectTransform& endless = Centred(scene, "Endless Mode", c, {0.0f, -200.0f}, {940.0f, 900.0f});
  Picture(endless, nullptr, NAVY);
  Transform& e = endless.transform();
  Label(Box(scene, "Title", e, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {880.0f, 110.0f}),
        "ENDLESS MOUNTAIN", 64, GARY);
  Label(Box(scene, "Line", e, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {840.0f, 150.0f}),
        "RACE THE CLOCK DOWN A MOUNTAIN THAT NEVER ENDS. CROSS THE TIME LINES FOR MORE SECONDS.", 36, PALE,
        false);
  Text* normalCaption = nullptr;
  // The button's image is plain white so that a colour set on it later shows unaltered; the
  // caption is fetched only to turn it to dark ink, which reads on white.
  fe.endlessNormal = &TextButton(
      scene, "Normal", e, {0.5f, 0.5f}, {0.0f, 20.0f}, {760.0f, 170.0f}, "ENDLESS", 60, WHITE,
      [] {
        if (SceneManager* flow = Flow()) flow->LoadEndless(false);
      },
      &normalCaption);
  normalCaption->color = INK;
  ui.infiniteNormalImage = fe.endlessNormal->gameObject().GetComponent<ui::Image>();
  Text* hardCaption = nullptr;
  // The button's own caption is left empty. Two children filling it carry the words for the
  // unlocked and the locked state, and MapUI gets both so that it can show the one that applies.
  fe.endlessHard = &TextButton(
      scene, "Hardcore", e, {0.5f, 0.5f}, {0.0f, -190.0f}, {760.0f, 170.0f}, "", 60, WHITE,
      [] {
        if (SceneManager* flow = Flow()) flow->LoadEndless(true);
      },
      &hardCaption);
  // The button's own image, for MapUI to tint with the colours set below.
  ui.infiniteHardImage = fe.endlessHard->gameObject().GetComponent<ui::Image>();
  Transform& h = fe.endlessHard->transform();
  RectTransform& unlocked = Fill(scene, "Unlocked", h);
  Label(unlocked, "HARDCORE", 60, INK);
  RectTransform& locked = Fill(scene, "Locked", h);
  // The lock is 90 wide around x 90, so it ends at 135. The words start at 160 and run to 740,
  // inside the button's 760.
  Picture(Box(scene, "Lock", locked.transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {90.0f, 0.0f}, {90.0f, 90.0f}),
          art.Get(GameArt::UI_LOCK), INK);
  Text& lockedText = Label(
      Box(scene, "Text", locked.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {160.0f, 0.0f}, {580.0f, 150.0f}),
      "HARDCORE: FINISH THE STORY TO UNLOCK", 38, INK);
  lockedText.alignment = HorizontalAlign::Left;
  ui.infiniteHardUnlocked = &unlocked.gameObject();
  ui.infiniteHardLocked = &locked.gameObject();
  ui.infiniteBarImage =
      &Picture(Centred(scene, "Bar", e, {0.0f, -320.0f}, {760.0f, 18.0f}), nullptr, glm::vec4(1.0f));
  // The four colours have to be set before SetupUI below, like the rest of MapUI's fields.
  ui.lockedColor = glm::vec4(0.55f, 0.58f, 0.64f, 1.0f);
  ui.unlockedColor = glm::vec4(1.0f);
  ui.easyCompleteColor = MapScene::CHALLENGE_EASY;
  ui.hardCompleteColor = MapScene::PERFECT;
  ui.infiniteModeButtons = &endless.gameObject();
  endless.gameObject().SetActive(false);
  // Both calls come after the fields above are filled. The buttons made after them are not held by
  // MapUI, so they can follow.
  ui.SetupUI();
  ui.RefreshMapUI();

  // The way to the settings and the steering, at the foot of the screen.
  fe.settingsButton = &IconButton(scene, "Settings Button", c, {0.0f, 0.0f}, {110.0f, 110.0f}, 150.0f,
                                  art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_COG), BAR, [] {
                                    if (SceneManager* flow = Flow()) flow->ShowSettings(false);
                                  });
  // Unlike the settings button, this one goes through MapUI and not straight to SceneManager.
  fe.controlsButton = &IconButton(scene, "Controls Button", c, {0.0f, 0.0f}, {280.0f, 110.0f}, 150.0f,
                                  art.Get(GameArt::UI_ROUND), art.Get(GameArt::UI_HAND), BAR, [] {
                                    if (MapUI* m = MapUI::Instance()) m->ShowControlOptions();
                                  });
  IconButton(scene, "Top Button", c, {1.0f, 0.0f}, {-110.0f, 110.0f}, 150.0f, art.Get(GameArt::UI_ROUND),
             art.Get(GameArt::UI_UP), BAR, [] {
               if (MapUI* m = MapUI::Instance()) m->MoveToTop();
             });
}

// A fade is a black picture over the whole canvas. It starts inactive, since at full opacity it
// would otherwise hide everything; whoever holds it switches it on.
ui::Image& Fade(Scene& scene, Transform& canvas, const char* name) {
  ui::Image& image = Picture(Fill(scene, name, canvas), nullptr, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  image.gameObject().SetActive(false);
  return image;
}

}  // namespace

// The map needs its root and the game may lack its managers or race canvas, for which there are
// fallbacks below. The order of the calls is both the drawing order and the order in which `fe` is
// filled for later builders, so moving one can hide a screen or pass on an empty pointer.
FrontEndScene FrontEndScene::Build(Scene& scene, const ArtLibrary& art, GameScene& game, MapScene& map,
                                   bool splash) {
  FrontEndScene fe;
  // May be null, in which case the screens are still built but no manager is told of them.
  SceneManager* flow = SceneManager::Instance();

  // The managers of the front end, beside the others.
  SceneObject& managers =
      game.managersRoot != nullptr ? *game.managersRoot : scene.CreateObject("Front End Managers");
  // These go on the game's managers object if it has one, so they share it with the other
  // managers; otherwise a new object takes its place.
  managers.AddComponent<ConsentManager>();
  managers.AddComponent<PerformanceManager>();
  managers.AddComponent<ScreenWatch>().gm = game.gm;

  // The race interface hides under its group while a menu is open over a race.
  CanvasGroup* raceGroup = nullptr;
  // The group is stored in SceneManager further down. It stays null if the race has no canvas.
  if (game.ui.canvas != nullptr) raceGroup = &game.ui.canvas->gameObject().AddComponent<CanvasGroup>();

  BuildMapInterface(scene, art, map, fe);

  // It belongs to no root, unlike the map's canvas, so it can lie over the map and the race alike.
  // Its order of 10 puts it above the map interface's 1.
  Canvas& canvas = ScreenCanvas(scene, "Front End", nullptr, 10);
  fe.frontEnd = &canvas.gameObject();
  Transform& c = canvas.transform();
  // Authored before anything on it wakes (the splash starts its sequence when it wakes).
  canvas.gameObject().SetActive(false);
  // Prompt goes on the canvas because the box itself is hidden between messages. Its two fields
  // are filled further down, once the box is made, and still before the canvas is switched on.
  Prompt& prompt = canvas.gameObject().AddComponent<Prompt>();
  fe.controls = &BuildControls(scene, art, c, fe);
  // This has to come before the splash and ServiceScreens, which take the privacy button and the
  // settings page from `fe`.
  fe.settings = &BuildSettings(scene, art, c, fe);
  // The wardrobe, the progress screen and the rank-up screen.
  fe.wardrobe = WardrobeScene::Build(scene, art, game, map, fe, c);
  // The splash covers the chooser and the settings; the message box and the fades lie above it.
  SceneObject* splashRoot = nullptr;
  // Without a splash the pointer stays null, and `fe.splash` and SceneManager get that null.
  if (splash) {
    splashRoot = &BuildSplash(scene, art, c);
    splashRoot->GetComponent<SplashController>()->privacyButton = fe.privacyButton;
    // Switched off on its own as well, so that switching on the canvas at the end does not wake it
    // yet.
    splashRoot->SetActive(false);
  }
  const AdviceScreen advice = AdviceScreen::Build(scene, art, c, managers);
  ServiceScreens::BuildFrontEnd(scene, art, game, map, fe, c, fe.settingsPage);
  fe.prompt = &BuildPrompt(scene, art, c, fe);
  prompt.message = fe.promptText;
  prompt.promptRoot = fe.prompt;
  // The fades are made last of all, so that black covers even the message box.
  ui::Image& fadeOut = Fade(scene, c, "Fade Out");
  ui::Image& fadeIn = Fade(scene, c, "Fade In");
  fe.splash = splashRoot;

  // The wiring is done while the canvas is still inactive, so the splash's sequence finds
  // SceneManager complete when it starts.
  if (flow != nullptr) {
    flow->mapRoot = map.mapRoot;
    flow->gameRoot = game.gameRoot;
    flow->controlSelection = fe.controls;
    flow->settingsRoot = fe.settings;
    flow->larryRoot = advice.root;
    flow->splashRoot = splashRoot;
    flow->gameUICanvas = raceGroup;
    flow->settingsStrip = fe.strip;
    flow->settingsSnap = fe.snap;
    flow->fadeIn = &fadeIn;
    flow->fadeOut = &fadeOut;
  }
  // The ending fades to black over the race and the map comes out of the same black, with the credits.
  if (EndingManager* endings = EndingManager::Instance()) {
    // The same two pictures SceneManager uses, not a second pair.
    endings->fadeIn = &fadeIn;
    endings->fadeOut = &fadeOut;
  }

  // The two cameras' grades.
  ColorCorrectionManager* grading =
      game.managersRoot != nullptr ? game.managersRoot->GetComponent<ColorCorrectionManager>() : nullptr;
  // There is no grading if the game has no managers object or the object lacks the component; the
  // camera and the spawner are each checked on their own after that.
  if (grading != nullptr) {
    if (map.camera != nullptr) {
      ColorCurves& curves = map.camera->gameObject().AddComponent<ColorCurves>();
      grading->mapCC = &curves;
    }
    // The map's colours start out from the button the spawner is aiming for, so its target has to
    // be chosen before this point.
    if (map.spawner != nullptr) grading->SetMapColorValues(map.spawner->targetButton);
  }

  // The canvas comes first and the splash after it, because an object does not wake under an
  // inactive parent. The splash's sequence therefore starts as the last step, with everything
  // around it awake.
  canvas.gameObject().SetActive(true);
  if (splashRoot != nullptr) splashRoot->SetActive(true);
  // Returning a copy is fine: it holds pointers to objects the scene owns, and no handler made
  // here keeps the address of `fe`.
  return fe;
}

}  // namespace fl
