/*
 * Checks that the input switch shows, stores and flips the swipe setting kept in Prefs. Show
 * builds the button with its image and label and runs one frame, in which the stored value is read
 * and written back. After that, SwitchInput changes the label, the tint and the stored value
 * together.
 */
#include "skier/InputButton.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fl {
namespace {

const glm::vec4 SWIPE_TINT{0.2f, 0.8f, 0.3f, 1.0f};
const glm::vec4 TOUCH_TINT{0.9f, 0.4f, 0.1f, 1.0f};

class InputButtonTest : public ::testing::Test {
 protected:
  // Prefs outlive a single test, so they are emptied before and after, or one test's mode would
  // leak into the next.
  InputButtonTest() { Prefs::DeleteAll(); }
  ~InputButtonTest() override { Prefs::DeleteAll(); }

  // The switch as the settings screen shows it; its state is read the first time it is shown.
  InputButton& Show() {
    SceneObject& object = engine.scene().CreateObject("input button");
    image = &object.AddComponent<ui::Image>();
    label = &engine.scene().CreateObject("label", &object.transform()).AddComponent<Text>();
    InputButton& button = object.AddComponent<InputButton>();
    button.trueColour = SWIPE_TINT;
    button.falseColour = TOUCH_TINT;
    button.buttonImage = image;
    button.buttonText = label;
    // The colours, image and label must be set before this frame, because the first showing
    // already uses them.
    engine.RunFrames(1);
    return button;
  }

  Engine engine;
  ui::Image* image = nullptr;
  Text* label = nullptr;
};

TEST_F(InputButtonTest, FirstShownItReadsTheStoredModeAndWritesItBack) {
  struct Case {
    std::optional<int> stored;
    const char* label;
    glm::vec4 tint;
    int written;
  } cases[] = {{std::nullopt, "T", TOUCH_TINT, 0},
               {0, "T", TOUCH_TINT, 0},
               {1, "S", SWIPE_TINT, 1},
               {7, "T", TOUCH_TINT, 0}};
  // A stored 7 counts as touch and is rewritten as 0; just 1 means swipe. Every pass builds a new
  // button, and image and label then point to the newest one.
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetInt("SwipeMode", *c.stored);
    Show();
    EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(image->color, c.tint);
    EXPECT_TRUE(Prefs::HasKey("SwipeMode"));
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::GetInt("SwipeMode", -1), c.written);
  }
}

TEST_F(InputButtonTest, SwitchingFlipsTheStoredModeEachTime) {
  InputButton& button = Show();
  ASSERT_EQ(label->text, "T");
  button.SwitchInput();
  EXPECT_EQ(label->text, "S");
  EXPECT_EQ(image->color, SWIPE_TINT);
  EXPECT_TRUE(InputButton::StoredSwipeMode());
  button.SwitchInput();
  EXPECT_EQ(label->text, "T");
  EXPECT_EQ(image->color, TOUCH_TINT);
  EXPECT_FALSE(InputButton::StoredSwipeMode());
}

}  // namespace
}  // namespace fl
