#pragma once
// The story events: which conversation (or yeti moment, or billboard) plays before a run, and the
// dialogue box that shows its lines.
//
// Each time a run is set up or the next run is reached, PlayEvent sets the run's storm, offers every
// event whose trigger table names this run (at the frontier of the story mountain only) and the billboard
// or advice-character event, keeps the one with the lowest priority number (the first offered on a tie),
// and plays it as a sequence. While it plays the race cannot start; at its end the run is handed back.
//
// The dialogue box types one line at a time. A line may start with tags (DialogueTags) that pick a
// branch, change the speaker, run an action or ask a question after the text. One tap completes a line
// still being typed, the next goes on.
//
// The event lists, the speakers and their look are authored (assets/story, read by StoryData, filled in
// by the content). A list that is too short for its table simply has no event at the missing index.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "foundation/Singleton.h"
#include "story/Character.h"
#include "story/CharacterEvent.h"

namespace fl {

class Billboard;
class Blimp;
class SceneObject;
class Text;
namespace ui {
class Image;
}

class CharacterEventManager : public Singleton<CharacterEventManager> {
 public:
  static constexpr const char* TypeName = "CharacterEventManager";

  // Seconds between two typed characters, and the pause after a line typed out by itself.
  static constexpr float TYPE_SECONDS = 0.02f;
  static constexpr float LINE_PAUSE = 0.25f;
  // The pause before the first line of an event.
  static constexpr float TALK_DELAY = 0.8f;
  // A "[Ror]" line while the rating question may no longer be asked.
  static constexpr const char* ROR_CLOSED_LINE = "Have a good time on the slopes.";
  // Racing seconds after which the billboard check runs on any run, and the advice-character's own.
  static constexpr float AD_CHECK_SECONDS = 100.0f;
  static constexpr float BILLBOARD_SECONDS = 400.0f;

  CharacterEventManager();

  // --- The dialogue box (authored) --------------------------------------------------------------------
  SceneObject* chatWindow = nullptr;
  Text* chatText = nullptr;
  Text* charName = nullptr;
  ui::Image* charPortrait = nullptr;
  SceneObject* rateButtons = nullptr;
  SceneObject* continueButton = nullptr;
  SceneObject* endlessButtons = nullptr;
  SceneObject* larryPhoneAnim = nullptr;
  // Props the story puts on the slope; the race parks them when it leaves for the map.
  Billboard* billboard = nullptr;
  Blimp* blimp = nullptr;

  // --- The story (authored) ---------------------------------------------------------------------------
  std::vector<CharacterEvent> pathMakerEvents;
  std::vector<CharacterEvent> garyPineEvents;
  std::vector<CharacterEvent> ChuckEvents;
  std::vector<CharacterEvent> AngelaWolfeEvents;
  std::vector<CharacterEvent> SerenityEvents;
  std::vector<CharacterEvent> BarbaraEvents;
  std::vector<CharacterEvent> DeveloperEvents;
  std::vector<CharacterEvent> BrianChanEvents;
  std::vector<CharacterEvent> YetiEvents;
  std::vector<CharacterEvent> AdEvents;
  // Every speaker, indexed by CharacterEnum, and the tint of each one's portrait.
  std::vector<Character> characterDefs;
  std::vector<glm::vec4> portraitTints;

  // The event being played, or the last one played; passing the finish records it as seen.
  std::optional<CharacterEvent> currentEvent;
  // Set by the endings: an event that ends does not hand the run back.
  bool isGravestoneMoment = false;
  // Whether the story's events are offered at all. The test course stands for a story run but is no part
  // of the story, so its session switches them off.
  bool tellStory = true;

  // The review flow of the rating question: opened with a callback it calls once when it closes. The
  // default is the game's own review layer (ReviewLayer).
  std::function<void(std::function<void()> done)> openReview;

  // --- Events -----------------------------------------------------------------------------------------
  // Starts the event due for the run being set up (or the next run); true when one started, and the
  // event then decides when the run may start.
  bool PlayEvent(bool nextLevel);
  // The run was finished.
  void FinishRace();
  // Offers an event: it becomes the candidate when there is none yet or its priority number is lower.
  void CheckAndAddEvent(const CharacterEvent& e);
  // The event chosen so far by the checks (for the tests of the choice).
  const std::optional<CharacterEvent>& candidate() const { return nextEvent; }
  // Runs the checks of PlayEvent for the current run (the characters' at the story's frontier, then the
  // billboard and advice character's) without playing anything: the candidate is left in candidate().
  // "seenEndlessUnlock", "yourFirstDevIsVek" and the branch change as the checks say.
  void ChooseEvent();
  // The character event sequence, for any event (the endings start it themselves).
  Sequence CharacterEventSequence(CharacterEvent e);
  // An event is being played now.
  bool eventPlaying() const { return playing_; }

  // --- The dialogue box -------------------------------------------------------------------------------
  // A tap on the box (or its continue button, or the back key): completes the line, or goes on.
  void ScreenTapped();
  bool chatWindowOpen() const;
  void ShowRatingOptions();
  void ShowEndlessOptions();
  void RateGame();
  void RateLater();
  void RateNoThanks();
  void EndlessYes();
  void EndlessNo();
  // Invoked by name 0.25 s after a question's buttons are shown.
  void SetRatingButtonsInteractable();
  void SetEndlessButtonsInteractable();
  // The developer events' branch, from which developer the player met first and the control mode.
  void SetDevNameAndControlBranch();
  // The line display: shows one line in the box and ends when the box is closed.
  Sequence ShowLine(std::string line);
  // The current branch tag ("" or "[BR1]" .. "[BR4]").
  const std::string& branch() const { return chatBranch; }
  void SetBranch(std::string b) { chatBranch = std::move(b); }
  float secondsSinceAd() const { return timeSinceAd; }
  void SetSecondsSinceAd(float s) { timeSinceAd = s; }
  // A question's buttons are up (the autopilot answers the first).
  bool ratingShown() const;
  bool endlessShown() const;

  // The list an event of the trigger tables is in, by its field name.
  std::vector<CharacterEvent>* ListNamed(std::string_view name);

  void Awake() override;
  void FixedUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // One list's event at an index, offered when it exists.
  void Offer(const std::vector<CharacterEvent>& list, int index);
  void CheckPathMaker(int run);
  void CheckGaryPine(int run);
  void CheckChuck(int run);
  void CheckAngelaWolfe(int run);
  void CheckSerenity(int run);
  void CheckBarbara(int run);
  void CheckDevelopers(int run);
  void CheckBrianChan(int run);
  void CheckYeti(int run);
  void CheckAdEvents(int run);

  Sequence Played(Sequence body, CharacterEvent e);
  Sequence YetiEventSequence(CharacterEvent e);
  Sequence BillboardSequence(CharacterEvent e);
  Sequence RoarSequence();
  Sequence PhoneSequence();
  Sequence HelicopterDropSequence();
  // The speaker's portrait, name and voice.
  void MakeSpeaker(int speaker, bool phonePortrait);
  const Character* CharacterAt(int speaker) const;
  void ShowQuestion(SceneObject* group, const char* invoke);
  void SetGroupInteractable(SceneObject* group, bool interactable);
  void HandBack();

  std::optional<CharacterEvent> nextEvent;
  bool nextChat = false;
  bool forceCompleteText = false;
  std::string chatBranch;
  bool seenEndlessUnlock = false;
  float timeSinceAd = 50.0f;
  bool rateInProgress = false;
  bool playing_ = false;
};

}  // namespace fl
