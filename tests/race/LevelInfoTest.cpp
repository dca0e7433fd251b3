/*
 * Checks what a run panel writes for a given run number. The tests set the mountain, the run
 * tables, the saved results and gm's goal directly, call ShowLevel, then read the labels and icons
 * back. The mountain and the daily flag choose the layout: story and daily runs take their goal
 * from gm, challenge runs take two from the table, and the endless mountain shows a best distance
 * in place of goals. ShowLevel has to be called again after a change, because the tests read what
 * its last call wrote.
 */
#include "race/LevelInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

// Each call makes a separate object. The icon checks compare pointers, so three sprites of equal
// content can still be told apart.
std::shared_ptr<const Sprite> MakeSprite() {
  return std::make_shared<const Sprite>("icon", nullptr, glm::ivec4(0, 0, 10, 10), glm::vec2(0.5f), 100.0f);
}

// A run panel with every label and icon, over small tables: story run 1 is hard; challenge run 1 is
// named in lower case.
class LevelInfoTest : public ::testing::Test {
 protected:
  LevelInfoTest() {
    Prefs::DeleteAll();
    Screen::Set(540, 960, 160.0f);
    Scene& s = engine.scene();
    map = &s.CreateObject("map").AddComponent<MapSpawner>();
    gm = &s.CreateObject("gm").AddComponent<GM>();
    course = &s.CreateObject("course").AddComponent<ProcGen>();
    progress = &s.CreateObject("progress").AddComponent<ProgressManager>();
    loader = &s.CreateObject("levels").AddComponent<LevelLoader>();
    // The rows are written straight into the loader's memory. Row{} zeroes the columns, so story
    // run 0 is not hard.
    loader->levelDetails.assign(2, LevelLoader::Row{});
    loader->levelDetails[1][LevelLoader::IS_HARD] = 1.0f;
    loader->levelDetailsHard.assign(2, LevelLoader::Row{});
    loader->levelDetailsHard[1][LevelLoader::TIME_FACTOR] = 61.004f;
    loader->levelDetailsHard[1][LevelLoader::TIME_OFFSET] = 48.504f;
    loader->levelHardNames = {"POCKET ROCKET", "the snake"};

    SceneObject& panel = s.CreateObject("panel");
    info = &panel.AddComponent<LevelInfo>();
    info->number = &s.CreateObject("number", &panel.transform()).AddComponent<Text>();
    info->time = &s.CreateObject("time", &panel.transform()).AddComponent<Text>();
    info->timeHard = &s.CreateObject("time hard", &panel.transform()).AddComponent<Text>();
    info->endlessBest = &s.CreateObject("best", &panel.transform()).AddComponent<Text>();
    info->goldIcon = &s.CreateObject("gold", &panel.transform()).AddComponent<ui::Image>();
    info->hardIcon = &s.CreateObject("hard", &panel.transform()).AddComponent<ui::Image>();
    info->regular = MakeSprite();
    info->hard = MakeSprite();
    info->challengeNode = MakeSprite();
  }

  ~LevelInfoTest() override { Prefs::DeleteAll(); }

  // Looks at the label's own switch, so the state of the panel above it does not count.
  bool Shown(const Text* t) const { return t->gameObject().activeSelf(); }

  // Owns the scene and so the objects the pointers below refer to; the fixture frees none of them
  // itself.
  Engine engine;
  MapSpawner* map = nullptr;
  GM* gm = nullptr;
  ProcGen* course = nullptr;
  ProgressManager* progress = nullptr;
  LevelLoader* loader = nullptr;
  LevelInfo* info = nullptr;
};

TEST_F(LevelInfoTest, AStoryRunShowsItsNumberFromOneAndItsGoldTime) {
  // Shown as 23.46: the label rounds to two decimals, where a cut would give 23.45.
  gm->timeRequired = 23.456f;
  info->ShowLevel(0);
  EXPECT_EQ(info->number->text, "1");
  EXPECT_EQ(info->number->fontSize, 128);
  EXPECT_EQ(info->time->text, "23.46");
  EXPECT_TRUE(Shown(info->time));
  EXPECT_FALSE(Shown(info->timeHard));
  EXPECT_FALSE(Shown(info->endlessBest));
  EXPECT_EQ(info->goldIcon->sprite, info->regular);

  info->ShowLevel(1);
  EXPECT_EQ(info->number->text, "2");
  EXPECT_EQ(info->goldIcon->sprite, info->hard) << "a hard run";
}

TEST_F(LevelInfoTest, AChallengeRunShowsItsNameInCapitalsAndBothGoals) {
  map->currentMountain = Mountain::challenge;
  info->ShowLevel(1);
  EXPECT_EQ(info->number->fontSize, 128);
  EXPECT_EQ(info->number->text, "2\n<size=48>\"THE SNAKE\"</size>") << "960 / 20";
  EXPECT_EQ(info->time->text, "61.00");
  EXPECT_EQ(info->timeHard->text, "48.50");
  EXPECT_TRUE(Shown(info->time));
  EXPECT_TRUE(Shown(info->timeHard));
  EXPECT_FALSE(Shown(info->endlessBest));
  EXPECT_EQ(info->goldIcon->sprite, info->challengeNode);
  EXPECT_EQ(info->hardIcon->sprite, info->challengeNode);

  // 999 / 20 is 49.95, which becomes 49: the fraction is dropped, not rounded up to 50.
  Screen::Set(540, 999, 160.0f);
  info->ShowLevel(0);
  EXPECT_EQ(info->number->text, "1\n<size=49>\"POCKET ROCKET\"</size>") << "the size is a whole number";
}

TEST_F(LevelInfoTest, AGoalAlreadyReachedReadsComplete) {
  gm->timeRequired = 23.456f;
  progress->APlusArray.assign(2, false);
  progress->APlusArray[1] = true;
  info->ShowLevel(1);
  EXPECT_EQ(info->time->text, "COMPLETE") << "the gold of story run 1 is won";
  // Run 0 has no gold stored, so the same label has to go back from COMPLETE to a time.
  info->ShowLevel(0);
  EXPECT_EQ(info->time->text, "23.46");

  map->currentMountain = Mountain::challenge;
  progress->challengeTimesArray.assign(2, 0.0f);
  progress->challengeTimesArray[1] = 55.0f;  // inside the easy time 61.00, outside the gold 48.50
  info->ShowLevel(1);
  EXPECT_EQ(info->time->text, "COMPLETE");
  EXPECT_EQ(info->timeHard->text, "48.50");
  // Exactly the gold goal, 48.504 in the table and 48.50 on the panel: equal counts as reached,
  // and it passes the easy goal too.
  progress->challengeTimesArray[1] = 48.5f;
  info->ShowLevel(1);
  EXPECT_EQ(info->time->text, "COMPLETE");
  EXPECT_EQ(info->timeHard->text, "COMPLETE");
}

TEST_F(LevelInfoTest, TheEndlessHeadingNamesTheModeAndItsBestDistance) {
  map->currentMountain = Mountain::endless;
  progress->endlessBestDistance = 1234;
  progress->endlessHardBestDistance = 567;
  // -1 is no row of a table; on this mountain the heading depends on the course's mode instead.
  info->ShowLevel(-1);
  EXPECT_EQ(info->number->fontSize, 90);
  EXPECT_EQ(info->number->text, "ENDLESS MODE");
  EXPECT_EQ(info->endlessBest->text, "Best:\n1234m");
  EXPECT_FALSE(Shown(info->time));
  EXPECT_FALSE(Shown(info->timeHard));
  EXPECT_TRUE(Shown(info->endlessBest));

  // One flag switches both the heading and which of the two saved distances is printed, 567 in
  // place of 1234.
  course->currentEndlessModeIsCrazy = true;
  info->ShowLevel(-1);
  EXPECT_EQ(info->number->text, "HARDCORE ENDLESS");
  EXPECT_EQ(info->endlessBest->text, "Best:\n567m");
}

TEST_F(LevelInfoTest, TheDailyRaceShowsOnlyItsGoal) {
  gm->dailyChallengeMode = true;
  gm->timeRequired = 31.5f;
  info->ShowLevel(1);
  EXPECT_EQ(info->number->text, "DAILY RACE");
  EXPECT_EQ(info->time->text, "31.50");
  EXPECT_TRUE(Shown(info->time));
  EXPECT_FALSE(Shown(info->timeHard));
  EXPECT_EQ(info->goldIcon->sprite, info->regular) << "even on a hard story run";
}

}  // namespace
}  // namespace fl
