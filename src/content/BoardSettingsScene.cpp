/*
 * Builds a settings page with two editable rows, a feedback line and an on-screen keyboard, all
 * under one panel. A BoardSettings component on that panel holds the state: the builder stores
 * pointers to the texts and the editor in it, and each row and key calls back into it. The
 * keyboard and the panel both start hidden. The builder only lays things out, so what a key press
 * does to the draft is decided in the component.
 */
#include "content/BoardSettingsScene.h"

#include <string>

#include "content/GameArt.h"
#include "content/Widgets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/BoardSettings.h"

namespace fl {

using namespace widgets;

namespace {

constexpr glm::vec4 BACKING{0.10f, 0.12f, 0.18f, 1.0f};
constexpr glm::vec4 ROW{0.20f, 0.25f, 0.37f, 1.0f};
constexpr glm::vec4 KEY{0.27f, 0.33f, 0.48f, 1.0f};
constexpr glm::vec4 DRAFT{0.05f, 0.06f, 0.10f, 1.0f};
constexpr glm::vec4 TITLE{1.0f, 0.62f, 0.2f, 1.0f};
constexpr glm::vec4 STOP{0.86f, 0.3f, 0.26f, 1.0f};

// The keys: what a phone's keyboard would give for a name or a machine's address.
constexpr const char* KEY_ROWS[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL-", "ZXCVBNM._:"};
// Keys are 86 wide on a 94 pitch, which leaves a gap of 8. Ten columns take 940 of the editor's
// 1000 units.
constexpr float KEY_PITCH = 94.0f;
constexpr glm::vec2 KEY_SIZE{86.0f, 94.0f};

// A row of the page: its words "LABEL: VALUE" on the left; a press opens the keys.
Text& EditRow(Scene& scene, Transform& page, const char* name, float y, std::function<void()> press) {
  RectTransform& row = Centred(scene, name, page, {0.0f, y}, {940.0f, 112.0f});
  Pressable(row, nullptr, ROW, std::move(press));
  RectTransform& words =
      Box(scene, "Text", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {880.0f, 80.0f});
  Text& text = Label(words, "", 34);
  text.alignment = HorizontalAlign::Left;
  return text;
}

}  // namespace

namespace BoardSettingsScene {

SceneObject& Build(Scene& scene, const ArtLibrary& art, Transform& settings) {
  RectTransform& panel = Fill(scene, "Race Board", settings, {0.0f, 160.0f, 0.0f, 220.0f});
  panel.gameObject().AddComponent<ui::Image>(nullptr, BACKING);
  Transform& p = panel.transform();
  // The callbacks outlive this function, so they capture plain pointers by value instead of
  // references to its locals.
  SceneObject* self = &panel.gameObject();
  IconButton(scene, "Back", p, {0.0f, 1.0f}, {100.0f, 20.0f}, 130.0f, art.Get(GameArt::UI_ROUND),
             art.Get(GameArt::UI_BACK), SLATE, [self] { self->SetActive(false); });
  Label(Box(scene, "Title", p, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {700.0f, 100.0f}), "RACE BOARD",
        60, TITLE);

  BoardSettings& page = panel.gameObject().AddComponent<BoardSettings>();
  BoardSettings* b = &page;
  page.addressText = &EditRow(scene, p, "Address", 560.0f, [b] { b->EditAddress(); });
  page.nameText = &EditRow(scene, p, "Name", 436.0f, [b] { b->EditName(); });
  // What was kept, or why the draft cannot be: outside the keys, so it stays once they close.
  page.feedbackText = &Label(Centred(scene, "Feedback", p, {0.0f, 340.0f}, {1000.0f, 60.0f}), "", 30, PALE);

  // A sibling of the rows and the feedback line, so hiding it leaves those on show. It is 860 tall
  // around -160, so its top edge at 270 stays below the feedback line at 340.
  RectTransform& editor = Centred(scene, "Keys", p, {0.0f, -160.0f}, {1000.0f, 860.0f});
  Transform& e = editor.transform();
  page.editor = &editor.gameObject();
  page.fieldText = &Label(Centred(scene, "Field", e, {0.0f, 390.0f}, {940.0f, 50.0f}), "", 30, PALE);
  RectTransform& draft = Centred(scene, "Draft", e, {0.0f, 310.0f}, {940.0f, 96.0f});
  Picture(draft, nullptr, DRAFT);
  page.draftText = &Label(
      Box(scene, "Text", draft.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {900.0f, 80.0f}), "",
      38);
  page.draftText->alignment = HorizontalAlign::Left;

  // The running height of the key rows, measured from the editor's centre: 190, 86, -18 and -122
  // for the four character rows, then -226 for the row of special keys.
  float y = 190.0f;
  for (const char* row : KEY_ROWS) {
    const std::string keys = row;
    for (size_t i = 0; i < keys.size(); ++i) {
      const char c = keys[i];
      // Centres ten columns on zero: the first key lands at -423 and the tenth at 423. A longer
      // row would run off to the right.
      const float x = (static_cast<float>(i) - 4.5f) * KEY_PITCH;
      // The key passes on the character exactly as listed, so letters arrive as capitals whatever
      // the case setting; applying the case is left to the component.
      TextButton(scene, std::string("Key ") + c, e, {0.5f, 0.5f}, {x, y}, KEY_SIZE, std::string(1, c), 40,
                 KEY, [b, c] { b->Type(c); });
    }
    y -= KEY_PITCH + 10.0f;
  }
  TextButton(scene, "Key /", e, {0.5f, 0.5f}, {-4.5f * KEY_PITCH, y}, KEY_SIZE, "/", 40, KEY,
             [b] { b->Type('/'); });
  // Filled in by the button call with its label, which the page keeps so that the caption can
  // change along with the case.
  Text* shift = nullptr;
  TextButton(
      scene, "Case", e, {0.5f, 0.5f}, {-2.0f * KEY_PITCH, y}, {KEY_PITCH * 3.0f - 8.0f, KEY_SIZE.y}, "ABC",
      36, KEY, [b] { b->SwitchCase(); }, &shift);
  page.shiftText = shift;
  TextButton(scene, "Space", e, {0.5f, 0.5f}, {1.0f * KEY_PITCH, y}, {KEY_PITCH * 3.0f - 8.0f, KEY_SIZE.y},
             "SPACE", 36, KEY, [b] { b->Type(' '); });
  // Wide keys span whole pitches less 8, which keeps the usual gap between neighbours: the space
  // key ends at 231 and this one starts at 239.
  TextButton(scene, "Delete", e, {0.5f, 0.5f}, {3.5f * KEY_PITCH, y}, {KEY_PITCH * 2.0f - 8.0f, KEY_SIZE.y},
             "DEL", 36, KEY, [b] { b->Delete(); });
  y -= KEY_PITCH + 40.0f;
  TextButton(scene, "Clear", e, {0.5f, 0.5f}, {-320.0f, y}, {290.0f, 110.0f}, "CLEAR", 40, ROW,
             [b] { b->Clear(); });
  TextButton(scene, "Cancel", e, {0.5f, 0.5f}, {0.0f, y}, {290.0f, 110.0f}, "CANCEL", 40, STOP,
             [b] { b->Cancel(); });
  TextButton(scene, "Save", e, {0.5f, 0.5f}, {320.0f, y}, {290.0f, 110.0f}, "SAVE", 40, GREEN,
             [b] { b->Save(); });
  editor.gameObject().SetActive(false);
  // Runs only after all the text and editor pointers above are set, so the page can be brought up
  // to date without meeting one that is still missing.
  page.Refresh();
  panel.gameObject().SetActive(false);
  return panel.gameObject();
}

}  // namespace BoardSettingsScene
}  // namespace fl
