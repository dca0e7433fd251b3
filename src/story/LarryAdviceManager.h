#pragma once
// Larry's advice screen, opened from the map once more than 64 story runs are done. He gives one entry
// of his advice at a time: the first at once and free the first time the screen opens, each later one
// when the player asks with the advice button, at most once every six hours. After the yeti has had
// him in the story his ghost gives them, in its own words where an entry has them. When every entry
// has been given he declines politely.
//
// Lines are typed a character at a time with his chattering voice; a tap completes the line, the next
// tap goes on. "Now" is the game's wall clock (Clock), so tests and scripts can move it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "foundation/Singleton.h"
#include "story/LarryAdviceBook.h"

namespace fl {

class Button;
class SceneObject;
class Text;
namespace ui {
class Image;
}

class LarryAdviceManager : public Singleton<LarryAdviceManager> {
 public:
  static constexpr const char* TypeName = "LarryAdviceManager";
  static constexpr int ADVICE_TIME = 21600;
  static constexpr const char* prefAdviceTime = "lastAdviceTime";
  static constexpr const char* MEMOIR_LINE =
      "Sorry, I'm working on my memoir, you are going to have to use your own initiative for a while.";
  // Seconds between two typed characters, and the pause after a line typed to its end.
  static constexpr float TYPE_SECONDS = 0.02f;
  static constexpr float LINE_END_SECONDS = 0.25f;

  enum class ButtonState { Ready, Done, Disabled };

  Text* nameText = nullptr;
  ui::Image* portraitImage = nullptr;
  SpriteRef aliveImage;
  SpriteRef deadImage;
  Text* chatText = nullptr;
  Button* button = nullptr;
  SceneObject* doneButtonText = nullptr;
  SceneObject* adviceGhostText = nullptr;

  std::vector<LarryAdvice> adviceDatabase;
  std::vector<std::string> openers;
  std::vector<std::string> thinkingLines;

  void Awake() override;

  // The screen flow shows the advice screen.
  void SetupLarryScreen();
  bool IsReady() const;
  // The map's advice button flashes while this holds.
  bool IsFlashing() const;
  void AdviceButtonPressed();
  // The chat line was tapped.
  void ScreenTapped();
  // A tap beside the chat, or the back key.
  void BackgroundPressed();
  // Gives the next entry; with `setTime` the six-hour wait starts again from now.
  void StartAdvice(bool setTime);

  // The wait's text: hours of the day and minutes of the hour, "03h:05m".
  static std::string RemainingText(std::int64_t seconds);
  // The line as it stands after `shown` characters are typed (the rest kept, invisible, so the
  // words do not move as they appear).
  static std::string TypedText(const std::string& line, std::size_t shown);

  bool givingAdvice() const { return givingAdvice_; }
  bool chattering() const { return chattering_; }
  bool opened() const { return opened_; }
  ButtonState buttonState() const { return buttonState_; }
  std::int64_t lastAdviceTime() const { return lastAdviceTime_; }

  void RemapReferences(const CloneMap& map) override;

 private:
  static bool LarryAlive();
  static int Counter();
  void SetButton(ButtonState state);
  void StopLines();
  void TypeLastLine(std::string line);
  Sequence AdviceSequence(std::vector<std::string> lines);
  Sequence LastLine(std::string line);
  Sequence LineDisplay(std::string line, bool last);

  bool forceCompleteText_ = false;
  bool nextChat_ = false;
  bool nextChatFirst_ = false;
  bool secondAdviceStarted_ = false;
  bool givingAdvice_ = false;
  bool chattering_ = false;
  bool opened_ = false;
  std::int64_t lastAdviceTime_ = 0;
  ButtonState buttonState_ = ButtonState::Disabled;
};

}  // namespace fl
