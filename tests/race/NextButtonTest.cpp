/*
 * Drives a NextButton through Lock and then Unlock, and checks after each call that its icon, its
 * word and its button's interactable flag changed together.
 */
#include "race/NextButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fl {
namespace {

// Each call makes a separate sprite with identical contents, and shared pointers compare by
// address, so the test can tell lockedIcon from nextIcon although both look the same.
std::shared_ptr<const Sprite> MakeSprite() {
  return std::make_shared<const Sprite>("icon", nullptr, glm::ivec4(0, 0, 10, 10), glm::vec2(0.5f), 100.0f);
}

TEST(NextButtonTest, LockingAndUnlockingSwapTheIconTheWordAndWhetherItCanBePressed) {
  Engine engine;
  Scene& s = engine.scene();
  SceneObject& o = s.CreateObject("next");
  NextButton& next = o.AddComponent<NextButton>();
  next.icon = &s.CreateObject("icon", &o.transform()).AddComponent<ui::Image>();
  next.text = &s.CreateObject("text", &o.transform()).AddComponent<Text>();
  next.button = &o.AddComponent<Button>();
  next.nextIcon = MakeSprite();
  next.lockedIcon = MakeSprite();

  next.Lock();
  EXPECT_EQ(next.icon->sprite, next.lockedIcon);
  EXPECT_EQ(next.text->text, "LOCKED");
  EXPECT_FALSE(next.button->interactable);
  // Starts from the locked state, so all three changes have to be undone.
  next.Unlock();
  EXPECT_EQ(next.icon->sprite, next.nextIcon);
  EXPECT_EQ(next.text->text, "NEXT");
  EXPECT_TRUE(next.button->interactable);
}

}  // namespace
}  // namespace fl
