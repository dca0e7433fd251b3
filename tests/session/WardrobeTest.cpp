// The wardrobe, the shop and the rank rewards in the game's own scene: the purchase with and without the
// money, a full wardrobe, wearing a bought item from the reveal, the snapping lists and the saved selection,
// the start-up catch-up filling the lists, each kind of rank reward, two ranks from one run, the challenge
// reward's way to its runs, the rank achievements and the progress screen's sums.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/FrontEndScene.h"
#include "content/GameScene.h"
#include "content/MapScene.h"
#include "content/WardrobeScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/Prompt.h"
#include "frontend/SceneManager.h"
#include "frontend/ScreenReport.h"
#include "frontend/ScrollRectSnap.h"
#include "progress/InventoryManager.h"
#include "progress/InventoryMenu.h"
#include "progress/ItemListElement.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "progress/ProgressScreen.h"
#include "progress/RankRewardController.h"
#include "race/GM.h"
#include "session/MapSession.h"
#include "skier/HatRenderer.h"
#include "skier/MenuPlayer.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// Plays the real map session headless, frame by frame, and compares what the wardrobe, shop,
// rank-up and progress screens show with the progress, inventory and stored preferences behind
// them. Each test builds a Game, which fills the preference store first and then starts a session
// over it, so start-up code sees the seeded values. Tests then act through buttons, scripted keys
// or direct calls on the singletons, and run frames so that the scene can react before they look.
// Reported screen lines collect in the Game. The helpers here turn item kinds and ids into the
// sprites and colours expected on a figure; a null object counts as not shown.
bool On(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}

std::vector<bool> OwnedIds(std::initializer_list<int> ids) {
  // Sized to the full item count, since the stored array holds one flag per id; {0, 3} sets the
  // first and fourth flags. Ids must lie below ITEMS_PER_KIND, as the indexing does no bounds
  // check.
  std::vector<bool> owned(ProgressManager::ITEMS_PER_KIND, false);
  for (int id : ids) owned[static_cast<std::size_t>(id)] = true;
  return owned;
}

// The frontier at which the running game's experience first reaches `rank`.
int FrontierForRank(ProgressManager& p, int rank) {
  // The search works on the live progress object, because GetRank reads its fields; the real
  // frontier is put back before returning, so callers must assign the result themselves.
  const int kept = p.currentHighestLevel;
  int h = 0;
  // While the rank is still too low, h takes the value the counter is about to step to, so both
  // are equal when the loop stops. If the rank is already reached at 0, the body never runs and h
  // stays 0.
  for (p.currentHighestLevel = 0; p.GetRank() < rank; ++p.currentHighestLevel) h = p.currentHighestLevel + 1;
  p.currentHighestLevel = kept;
  return h;
}

// The game with the map up, started over a store the test has filled (or left as it was, for a restart).
class Game {
 public:
  explicit Game(const std::function<void()>& seed = {}, bool keepStore = false) {
    Log::SetConsole(false);
    // A seed runs after the wipe, so its values survive and may replace the swipe setting. With
    // keepStore the seed is ignored and the store stays as the previous session left it, which is
    // how a restart is played.
    if (!keepStore) {
      Prefs::DeleteAll();
      Prefs::SetInt("SwipeMode", 1);
      if (seed) seed();
    }
    // Input, screen size and the random sequence are global, so they are set to the same start for
    // each Game; otherwise one test's leftovers could change the items drawn in the next.
    Input::Reset();
    Screen::Set(540, 960);
    Random::InitState(0);
    // Installed before the session is built, so that lines reported during start-up are caught
    // too. The callback holds this object's address, which is why the destructor has to remove it.
    ScreenReport::SetListener([this](const std::string& line) { lines.push_back(line); });
    MapSessionOptions options;
    session = std::make_unique<MapSession>(options, &renderer);
    // The session keeps reading from a member of this object. The first two frames come after this
    // call, so scripted input is in place from the first frame on.
    session->engine().SetScriptedInput(&script);
    Run(2);
  }
  ~Game() {
    // A test may already have dropped the session to play a restart, hence the null check. The
    // script and the listener are detached while this object still exists, and the session goes
    // before the members it was pointed at.
    if (session) session->engine().SetScriptedInput(nullptr);
    ScreenReport::SetListener(nullptr);
    session.reset();
    Log::SetConsole(true);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(MapSession::FRAME_SECONDS);
  }
  // Plays frames until `done` holds; false when the deadline of game seconds passed first.
  bool RunUntil(const std::function<bool()>& done, float deadlineSeconds = 30.0f) {
    // Sixty frames are counted to a second, so the default deadline is 1800 frames and a deadline
    // of 5 is 300.
    const int frames = static_cast<int>(deadlineSeconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      // Tested before each frame, so a condition that already holds costs no frame. The extra test
      // after the loop covers a condition that comes true in the very last frame.
      if (done()) return true;
      Run(1);
    }
    return done();
  }
  void Back() {
    // The press is due on the coming frame and the release on the one after; three frames play
    // both and leave one more for the result. The key thus takes the same route as a player's, not
    // a direct call.
    const int64_t now = session->engine().frameCount();
    script.At(now, InputEvent::KeyPress(KeyCode::Escape));
    script.At(now + 1, InputEvent::KeyRelease(KeyCode::Escape));
    Run(3);
  }
  void Click(Button* button) {
    // A failed ASSERT leaves this helper alone, not the test that called it, so the test goes on
    // after the failure is recorded.
    ASSERT_NE(button, nullptr);
    button->Click();
    Run(2);
  }
  bool Has(const std::string& line) const {
    // Matches a whole line, and the lines are never emptied during a Game's life. A hit shows that
    // the screen was reported at some time, not that it is the current one.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  WardrobeScene& w() { return session->frontEnd().wardrobe; }
  // The singletons are looked up on each call and dereferenced unchecked, so these accessors are
  // for use while a session is running.
  InventoryMenu& menu() { return *InventoryMenu::Instance(); }
  InventoryManager& inventory() { return *InventoryManager::Instance(); }
  ProgressManager& progress() { return *ProgressManager::Instance(); }
  RankRewardController& rewards() { return *RankRewardController::Instance(); }
  SceneManager& flow() { return *SceneManager::Instance(); }
  MenuPlayer& figure() { return *w().figure; }

  // Opens the wardrobe through the gear button and lets it settle.
  void OpenWardrobe() {
    flow().GearMenuButtonPressed();
    Run(2);
  }
  // Buys through the buy control and waits for the reveal to finish.
  bool Buy() {
    Click(w().buyButton);
    return RunUntil([this] { return !menu().purchaseInProgress(); });
  }
  // The ids a list holds, in list order.
  std::vector<int> ListIds(int kind) {
    std::vector<int> ids;
    // Goes by position in the list, so the result also shows the order, which several tests
    // compare with ascending ids.
    for (int i = 0; i < menu().ElementCount(kind); ++i) ids.push_back(menu().ElementAt(kind, i)->id);
    return ids;
  }
  // The three kinds together, to be compared with GearNumUnlocked, which also counts across hats,
  // bodies and gear.
  int Elements() { return menu().ElementCount(0) + menu().ElementCount(1) + menu().ElementCount(2); }

  // Declared before the session, which is given its address: members are built in this order and
  // destroyed in reverse, so the renderer outlives its user.
  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<MapSession> session;
  ScriptedInput script;
  std::vector<std::string> lines;
};

// The preview figure wears item `id` of `kind`.
void ExpectPreviewWears(Game& game, int kind, int id) {
  // Kinds are 0 for hats, 1 for bodies and 2 for gear, and the id indexes the inventory array
  // directly. Comparing the drawn sprite or colour, not the stored selection, proves that the
  // choice has reached the figure.
  const InventoryManager& inv = game.inventory();
  const auto i = static_cast<std::size_t>(id);
  if (kind == 0) {
    EXPECT_EQ(game.figure().hatRenderer->hatRenderer->sprite, inv.hats[i].hatMain) << "hat " << id;
  } else if (kind == 1) {
    EXPECT_EQ(game.figure().leftFoot->color, inv.bodies[i].bootColour) << "body " << id;
    EXPECT_EQ(game.figure().rightArmHand->color, inv.bodies[i].gloveColour) << "body " << id;
  } else {
    EXPECT_EQ(game.figure().leftSkiSprite->sprite, inv.gear[i].leftSki) << "gear " << id;
    EXPECT_EQ(game.figure().rightArmPole->color, inv.gear[i].poleColour) << "gear " << id;
  }
}

// The racing skier wears item `id` of `kind`.
void ExpectSkierWears(Game& game, int kind, int id) {
  // The skier belongs to the race, so callers load a level and run a few frames before asking. The
  // selection saved in the inventory may be right while the skier still wears something else,
  // which is what this tells apart.
  const InventoryManager& inv = game.inventory();
  const Player* skier = game.session->game().player;
  ASSERT_NE(skier, nullptr);
  const auto i = static_cast<std::size_t>(id);
  if (kind == 0) {
    EXPECT_EQ(skier->hatRenderer->hatRenderer->sprite, inv.hats[i].hatMain) << "hat " << id;
  } else if (kind == 1) {
    EXPECT_EQ(skier->leftFoot->color, inv.bodies[i].bootColour) << "body " << id;
  } else {
    EXPECT_EQ(skier->leftSkiSprite->sprite, inv.gear[i].leftSki) << "gear " << id;
  }
}

// A player with rank 1 (the gear button answers) and `money`.
std::function<void()> RankOneWith(int money) {
  // The amount is captured by copy because the function runs later, inside the Game constructor,
  // after the store has been wiped.
  return [money] {
    Prefs::SetInt("currentHighestLevel", 19);  // 20 experience: rank 1
    Prefs::SetInt("currency", money);
  };
}

TEST(WardrobeTest, TheGearButtonOpensTheWardrobeOverTheMapAndTheBackKeyClosesIt) {
  Game game(RankOneWith(0));
  ASSERT_EQ(game.progress().GetRank(), 1);
  game.OpenWardrobe();
  EXPECT_TRUE(On(game.w().wardrobe));
  EXPECT_TRUE(On(game.w().camera)) << "the preview skier's camera";
  EXPECT_TRUE(game.Has("SCREEN wardrobe"));
  EXPECT_FALSE(On(game.session->frontEnd().mapInterface)) << "the map's interface would draw over it";
  EXPECT_TRUE(game.flow().OverlayOpen()) << "the map takes no touches under it";
  // Every owned item is listed, and the preview wears the worn ones.
  EXPECT_EQ(game.Elements(), game.progress().GearNumUnlocked());
  ExpectPreviewWears(game, 0, game.inventory().currHat);
  ExpectPreviewWears(game, 1, game.inventory().currBody);
  ExpectPreviewWears(game, 2, game.inventory().currGear);
  // Closing goes through the scripted Escape key, so this also covers the back key's way through
  // the overlay to the map's interface.
  game.Back();
  EXPECT_FALSE(On(game.w().wardrobe));
  EXPECT_FALSE(On(game.w().camera));
  EXPECT_TRUE(On(game.session->frontEnd().mapInterface));
}

TEST(WardrobeTest, TheShopSpendsItsPriceOnlyFromABalanceThatHoldsIt) {
  struct Case {
    int money;
    bool buys;
  };
  // The price is 50, so 49 and 50 stand on either side of the limit. 99 and 120 differ in what is
  // left: 49 no longer pays for a second item, while 70 does.
  for (const Case c : {Case{0, false}, Case{49, false}, Case{50, true}, Case{99, true}, Case{120, true}}) {
    SCOPED_TRACE(c.money);
    Game game(RankOneWith(c.money));
    game.OpenWardrobe();
    const int owned = game.progress().GearNumUnlocked();
    const int listed = game.Elements();
    EXPECT_EQ(game.w().buyButton->interactable, c.buys) << "the buy control answers only with the money";
    EXPECT_EQ(game.menu().priceText->text, "$50") << "it shows the price either way";
    const glm::vec4 shown = game.menu().buyImage->color;
    EXPECT_EQ(shown, c.buys ? game.menu().buyColour : game.menu().dimmedColour);
    // The control asked directly, as a tap on a dimmed button would not.
    game.menu().StartPurchase();
    // A refused purchase is never in progress, so this returns without playing a frame; an
    // accepted one runs until the reveal has ended.
    ASSERT_TRUE(game.RunUntil([&] { return !game.menu().purchaseInProgress(); }));
    const int after = c.buys ? c.money - ProgressManager::UNLOCK_PRICE : c.money;
    EXPECT_EQ(game.progress().currency, after);
    EXPECT_EQ(Prefs::GetInt("currency", -1), after) << "saved at once";
    EXPECT_EQ(game.menu().money->text, "$" + std::to_string(after));
    EXPECT_EQ(game.progress().GearNumUnlocked(), owned + (c.buys ? 1 : 0));
    EXPECT_EQ(game.Elements(), listed + (c.buys ? 1 : 0)) << "the new item joins its list";
    // The reveal stays up after its animation until it is answered, so it can still be seen here
    // although the purchase is no longer in progress.
    EXPECT_EQ(On(game.menu().buyRoot), c.buys) << "the reveal";
    // Judged on the balance left after the purchase: 99 becomes 49 and the control goes dead, 120
    // becomes 70 and it stays live.
    EXPECT_EQ(game.w().buyButton->interactable, after >= ProgressManager::UNLOCK_PRICE);
    if (c.buys) {
      const glm::ivec2 bought = game.menu().purchaseID();
      ASSERT_GE(bought.x, 0);
      const std::vector<int> ids = game.ListIds(bought.x);
      EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "the list stays in id order";
      EXPECT_NE(std::find(ids.begin(), ids.end(), bought.y), ids.end());
    }
  }
}

TEST(WardrobeTest, AFullWardrobeSellsNothingAndKeepsTheMoney) {
  Game game([] {
    RankOneWith(500)();
    const std::vector<bool> all(ProgressManager::ITEMS_PER_KIND, true);
    PrefsX::SetBoolArray("hatsUnlockedArray", all);
    PrefsX::SetBoolArray("bodiesUnlockedArray", all);
    PrefsX::SetBoolArray("gearUnlockedArray", all);
  });
  ASSERT_TRUE(game.progress().IsAllGearUnlocked());
  game.OpenWardrobe();
  EXPECT_EQ(game.Elements(), game.progress().GearNumTotal()) << "every item is listed";
  EXPECT_FALSE(game.w().buyButton->interactable);
  EXPECT_EQ(game.menu().priceText->text, "SOLD OUT");
  game.menu().StartPurchase();
  // There is no purchase to wait for, so a few plain frames are played instead; a reveal started
  // by mistake would have appeared by then.
  game.Run(3);
  EXPECT_FALSE(On(game.menu().buyRoot));
  EXPECT_EQ(game.progress().currency, 500);
  EXPECT_EQ(game.Elements(), game.progress().GearNumTotal());
}

TEST(WardrobeTest, TheRevealWearsTheNewItemAtOnceAndTheNextRunWearsItToo) {
  // Enough for one purchase at 50 and no more, so a single item changes hands.
  Game game(RankOneWith(60));
  game.OpenWardrobe();
  Button* equip = game.w().equipButton;
  game.Click(game.w().buyButton);
  ASSERT_TRUE(game.menu().purchaseInProgress());
  const glm::ivec2 bought = game.menu().purchaseID();
  ASSERT_GE(bought.x, 0);
  // Taken after the purchase has started but before anything is equipped, so it also serves to
  // show that buying by itself changes nothing worn.
  const int wornBefore[] = {game.inventory().currHat, game.inventory().currBody, game.inventory().currGear};
  EXPECT_FALSE(equip->interactable) << "the reveal's controls wait for the item to pop in";
  game.menu().EquipPurchase();
  EXPECT_TRUE(On(game.menu().buyRoot)) << "ignored while the reveal plays";
  EXPECT_EQ(game.inventory().currHat, wornBefore[0]);
  ASSERT_TRUE(game.RunUntil([&] { return !game.menu().purchaseInProgress(); }));
  EXPECT_TRUE(equip->interactable);
  game.Click(equip);
  EXPECT_FALSE(On(game.menu().buyRoot));
  const int worn[] = {game.inventory().currHat, game.inventory().currBody, game.inventory().currGear};
  // Just the bought kind may change: if a body with id 4 was bought, the body becomes 4 while hat
  // and gear keep their earlier ids.
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(worn[kind], kind == bought.x ? bought.y : wornBefore[kind]);
  // A menu index is a place in the list of owned items, not an id: with hats 0, 3 and 7 owned, id
  // 7 stands at index 2. The next check goes back from the index to the id.
  EXPECT_EQ(game.menu().MenuIndex(bought.x), InventoryMenu::MenuIndexOf(bought.x, bought.y));
  EXPECT_EQ(game.menu().ElementAt(bought.x, game.menu().MenuIndex(bought.x))->id, bought.y);
  ExpectPreviewWears(game, bought.x, bought.y);
  // The lists snap back and keep the choice.
  game.Run(60);
  // A second of frames lets the snapping settle; if it moved the list to another page, it would
  // select that page's item and undo the choice.
  EXPECT_EQ(game.menu().MenuIndex(bought.x), InventoryMenu::MenuIndexOf(bought.x, bought.y));

  game.menu().CloseMenu();
  const char* keys[] = {"currHat", "currBody", "currGear"};
  EXPECT_EQ(Prefs::GetInt(keys[bought.x], -1), bought.y) << "saved as the wardrobe closes";
  // The next run dresses the skier in it.
  game.flow().LoadLevel(20);
  game.Run(3);
  ExpectSkierWears(game, bought.x, bought.y);
}

TEST(WardrobeTest, ScrollingAListSelectsTheItemUnderTheCentreAndClosingSavesIt) {
  Game game([] {
    RankOneWith(0)();
    PrefsX::SetBoolArray("hatsUnlockedArray", OwnedIds({0, 3, 7, 12}));
    PrefsX::SetBoolArray("bodiesUnlockedArray", OwnedIds({0}));
    PrefsX::SetBoolArray("gearUnlockedArray", OwnedIds({0, 2}));
    Prefs::SetInt("currHat", 7);
  });
  // Rank 1 owes nothing beyond the three every player starts with.
  ASSERT_EQ(game.ListIds(0), (std::vector<int>{0, 3, 7, 12}));
  game.OpenWardrobe();
  ScrollRectSnap& hats = *game.menu().hatSnapController;
  // Hat 7 is third among 0, 3, 7 and 12, so its index is 2. With four items there are three steps
  // across the list, which puts it at 2 / 3 of the scroll range.
  EXPECT_EQ(game.menu().MenuIndex(0), 2);
  EXPECT_FLOAT_EQ(hats.scroll()->horizontalNormalizedPosition(), 2.0f / 3.0f);
  EXPECT_EQ(game.menu().hatName->text, "APRES-SKI CHEF");
  // A list of one item stands at its start.
  EXPECT_FLOAT_EQ(game.menu().bodySnapController->scroll()->horizontalNormalizedPosition(), 0.0f);
  EXPECT_EQ(game.menu().MenuIndex(1), 0);

  // Dragged to the second page: the item there is worn, named, shown on the preview.
  hats.scroll()->SetHorizontalNormalizedPosition(0.36f);
  game.Run(2);
  // The four pages stand at 0, 1/3, 2/3 and 1. A position of 0.36 is nearest to 1/3, so index 1 is
  // chosen, which holds hat 3.
  EXPECT_EQ(game.menu().MenuIndex(0), 1);
  EXPECT_EQ(game.inventory().currHat, 3);
  EXPECT_EQ(game.menu().hatName->text, "POWDER RUSTLER");
  ExpectPreviewWears(game, 0, 3);
  EXPECT_EQ(Prefs::GetInt("currHat", -1), 7) << "nothing saved until the wardrobe closes";

  // An item added with a lower id goes before, and the selection moves with its item.
  game.menu().AddItemToMenu(0, 1);
  EXPECT_EQ(game.ListIds(0), (std::vector<int>{0, 1, 3, 7, 12}));
  // Hat 1 goes in ahead of hat 3 and pushes it from index 1 to 2. Had the index stayed at 1, the
  // selection would have slipped to hat 1 unasked.
  EXPECT_EQ(game.menu().MenuIndex(0), 2);
  EXPECT_EQ(game.menu().ElementAt(0, 2)->id, 3);

  // While a purchase runs, scrolling selects nothing.
  game.progress().currency = 50;
  game.menu().StartPurchase();
  ASSERT_TRUE(game.menu().purchaseInProgress());
  // The far end of the list, where hat 12 would be chosen if scrolling were live; the worn hat has
  // to remain 3.
  hats.scroll()->SetHorizontalNormalizedPosition(1.0f);
  game.Run(2);
  EXPECT_EQ(game.inventory().currHat, 3);
  ASSERT_TRUE(game.RunUntil([&] { return !game.menu().purchaseInProgress(); }));
  game.menu().OkPurchase();
  game.Run(2);

  game.menu().CloseMenu();
  // Compared with what is worn at closing, not with a fixed 3, because the list has been free to
  // select again since the purchase ended.
  EXPECT_EQ(Prefs::GetInt("currHat", -1), game.inventory().currHat);
  EXPECT_EQ(Prefs::GetInt("currBody", -1), 0);
}

TEST(WardrobeTest, TheStartUpCatchUpPutsEveryOwedItemInTheLists) {
  Game game([] { Prefs::SetInt("currentHighestLevel", 60); });
  const int rank = game.progress().GetRank();
  // Above 6, so that at least one challenge rank falls into the sum below. At rank 7 the division
  // gives 1, so 3 + 7 - 1 = 9 items are owed; at rank 12 it gives 2, so 13.
  ASSERT_GT(rank, 6);
  ASSERT_LT(rank, 60);
  // Three to start with, then one for each rank but every sixth (those open challenge runs).
  EXPECT_EQ(game.progress().GearNumUnlocked(), 3 + rank - rank / 6);
  EXPECT_EQ(game.Elements(), game.progress().GearNumUnlocked());
  for (int kind = 0; kind < 3; ++kind) {
    const std::vector<int> ids = game.ListIds(kind);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (std::size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(InventoryMenu::MenuIndexOf(kind, ids[i]), static_cast<int>(i));
  }
  EXPECT_EQ(game.progress().currency, 0) << "rewards cost nothing";
}

TEST(WardrobeTest, EachRankRewardShowsItsBannerAndReward) {
  struct Case {
    int rank;
    bool allOwned;
    const char* reward;     // the reward label; empty for an item's own name
    const char* challenge;  // the challenge runs, or none
    // The label of the use button, or null where the button must be hidden because there is
    // nothing to wear or view.
    const char* button;
  };
  const Case cases[] = {
      {1, false, "", nullptr, "USE"},
      {6, false, "", "CHALLENGE MOUNTAIN", "VIEW"},
      {12, false, "NEW CHALLENGE RUNS", "5-8", "VIEW"},
      {7, true, "OUT OF GEAR", nullptr, nullptr},
  };
  // The cases cover an item, the first challenge rank, a later challenge rank, and an item rank
  // with nothing left to give. Each gets a Game of its own, since a reward changes what is owned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    Game game([&] {
      Prefs::SetInt("currency", 30);
      if (c.allOwned) {
        const std::vector<bool> all(ProgressManager::ITEMS_PER_KIND, true);
        PrefsX::SetBoolArray("hatsUnlockedArray", all);
        PrefsX::SetBoolArray("bodiesUnlockedArray", all);
        PrefsX::SetBoolArray("gearUnlockedArray", all);
      }
    });
    RankRewardController& rewards = game.rewards();
    const int owned = game.progress().GearNumUnlocked();
    const int listed = game.Elements();
    // Raised after start-up on purpose. Had the frontier been in the store, the start-up catch-up
    // would already have handed out the items and the counts taken above would include them.
    game.progress().currentHighestLevel = FrontierForRank(game.progress(), c.rank);
    ASSERT_EQ(game.progress().GetRank(), c.rank);
    // The rank-up comes at the end of a run, over the race.
    game.flow().LoadLevel(20);
    game.Run(3);
    rewards.RankUp(c.rank);
    game.Run(2);
    EXPECT_TRUE(On(game.w().rankUp));
    EXPECT_TRUE(game.Has("SCREEN rankup 0 " + std::to_string(c.rank)));
    EXPECT_EQ(rewards.rankUpOldRankText->text, "LEVEL 0");
    EXPECT_EQ(rewards.rankUpNewRankText->text, "LEVEL " + std::to_string(c.rank));
    EXPECT_EQ(game.progress().currency, 30) << "a reward is given, never bought";
    // An item is expected only at a rank that opens no runs and while something is still unowned;
    // the checks on counts, gear button and label all follow from this.
    const bool item = c.challenge == nullptr && !c.allOwned;
    EXPECT_EQ(game.progress().GearNumUnlocked(), owned + (item ? 1 : 0));
    EXPECT_EQ(game.Elements(), listed + (item ? 1 : 0)) << "an item reward joins the wardrobe";
    EXPECT_EQ(On(rewards.challengeRoot), c.challenge != nullptr);
    EXPECT_EQ(On(rewards.gearButton), item);
    if (c.challenge != nullptr) {
      EXPECT_EQ(rewards.challengeText->text, c.challenge);
    }
    if (item) {
      const glm::ivec2 id = rewards.unlockID;
      ASSERT_GE(id.x, 0);
      const std::string name = id.x == 0   ? game.inventory().hats[static_cast<std::size_t>(id.y)].itemName
                               : id.x == 1 ? game.inventory().bodies[static_cast<std::size_t>(id.y)].itemName
                                           : game.inventory().gear[static_cast<std::size_t>(id.y)].itemName;
      std::string upper = name;
      // The label shows the name in capitals. The cast to unsigned char is needed because toupper
      // is undefined for negative values other than EOF, which a plain char may hold.
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(rewards.rankUpRewardText->text, upper);
    } else {
      EXPECT_EQ(rewards.rankUpRewardText->text, c.reward);
    }
    EXPECT_EQ(On(&rewards.useButton->gameObject()), c.button != nullptr);
    if (c.button != nullptr) {
      EXPECT_EQ(rewards.useButtonText->text, c.button);
    }
    // A moment to enjoy it: the buttons answer once the reveal has played.
    EXPECT_FALSE(rewards.answering());
    // Asked directly, as with a tap that comes too soon; the banner has to ignore it until the
    // controller answers.
    rewards.RankUpFinished();
    EXPECT_TRUE(On(game.w().rankUp)) << "too early to close";
    ASSERT_TRUE(game.RunUntil([&] { return rewards.answering(); }, 5.0f));
    game.Click(game.w().rankUpClose);
    ASSERT_TRUE(game.RunUntil([&] { return !On(game.w().rankUp); }, 2.0f)) << "hidden 0.3 s after closing";
    EXPECT_FALSE(On(rewards.challengeRoot));
    EXPECT_EQ(rewards.rankText->text, "LEVEL " + std::to_string(c.rank));
  }
}

TEST(WardrobeTest, UseWearsTheRewardAtOnceAndSavesItWithoutTheWardrobe) {
  Game game;
  // Set in memory after start-up, so the first rank's item is still to be given when RankUp is
  // called and unlockID names it.
  game.progress().currentHighestLevel = 19;
  game.flow().LoadLevel(20);
  game.Run(3);
  game.rewards().RankUp(1);
  ASSERT_TRUE(game.RunUntil([&] { return game.rewards().answering(); }, 5.0f));
  const glm::ivec2 id = game.rewards().unlockID;
  ASSERT_GE(id.x, 0);
  game.Click(game.w().useButton);
  const int worn[] = {game.inventory().currHat, game.inventory().currBody, game.inventory().currGear};
  EXPECT_EQ(worn[id.x], id.y);
  const char* keys[] = {"currHat", "currBody", "currGear"};
  // The wardrobe is never opened here, so its saving on close cannot have written this; the use
  // button has to save by itself.
  EXPECT_EQ(Prefs::GetInt(keys[id.x], -1), id.y) << "saved at once";
  ExpectSkierWears(game, id.x, id.y);
}

TEST(WardrobeTest, TwoRanksFromOneRunShowTheRankBeforeAndTheNextStartMakesUpTheSkippedItem) {
  Game game([] { Prefs::SetInt("currentHighestLevel", 22); });
  const int before = game.progress().GetRank();
  ASSERT_GE(before, 1);
  // With a start of at most 3, two ranks more end at 5 or lower. No sixth rank is touched, so both
  // ranks owe an item and the sums stay plain.
  ASSERT_LE(before, 3);
  const int owned = game.progress().GearNumUnlocked();
  ASSERT_EQ(owned, 3 + before);
  const int after = before + 2;
  const int frontier = FrontierForRank(game.progress(), after);
  game.progress().currentHighestLevel = frontier;
  // The memory value serves the running game, the stored one the restart further down, which reads
  // its progress from the store.
  Prefs::SetInt("currentHighestLevel", frontier);
  ASSERT_EQ(game.progress().GetRank(), after);
  game.flow().LoadLevel(20);
  game.Run(3);
  game.rewards().RankUp(after);
  const std::string from = std::to_string(before);
  EXPECT_TRUE(game.Has("SCREEN rankup " + from + " " + std::to_string(after)));
  EXPECT_EQ(game.rewards().rankUpOldRankText->text, "LEVEL " + from);
  EXPECT_EQ(game.progress().GearNumUnlocked(), owned + 1) << "only the new rank's reward now";
  // The first session is ended before the second starts, as both would use the same singletons.
  // The Game object itself lives on until the test ends, with an empty session.
  game.session.reset();
  Game again({}, true);
  const int rank = again.progress().GetRank();
  ASSERT_GE(rank, after);
  // From rank 1 the count goes 4 at the start, 5 after the jump to rank 3, and 3 + 3 - 0 = 6 after
  // the restart.
  EXPECT_EQ(again.progress().GearNumUnlocked(), 3 + rank - rank / 6)
      << "the item of the rank passed over is made up at the next start";
  EXPECT_EQ(again.Elements(), again.progress().GearNumUnlocked());
}

TEST(WardrobeTest, TheChallengeRewardsViewOpensTheChallengeMapAtTheNewRuns) {
  struct Case {
    int rank;
    int firstRun;
  };
  // Every sixth rank opens four runs, and run indexes start at 0: rank 12 is the second such rank,
  // so (2 - 1) * 4 = 4, the run labelled 5. Rank 30 is the fifth, which gives 16.
  for (const Case c : {Case{6, 0}, Case{12, 4}, Case{30, 16}}) {
    SCOPED_TRACE(c.rank);
    Game game;
    game.progress().currentHighestLevel = FrontierForRank(game.progress(), c.rank);
    game.flow().LoadLevel(30);
    game.Run(3);
    ASSERT_TRUE(On(game.session->game().gameRoot));
    game.rewards().RankUp(c.rank);
    // Called before the reveal has played, so the race must still be up afterwards; the same
    // action through the button works once the controller answers.
    game.rewards().EquipUnlockItem();
    game.Run(2);
    EXPECT_TRUE(On(game.session->game().gameRoot)) << "VIEW waits for the reveal";
    ASSERT_TRUE(game.RunUntil([&] { return game.rewards().answering(); }, 5.0f));
    game.Click(game.w().useButton);
    // The change from race to map is waited for with a deadline instead of a fixed number of
    // frames, so its length doesn't matter here.
    ASSERT_TRUE(game.RunUntil([&] { return On(game.session->map().mapRoot); }, 5.0f));
    EXPECT_EQ(MapSpawner::Current(), Mountain::challenge);
    EXPECT_EQ(MapSpawner::Instance()->targetButton, c.firstRun);
    EXPECT_TRUE(game.Has("SCREEN map challenge " + std::to_string(c.firstRun)));
  }
}

TEST(WardrobeTest, RankAchievementsAreReportedForEveryRankARunPassed) {
  struct Case {
    int from, to;
    std::vector<int> achievements;
  };
  // The starting rank is excluded and the new one included: 4 to 7 passes 6 and reports 3, while 6
  // to 7 reports nothing, as 6 was reached before.
  const Case cases[] = {
      {5, 6, {3}}, {4, 7, {3}}, {6, 7, {}}, {54, 55, {14}}, {53, 57, {14}}, {109, 110, {15}}, {1, 2, {}},
  };
  Game game;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // Sets the rank that the next call counts from, even back to a lower one than the last case
    // ended on. It comes before the log capture, so its own reports are not counted.
    game.rewards().RankUp(c.from);
    LogCapture log;
    game.rewards().RankUp(c.to);
    // All three numbers are looked for in each case, so a report that should not be there fails as
    // well as a missing or doubled one.
    for (int number : {3, 14, 15}) {
      const bool expected =
          std::find(c.achievements.begin(), c.achievements.end(), number) != c.achievements.end();
      EXPECT_EQ(log.Count("Attempting to add progress to " + std::to_string(number) + " (100)"),
                expected ? 1 : 0)
          << number;
    }
  }
}

TEST(WardrobeTest, TheProgressScreenSumsEachMode) {
  struct Case {
    // The six labels are listed in the order they are read further down. The second label adds the
    // two A+ counts, 10 + 2 = 12. A completed ending adds one to each of the first two: 841 gives
    // 842, and 700 + 60 gives 761. Best distances of 500 and 900 stay hidden behind LOCKED in the
    // first case.
    int highest, aPlus, diamonds, easy, gold, endless, hard;
    bool ending;
    std::vector<std::string> shown;  // rank omitted: it is checked against GetRank
  };
  const Case cases[] = {
      {30, 10, 2, 5, 3, 500, 900, false, {"30", "12", "5/40", "3/40", "LOCKED", "LOCKED"}},
      {144, 0, 0, 0, 0, 1234, 0, false, {"144", "0", "0/40", "0/40", "1234m", "LOCKED"}},
      {841, 700, 60, 40, 38, 4321, 2500, true, {"842", "761", "40/40", "38/40", "4321m", "2500m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highest);
    Game game;
    ProgressManager& p = game.progress();
    // The counts are written straight into the progress object before the screen is opened, so its
    // labels are made from these values.
    p.currentHighestLevel = c.highest;
    p.aPlusCount = c.aPlus;
    p.aPlusDiamondCount = c.diamonds;
    p.challengeEasyCount = c.easy;
    p.challengeGoldCount = c.gold;
    p.endlessBestDistance = c.endless;
    p.endlessHardBestDistance = c.hard;
    p.endingCompleted = c.ending;
    game.flow().ShowProgress();
    game.Run(1);
    EXPECT_TRUE(game.Has("SCREEN progress"));
    ProgressScreen& s = *game.w().progressScreen;
    EXPECT_EQ(s.rank->text, "LEVEL " + std::to_string(p.GetRank()));
    // Must keep the order of the shown lists in the cases, since the two are compared as whole
    // vectors.
    const std::vector<std::string> shown = {s.blueNormal->text,   s.goldNormal->text, s.goldChallenge->text,
                                            s.redChallenge->text, s.endless->text,    s.hardcore->text};
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(s.gear->text, std::to_string(p.GearNumUnlocked()) + "/" + std::to_string(p.GearNumTotal()));
    game.Back();
    EXPECT_FALSE(On(game.w().progress));
  }
}

TEST(WardrobeTest, TheClearKeyEmptiesTheWardrobeOnlyWhereADeveloperSwitchedItOn) {
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    Game game(RankOneWith(80));
    // Set after start-up for each Game, so the outcome doesn't depend on the value the menu begins
    // with.
    game.menu().clearKeyEnabled = enabled;
    const int owned = game.progress().GearNumUnlocked();
    const int64_t now = game.session->engine().frameCount();
    game.script.At(now, InputEvent::KeyPress(KeyCode::C));
    game.script.At(now + 1, InputEvent::KeyRelease(KeyCode::C));
    game.Run(3);
    // Clearing leaves nothing at all, not even the three items a player starts with, and takes the
    // money too. With the key disabled, the same press must change neither.
    EXPECT_EQ(game.progress().GearNumUnlocked(), enabled ? 0 : owned);
    EXPECT_EQ(game.progress().currency, enabled ? 0 : 80);
    EXPECT_EQ(game.Elements(), enabled ? 0 : owned) << "the lists follow what is owned";
  }
}

}  // namespace
}  // namespace fl
