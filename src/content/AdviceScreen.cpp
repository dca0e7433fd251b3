/*
 * Assembles an advice card under the given canvas and wires it to a manager component added to a
 * separate object. The manager is created and given its book and portraits first, then each widget
 * is built and its pointer stored in the manager, which from then on has what it needs to drive
 * the screen. Presses travel the other way, from the buttons back to the manager. The finished
 * screen starts hidden, and the caller gets the root and the manager in a small struct.
 */
#include "content/AdviceScreen.h"

#include "content/Widgets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "story/LarryAdviceManager.h"

namespace fl {

using namespace widgets;

namespace {

constexpr glm::vec4 LARRY_RED{0.85f, 0.25f, 0.2f, 1.0f};
constexpr glm::vec4 CHAT{0.95f, 0.96f, 0.99f, 1.0f};

}  // namespace

// Registers the portraits under the same keys that Build later passes to art.Get, so the two must
// stay in step.
void AdviceScreen::AddArt(ArtLibrary& art) {
  art.AddSvg(ALIVE_PORTRAIT, std::string(ALIVE_PORTRAIT) + ".svg", 2.0f);
  art.AddSvg(GHOST_PORTRAIT, std::string(GHOST_PORTRAIT) + ".svg", 2.0f);
}

AdviceScreen AdviceScreen::Build(Scene& scene, const ArtLibrary& art, Transform& canvas,
                                 SceneObject& managers) {
  AdviceScreen screen;
  LarryAdviceManager& larry = managers.AddComponent<LarryAdviceManager>();
  screen.manager = &larry;
  LarryAdviceBook book = LarryAdviceBook::Load();
  // A failed load is only logged: the screen is still built, with whatever lists the book holds.
  // The check reads the book before the moves below empty it.
  if (!book.ok()) Log::ErrorF("Larry has no advice to give: {}", book.error);
  larry.adviceDatabase = std::move(book.entries);
  larry.openers = std::move(book.openers);
  larry.thinkingLines = std::move(book.thinkingLines);
  larry.aliveImage = art.Get(ALIVE_PORTRAIT);
  larry.deadImage = art.Get(GHOST_PORTRAIT);

  RectTransform& root = Fill(scene, "Advice", canvas);
  // Beside the card: goes on after the free first advice, or closes the screen.
  Pressable(root, nullptr, DIM, [] {
    // The manager is looked up at the moment of the press rather than captured, so a press with no
    // manager present does nothing.
    if (LarryAdviceManager* m = LarryAdviceManager::Instance()) m->BackgroundPressed();
  });
  RectTransform& card = Centred(scene, "Card", root.transform(), {0.0f, 60.0f}, {960.0f, 1100.0f});
  card.gameObject().AddComponent<ui::Image>(nullptr, NAVY);
  Transform& c = card.transform();

  RectTransform& portrait =
      Box(scene, "Portrait", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {300.0f, 300.0f});
  larry.portraitImage = &Picture(portrait, larry.aliveImage);
  RectTransform& name = Box(scene, "Name", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -350.0f}, {860.0f, 90.0f});
  larry.nameText = &Label(name, "LARRY", 60, LARRY_RED);

  // The chat line: a tap on it completes the line being typed, the next goes on.
  RectTransform& chat = Box(scene, "Chat", c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -460.0f}, {860.0f, 400.0f});
  Pressable(chat, nullptr, glm::vec4(0.17f, 0.2f, 0.29f, 1.0f), [] {
    if (LarryAdviceManager* m = LarryAdviceManager::Instance()) m->ScreenTapped();
  });
  RectTransform& words = Fill(scene, "Words", chat.transform(), {30.0f, 24.0f, 30.0f, 24.0f});
  larry.chatText = &Label(words, "", 44, CHAT, false);
  larry.chatText->lineSpacing = 1.15f;
  larry.chatText->alignment = HorizontalAlign::Left;
  larry.chatText->verticalAlignment = VerticalAlign::Top;

  // The button's own label stays empty because two child labels take turns on it, both handed to
  // the manager.
  Button& ask = TextButton(scene, "Advice Button", c, {0.5f, 0.0f}, {0.0f, 120.0f}, {620.0f, 150.0f}, "", 52,
                           GREEN, [] {
                             if (LarryAdviceManager* m = LarryAdviceManager::Instance())
                               m->AdviceButtonPressed();
                           });
  larry.button = &ask;
  Transform& a = ask.transform();
  RectTransform& ready = Fill(scene, "Ask", a);
  Label(ready, "ASK LARRY", 52);
  larry.adviceGhostText = &ready.gameObject();
  RectTransform& done = Fill(scene, "Later", a);
  Label(done, "COME BACK LATER", 46, PALE);
  larry.doneButtonText = &done.gameObject();
  // The two labels fill the same area, so only one may be active at a time; the asking one shows
  // first.
  done.gameObject().SetActive(false);

  root.gameObject().SetActive(false);
  screen.root = &root.gameObject();
  return screen;
}

}  // namespace fl
