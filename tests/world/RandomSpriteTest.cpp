/*
 * Checks that a RandomSprite shows the picture its number names in the list for the current
 * mountain, with numbers counted from one. The fixture holds one engine scene with a MapSpawner
 * and two lists of three named pictures. Each test sets the mountain, builds an object through
 * Make and reads the result back by name through Shown, which follows the renderer of the latest
 * Make call and so needs one before it.
 */
#include "world/RandomSprite.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "world/MapSpawner.h"

namespace fl {
namespace {

std::shared_ptr<const Sprite> MakeSprite(const std::string& name) {
  return std::make_shared<const Sprite>(name, nullptr, glm::ivec4(0, 0, 10, 10), glm::vec2(0.5f), 100.0f);
}

// An object whose renderer shows an authored picture until its RandomSprite chooses one of three story
// pictures or three challenge pictures.
class RandomSpriteTest : public ::testing::Test {
 protected:
  RandomSpriteTest() {
    mapSpawner = &engine.scene().CreateObject("map").AddComponent<MapSpawner>();
    for (const char* n : {"pine 1", "pine 2", "pine 3"}) story.push_back(MakeSprite(n));
    for (const char* n : {"gnarly 1", "gnarly 2", "gnarly 3"}) challenge.push_back(MakeSprite(n));
  }

  RandomSprite& Make(int spriteNum, int min, int max) {
    SceneObject& o = engine.scene().CreateObject("tree");
    // The object stays inactive until its lists, number and range are set, because the picture is
    // chosen on activation: the tests read the result straight after Make, with no frame run in
    // between.
    o.SetActive(false);
    renderer = &o.AddComponent<SpriteRenderer>(authored);
    RandomSprite& rs = o.AddComponent<RandomSprite>();
    rs.spriteArray = story;
    rs.challengeSpriteArray = challenge;
    rs.SpriteNum = spriteNum;
    rs.min = min;
    rs.max = max;
    o.SetActive(true);
    return rs;
  }

  std::string Shown() const { return renderer->sprite != nullptr ? renderer->sprite->name() : "none"; }

  Engine engine;
  MapSpawner* mapSpawner = nullptr;
  std::vector<std::shared_ptr<const Sprite>> story, challenge;
  std::shared_ptr<const Sprite> authored = MakeSprite("authored");
  SpriteRenderer* renderer = nullptr;
};

TEST_F(RandomSpriteTest, TheChosenPictureComesFromTheCurrentMountainsSet) {
  struct Case {
    Mountain mountain;
    int spriteNum, min, max;
    const char* shown;
  };
  const Case cases[] = {
      {Mountain::story, 0, 0, 3, "authored"},  // nothing chosen and no range: the authored picture stays
      {Mountain::story, 0, 0, 0, "authored"},
      {Mountain::story, 2, 0, 0, "pine 2"},
      {Mountain::endless, 3, 1, 3, "pine 3"},
      {Mountain::challenge, 1, 0, 0, "gnarly 1"},
      {Mountain::challenge, 3, 0, 0, "gnarly 3"},
      {Mountain::story, 0, 2, 3, "pine 2"},  // a range of one picture
      {Mountain::challenge, 0, 3, 4, "gnarly 3"},
  };
  for (const Case& c : cases) {
    mapSpawner->currentMountain = c.mountain;
    const RandomSprite& rs = Make(c.spriteNum, c.min, c.max);
    // A number other than 0 is kept as given. With 0 the result equals min in every row here: the
    // range 2..3 can only give 2, and a min of 0 leaves the number at 0 even when max is 3.
    EXPECT_EQ(rs.SpriteNum, c.spriteNum != 0 ? c.spriteNum : c.min);
    EXPECT_EQ(Shown(), c.shown) << "SpriteNum " << c.spriteNum << " range " << c.min << ".." << c.max;
  }
}

TEST_F(RandomSpriteTest, ADrawCoversTheRangeWithoutItsUpperEnd) {
  std::set<int> drawn;
  // With two possible numbers, 200 even draws make it practically impossible to miss one, so the
  // set can be compared exactly.
  for (int i = 0; i < 200; ++i) {
    RandomSprite& rs = Make(0, 1, 3);
    drawn.insert(rs.SpriteNum);
    EXPECT_EQ(Shown(), "pine " + std::to_string(rs.SpriteNum));
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2}));
}

TEST_F(RandomSpriteTest, SwitchingShowsTheGivenPictureAndAMissingOneKeepsWhatIsShown) {
  RandomSprite& rs = Make(1, 0, 0);
  rs.SwitchSprite(3);
  EXPECT_EQ(rs.SpriteNum, 3);
  EXPECT_EQ(Shown(), "pine 3");
  // The list is looked up at each switch and not kept from activation, so number 2 now gives
  // "gnarly 2".
  mapSpawner->currentMountain = Mountain::challenge;
  rs.SwitchSprite(2);
  EXPECT_EQ(Shown(), "gnarly 2");
  LogCapture capture;
  // The lists hold numbers 1 to 3, so 4 lies past the end and -1 and 0 before the start. Each logs
  // once and leaves the picture alone.
  for (int num : {4, -1, 0}) {
    rs.SwitchSprite(num);
    EXPECT_EQ(Shown(), "gnarly 2") << num;
  }
  EXPECT_EQ(capture.Count("no picture"), 3);
}

}  // namespace
}  // namespace fl
