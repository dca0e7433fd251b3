/*
 * Picks at most one story event for a run and plays it as a sequence named "CharacterEvent" while
 * the skier's start is held. PlayEvent stops the previous sequence, sets the storm, lets the Check
 * methods offer candidates into nextEvent, and starts the sequence that fits the winner's speaker.
 * Character events pass their lines to ShowLine, which waits on flags set by ScreenTapped; the
 * answer buttons set those flags too, and the rating answers also set chatBranch, which decides
 * the lines that follow. Each sequence normally ends by releasing the start and telling GM that
 * the conversation is over.
 */
#include "story/CharacterEventManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "course/ProcGen.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "hazards/Billboard.h"
#include "hazards/Blimp.h"
#include "hazards/CorpseDeer.h"
#include "online/AdManager.h"
#include "online/SocialManager.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "skier/Player.h"
#include "story/DialogueTags.h"
#include "story/EndingManager.h"
#include "story/ReviewLayer.h"
#include "story/StoryActors.h"
#include "story/StoryData.h"
#include "story/StoryReport.h"
#include "world/MapSpawner.h"
#include "world/Obstacle.h"

namespace fl {

namespace {

// The final run, where the endings take over.
constexpr int FINAL_LEVEL = 840;
// The storm runs: growing from the first to the last, and a last drizzle on the run after.
constexpr int STORM_FIRST = 353;
constexpr int STORM_LAST = 372;
constexpr int STORM_DRIZZLE = 373;
constexpr float STORM_MIN = 0.01f;
constexpr glm::vec3 PROP_PARKED{100.0f, 100.0f, 0.0f};
// Exits of the scripted skier: how long the event waits before it hands the run back.
constexpr float SKI_THROUGH_WAIT = 1.5f;
constexpr float SKI_OFF_WAIT = 0.1f;
// The yeti's roar: the wait before it, the shake, and the silence after.
constexpr float ROAR_LEAD = 1.0f;
constexpr float ROAR_SHAKE = 0.225f;
constexpr float ROAR_SHAKE_LEG = 0.01f;
constexpr float ROAR_LENGTH = 1.0f;
constexpr float ROAR_AFTER = 0.8f;
constexpr int ROAR_TREES = 10;
// The phone call of "[Pho]".
constexpr float PHONE_SECONDS = 3.4f;
// The billboard clears the left roadside above this far below the skier and stands here beside it.
constexpr float BILLBOARD_CLEARING = 23.0f;
constexpr glm::vec3 BILLBOARD_OFFSET{-5.0f, -10.0f, 0.0f};
// Runs where the advice character (or the billboard) may come at the frontier even soon after the last.
constexpr int AD_RUNS[] = {41, 54, 108};

void Show(SceneObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

bool IsOn(const SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}

bool StartsWith(const std::string& s, std::string_view tag) {
  return DialogueTags::StartsWith(s, tag);
}

// UTF-8: the byte offset after the first n characters.
size_t AfterCharacters(const std::string& s, size_t n) {
  // A byte of the form 10xxxxxx continues the character before it, so the inner loop steps over
  // those. For "né!" and n = 2 the result is 3, as the é takes two bytes; an n past the end gives
  // the size of the string.
  size_t at = 0;
  while (at < s.size() && n > 0) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    --n;
  }
  return at;
}

// Counts the bytes that begin a character, so the count matches the steps AfterCharacters takes
// and typing ends exactly at the end of the text.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (const char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

Player* ThePlayer() {
  return Player::Instance();
}

// The two flags are kept as opposites, so they must be changed together. Without a player nothing
// is held.
void HoldStart(bool hold) {
  if (Player* p = ThePlayer()) {
    p->canStart = !hold;
    p->cantReallyStart = hold;
  }
}

// Missing flags or an index outside them count as not seen, so such an event is still offered.
bool Seen(const std::vector<bool>* flags, int index) {
  return flags != nullptr && index >= 0 && static_cast<size_t>(index) < flags->size() &&
         (*flags)[static_cast<size_t>(index)];
}

}  // namespace

// ShowQuestion calls these two methods later by name, so the strings must match the ones passed to
// it.
CharacterEventManager::CharacterEventManager() {
  RegisterInvokable<&CharacterEventManager::SetRatingButtonsInteractable>("SetRatingButtonsInteractable");
  RegisterInvokable<&CharacterEventManager::SetEndlessButtonsInteractable>("SetEndlessButtonsInteractable");
}

void CharacterEventManager::Awake() {
  seenEndlessUnlock = PrefsX::GetBool("seenEndlessUnlock", false);
}

void CharacterEventManager::FixedUpdate() {
  // On the map the race's managers are put away, and that is no fault.
  const GM* gm = GM::IfPresent();
  // Only time spent racing counts toward the next advice event; waiting at the start, talking and
  // the time after the finish do not.
  if (gm != nullptr && gm->raceStarted && !gm->raceComplete) timeSinceAd += Time::deltaTime();
}

void CharacterEventManager::RemapReferences(const CloneMap& map) {
  map.Remap(chatWindow);
  map.Remap(chatText);
  map.Remap(charName);
  map.Remap(charPortrait);
  map.Remap(rateButtons);
  map.Remap(continueButton);
  map.Remap(endlessButtons);
  map.Remap(larryPhoneAnim);
  map.Remap(billboard);
  map.Remap(blimp);
}

// The order of this array has to follow the numbers StoryData::ListIndex gives out, or an event
// would be looked up in another character's list. An unknown name gives null.
std::vector<CharacterEvent>* CharacterEventManager::ListNamed(std::string_view name) {
  std::vector<CharacterEvent>* lists[] = {
      &pathMakerEvents, &garyPineEvents,  &ChuckEvents,     &AngelaWolfeEvents, &SerenityEvents,
      &BarbaraEvents,   &DeveloperEvents, &BrianChanEvents, &YetiEvents,        &AdEvents};
  const int i = StoryData::ListIndex(name);
  return i < 0 ? nullptr : lists[i];
}

// --- Choosing the event -------------------------------------------------------------------------------

void CharacterEventManager::CheckAndAddEvent(const CharacterEvent& e) {
  // Equal priority keeps the earlier candidate: the order of the checks breaks ties.
  if (!nextEvent || e.priority < nextEvent->priority) nextEvent = e;
}

// A run table may name an entry that the authored list does not hold; that is logged and the run
// goes on without this candidate.
void CharacterEventManager::Offer(const std::vector<CharacterEvent>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Log::WarningF("The story has no event {} to offer here: its list holds {}", index, list.size());
    return;
  }
  CheckAndAddEvent(list[static_cast<size_t>(index)]);
}

void CharacterEventManager::CheckPathMaker(int run) {
  const ProgressManager* progress = ProgressManager::Instance();
  const std::vector<bool>* seen = progress != nullptr ? &progress->EPathMakerArray : nullptr;
  const GM* gm = GM::Instance();
  const bool swipe = gm != nullptr && gm->swipeMode;
  // Both variants of the second run are filed under one flag, so neither plays again once one has.
  int index = -1, flag = -1;
  // Run 2 takes event 1 with swipe steering and event 2 without, while runs 1 and 3 use the same
  // number for event and flag.
  if (run == 1) index = flag = 0;
  if (run == 2) index = swipe ? 1 : 2, flag = 1;
  if (run == 3) index = flag = 3;
  if (index >= 0 && !Seen(seen, flag)) Offer(pathMakerEvents, index);
}

// Each pair is a run and an index into the character's list, so run 16 offers event 4. No
// seen-flag is looked at for these, so the event is offered again whenever the run is set up while
// still at the frontier.
void CharacterEventManager::CheckGaryPine(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{4, 0},  {5, 1},   {7, 2},   {10, 3}, {16, 4},
                                                  {33, 5}, {320, 6}, {462, 7}, {585, 8}};
  for (const auto& [at, index] : TABLE) {
    if (run == at) Offer(garyPineEvents, index);
  }
  // The endless mountain's opening is told once: it counts as told as soon as it is queued, whichever
  // event then plays and whether or not the run is finished.
  if (run == 144 && !seenEndlessUnlock) {
    Offer(garyPineEvents, 9);
    seenEndlessUnlock = true;
    PrefsX::SetBool("seenEndlessUnlock", true);
  }
}

// The pairs are ordered by event index, not by run, as 223 after 485 shows. The loop looks at all
// of them, so their order has no effect.
void CharacterEventManager::CheckChuck(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{22, 0},   {28, 1},   {84, 2},  {163, 3}, {406, 4},
                                                  {485, 5},  {223, 6},  {248, 7}, {261, 8}, {267, 9},
                                                  {571, 10}, {660, 11}, {795, 12}};
  for (const auto& [at, index] : TABLE) {
    if (run == at) Offer(ChuckEvents, index);
  }
}

void CharacterEventManager::CheckAngelaWolfe(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{47, 0},  {61, 1},  {312, 2}, {428, 3}, {117, 4}, {118, 5},
                                                  {119, 6}, {474, 7}, {127, 8}, {706, 9}, {770, 10}};
  for (const auto& [at, index] : TABLE) {
    if (run == at) Offer(AngelaWolfeEvents, index);
  }
}

void CharacterEventManager::CheckSerenity(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{120, 0}, {137, 1}, {341, 2}, {538, 3},
                                                  {447, 4}, {603, 5}, {686, 6}, {748, 7}};
  for (const auto& [at, index] : TABLE) {
    if (run == at) Offer(SerenityEvents, index);
  }
}

void CharacterEventManager::CheckBarbara(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{182, 0}, {203, 1}, {329, 2}, {527, 3}, {351, 4},
                                                  {356, 5}, {362, 6}, {374, 7}, {726, 8}, {636, 9}};
  for (const auto& [at, index] : TABLE) {
    if (run == at) Offer(BarbaraEvents, index);
  }
}

void CharacterEventManager::CheckDevelopers(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{68, 0}, {75, 1}, {150, 2}, {302, 3}, {507, 4}};
  ProgressManager* progress = ProgressManager::Instance();
  const std::vector<bool>* seen = progress != nullptr ? &progress->EDeveloperArray : nullptr;
  for (const auto& [at, index] : TABLE) {
    if (run != at || Seen(seen, index)) continue;
    // This happens when the event is offered, so the choice is stored even if another candidate
    // with a lower priority number wins the run.
    if (index == 0 && progress != nullptr) {
      // The developer the player meets first follows the way they steer.
      const GM* gm = GM::Instance();
      progress->yourFirstDevIsVek = gm != nullptr && gm->swipeMode;
      PrefsX::SetBool("yourFirstDevIsVek", progress->yourFirstDevIsVek);
    }
    // Has to follow the block above, because it reads yourFirstDevIsVek, which the first meeting
    // has only just set. The event at index 4 leaves chatBranch alone.
    if (index <= 3) SetDevNameAndControlBranch();
    Offer(DeveloperEvents, index);
  }
}

void CharacterEventManager::CheckBrianChan(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{196, 0}, {289, 1}, {393, 2}, {489, 3}, {624, 4}};
  for (const auto& [at, index] : TABLE) {
    if (run == at) Offer(BrianChanEvents, index);
  }
}

void CharacterEventManager::CheckYeti(int run) {
  static constexpr std::pair<int, int> TABLE[] = {{18, 0},  {219, 1},  {241, 2},  {255, 3}, {264, 4},
                                                  {595, 5}, {601, 6},  {175, 7},  {435, 8}, {550, 9},
                                                  {87, 10}, {820, 11}, {823, 12}, {825, 13}};
  const ProgressManager* progress = ProgressManager::Instance();
  const std::vector<bool>* seen = progress != nullptr ? &progress->EYetiArray : nullptr;
  for (const auto& [at, index] : TABLE) {
    if (run == at && !Seen(seen, index)) Offer(YetiEvents, index);
  }
}

void CharacterEventManager::CheckAdEvents(int run) {
  const bool story = MapSpawner::Current() == Mountain::story;
  const ProgressManager* progress = ProgressManager::Instance();
  // Without a progress manager each run counts as the frontier.
  const bool frontier = progress == nullptr || run >= progress->currentHighestLevel;
  // Before the usual wait is over, only a run in AD_RUNS that is also at the frontier of the story
  // mountain gets past this point.
  if (!(timeSinceAd > AD_CHECK_SECONDS)) {
    bool adRun = false;
    for (const int r : AD_RUNS) adRun = adRun || r == run;
    if (!(story && frontier && adRun)) return;
  }
  if (!story) return;
  // A missing setting counts as alive. The billboard has a waiting time of its own, which is
  // tested even on a run that was let through early by AD_RUNS.
  if (PrefsX::GetBool("LarryAlive", true)) {
    Offer(AdEvents, 1);
  } else if (timeSinceAd > BILLBOARD_SECONDS) {
    Offer(AdEvents, 0);
  }
}

// Gives one tag to each pairing of first developer and steering: Vek first gives "[BR1]" with
// swipe and "[BR2]" without, otherwise "[BR4]" with swipe and "[BR3]" without.
// CharacterEventSequence then skips the "[BR" lines that carry a different tag.
void CharacterEventManager::SetDevNameAndControlBranch() {
  const ProgressManager* progress = ProgressManager::Instance();
  const GM* gm = GM::Instance();
  const bool vek = progress != nullptr && progress->yourFirstDevIsVek;
  const bool swipe = gm != nullptr && gm->swipeMode;
  if (vek) {
    chatBranch = swipe ? "[BR1]" : "[BR2]";
  } else {
    chatBranch = swipe ? "[BR4]" : "[BR3]";
  }
}

void CharacterEventManager::ChooseEvent() {
  nextEvent.reset();
  const GM* gm = GM::Instance();
  const int run = gm != nullptr ? gm->currentLevel : 0;
  const ProgressManager* progress = ProgressManager::Instance();
  const int frontier = progress != nullptr ? progress->currentHighestLevel : 0;
  // Story events are offered only at or beyond the furthest run reached, so replaying an earlier
  // run brings none of them. The advice check below runs regardless, and comes last so that a
  // story event of equal priority wins.
  if (run >= frontier && MapSpawner::Current() == Mountain::story) {
    CheckPathMaker(run);
    CheckGaryPine(run);
    CheckChuck(run);
    CheckAngelaWolfe(run);
    CheckSerenity(run);
    CheckBarbara(run);
    CheckDevelopers(run);
    CheckBrianChan(run);
    CheckYeti(run);
  }
  CheckAdEvents(run);
}

// Returns true when an event sequence has been started for this run. From FINAL_LEVEL on, the
// ending manager takes over before any storm or event is set up, and the result tells whether this
// is the moment at the grave.
bool CharacterEventManager::PlayEvent(bool nextLevel) {
  GM* gm = GM::Instance();
  const int run = gm != nullptr ? gm->currentLevel : 0;
  // The event of an earlier run that is still waiting (the run was left) plays no further.
  StopSequence("CharacterEvent");
  // A stopped sequence does not reach the line in Played that clears this, so it is cleared by
  // hand.
  playing_ = false;
  if (run >= FINAL_LEVEL) {
    if (EndingManager* endings = EndingManager::Instance()) endings->StartFinalLevel(nextLevel);
    return isGravestoneMoment;
  }
  const Mountain mountain = MapSpawner::Current();
  Player* player = ThePlayer();
  if (mountain == Mountain::story) {
    float size = 0.0f;
    if (run >= STORM_FIRST && run <= STORM_LAST) {
      // Linear in the run: 353 gives 0.01, 362 about 0.48 and 372 gives 1.
      size = Helper2D::Map(static_cast<float>(run), STORM_FIRST, STORM_LAST, STORM_MIN, 1.0f);
    } else if (run == STORM_DRIZZLE) {
      size = STORM_MIN;
    }
    // Other runs on this mountain pass zero, which makes StartStorm stop the rain left from a
    // stormy run.
    if (player != nullptr) player->StartStorm(size);
  }
  // The sequence stopped above may have been holding the start, and nothing else would release it
  // if this run has no event.
  HoldStart(false);
  nextEvent.reset();
  currentEvent.reset();

  // The choice of what happens next is the player's own, not the course's: it is made on the clock's
  // seed. The shared generator then goes back to where the course left it, so the run itself (the
  // camera's shake, the skier's tumble, the birds) plays the same on every launch, and a recorded or
  // piloted run can be played again exactly.
  const Random::State course = Random::GetState();
  const DateTime now = Clock::LocalNow();
  // At 12 seconds and 345 milliseconds the seed is 12 + 34500 = 34512.
  Random::InitState(now.second + now.millisecond * 100);
  if (mountain != Mountain::challenge && blimp != nullptr) blimp->transform().SetPosition(PROP_PARKED);
  // The daily race is the same run for every player that day: nobody stops them to talk.
  if (tellStory && !(gm != nullptr && gm->dailyChallengeMode)) ChooseEvent();
  Random::SetState(course);

  if (chatText != nullptr) chatText->text.clear();
  Show(chatWindow, false);

  if (!nextEvent) return false;
  CharacterEvent e = std::move(*nextEvent);
  nextEvent.reset();
  // The event is handed over by value to both the sequence and its wrapper, because this local is
  // gone when PlayEvent returns while the sequences are still waiting.
  if (e.charEnum == CharacterEnum::Billboard) {
    StartSequence(Played(BillboardSequence(e), e), "CharacterEvent");
  } else if (e.charEnum == CharacterEnum::Yeti) {
    StartSequence(Played(YetiEventSequence(e), e), "CharacterEvent");
  } else {
    StartSequence(Played(CharacterEventSequence(e), e), "CharacterEvent");
  }
  return true;
}

void CharacterEventManager::FinishRace() {}

// --- The sequences -------------------------------------------------------------------------------------

Sequence CharacterEventManager::Played(Sequence body, CharacterEvent e) {
  // Wraps whichever sequence was chosen, so the start and end of an event are reported in one
  // place. If the sequence is stopped by name, the lines after the wait do not run and no end is
  // reported.
  playing_ = true;
  StoryReport::EventStarted(e);
  co_await std::move(body);
  playing_ = false;
  StoryReport::EventEnded(e);
}

// The common ending of the yeti and billboard events. Unlike the end of CharacterEventSequence, it
// reports the conversation complete whatever the number of attempts.
void CharacterEventManager::HandBack() {
  HoldStart(false);
  if (GM* gm = GM::Instance()) gm->ConversationComplete();
}

Sequence CharacterEventManager::CharacterEventSequence(CharacterEvent e) {
  playing_ = true;
  // ShowLine takes the main and second speaker from here, as it is given only the text of the
  // line.
  currentEvent = e;
  HoldStart(true);

  const Character* who = CharacterAt(static_cast<int>(e.charEnum));
  const Character none;
  // A speaker without a definition is played as an empty character rather than dropping the event.
  // The fallback lives in the sequence's own frame, so the reference holds across the waits below.
  const Character& c = who != nullptr ? *who : none;
  switch (e.startType) {
    case SkiMode::existWithoutObject:
      StoryActors::ExistWithObject(c, false);
      break;
    case SkiMode::existWithObject:
      StoryActors::ExistWithObject(c, true);
      break;
    case SkiMode::skiToPlayer: {
      float halfWidth = 0.0f;
      // The skier counts as already beside the player within half the width of the view; without a
      // camera that distance is zero.
      if (const CameraRig* rig = CameraRig::Instance(); rig != nullptr && rig->mCamera != nullptr) {
        halfWidth = Helper2D::OrthographicBounds(*rig->mCamera).extents.x;
      }
      // A skier already beside the player just starts talking.
      if (!StoryActors::SkierWithin(halfWidth)) {
        StoryActors::SkiToPlayer(c);
        while (!StoryActors::SkierStopped()) co_await WaitForNextFrame{};
      }
      break;
    }
    default:
      break;
  }
  co_await WaitForSeconds{TALK_DELAY};

  std::vector<CharacterEvent>* list = ListNamed(e.listName);
  // The event being played is a copy, so the authored entry is found again through its list name
  // and index. It stays null if either no longer fits.
  CharacterEvent* stored =
      list != nullptr && e.listIndex >= 0 && static_cast<size_t>(e.listIndex) < list->size()
          ? &(*list)[static_cast<size_t>(e.listIndex)]
          : nullptr;
  for (size_t i = 0; i < e.chatList.size(); ++i) {
    std::string line = e.chatList[i];
    const ProgressManager* progress = ProgressManager::Instance();
    const bool ratingOpen = progress != nullptr && progress->ratingOpen;
    if (StartsWith(line, "[Ror]")) {
      // The rating line asks only while the question may still be asked; either way for good.
      line = ratingOpen ? "[Rat]" + line.substr(5) : std::string(ROR_CLOSED_LINE);
      // Writing the settled line back into the list means a later playing finds "[Rat]" or the
      // closed line here, and the "[Ror]" choice is not made again.
      if (stored != nullptr && i < stored->chatList.size()) stored->chatList[i] = line;
    }
    const bool rat = StartsWith(line, "[Rat]");
    if (rat) chatBranch.clear();
    // Tags are five characters long. A "[BR2]" line plays only while chatBranch is "[BR2]", and a
    // "[Rat]" line, whose branch was just cleared, only while the rating is open. A line with
    // neither tag always plays. After the player answers "later", for example, "[BR1]" and "[BR3]"
    // lines are skipped and "[BR2]" lines shown.
    if ((StartsWith(line, "[BR") || rat) && line.substr(0, 5) != chatBranch && !(rat && ratingOpen)) continue;
    co_await ShowLine(line);
  }
  // Cleared so that an answer given in this event cannot select lines in the next one.
  chatBranch.clear();

  switch (e.endType) {
    case SkiMode::skiThroughLevel:
      StoryActors::SkiThroughLevel();
      co_await WaitForSeconds{SKI_THROUGH_WAIT};
      break;
    case SkiMode::eatenByYeti:
      StoryActors::EatenByYeti();
      co_await RoarSequence();
      break;
    case SkiMode::skiOffRight:
      StoryActors::SkiOffRight();
      co_await WaitForSeconds{SKI_OFF_WAIT};
      break;
    default:
      break;
  }

  playing_ = false;
  // At the grave the ending goes on by itself.
  if (isGravestoneMoment) co_return;
  HoldStart(false);
  GM* gm = GM::Instance();
  // On later attempts the start is released, but the run is not told again that a conversation has
  // ended.
  if (gm != nullptr && gm->currentGoalAttempts <= 1) gm->ConversationComplete();
}

Sequence CharacterEventManager::YetiEventSequence(CharacterEvent e) {
  currentEvent = e;
  HoldStart(true);
  struct Carcass {
    int number;
    glm::vec2 offset;
    bool roar;
  };
  static constexpr Carcass CARCASSES[] = {{5, {3.0f, -70.0f}, false}, {6, {3.0f, -42.0f}, false},
                                          {7, {6.0f, -40.0f}, true},  {8, {3.0f, -60.0f}, true},
                                          {10, {6.0f, -30.0f}, true}, {11, {20.0f, -41.0f}, true},
                                          {12, {2.0f, -53.0f}, true}, {13, {18.0f, -89.0f}, true}};
  // The number picks the action: 0 and 9 only roar, 1 to 4 send the helicopter over, and the rest
  // look for a row in the table. Event 7 puts a carcass 6 units right of the skier and 40 below,
  // then roars; 5 and 6 place one silently. A number with no row just hands the run back.
  const int n = e.eventNumber;
  if (n == 0 || n == 9) {
    co_await RoarSequence();
  } else if (n == 1 || n == 3) {
    co_await StoryActors::HelicopterFlyOver(true);
  } else if (n == 2 || n == 4) {
    co_await StoryActors::HelicopterFlyOver(false);
  } else {
    for (const Carcass& carcass : CARCASSES) {
      if (carcass.number != n) continue;
      const Player* player = ThePlayer();
      const glm::vec3 p = player != nullptr ? player->transform().position() : glm::vec3(0.0f);
      if (CorpseDeer* corpse = CorpseDeer::Instance()) {
        corpse->Create({p.x + carcass.offset.x, p.y + carcass.offset.y, p.z});
      }
      if (carcass.roar) co_await RoarSequence();
    }
  }
  HandBack();
}

Sequence CharacterEventManager::BillboardSequence(CharacterEvent /*e*/) {
  HoldStart(true);
  const Player* player = ThePlayer();
  const glm::vec3 p = player != nullptr ? player->transform().position() : glm::vec3(0.0f);
  // Room on the left of the track: the roadside trees beside the skier go.
  if (ProcGen* course = ProcGen::Instance()) {
    auto& trees = course->leftTreeList;
    size_t cleared = 0;
    // Relies on the list running from the top of the slope down: it stops at the first tree that
    // is null or too far below. With the skier at y = -100, the trees above -123 go.
    while (cleared < trees.size() && trees[cleared] != nullptr &&
           trees[cleared]->transform().position().y > p.y - BILLBOARD_CLEARING) {
      Obstacle* tree = trees[cleared];
      auto& birds = course->birdTreeList;
      // The tree must leave the bird list before it is recycled, or that list would keep pointing
      // at an object the pool may hand out again.
      birds.erase(std::remove(birds.begin(), birds.end(), tree), birds.end());
      ObjectPool::Recycle(tree->gameObject());
      ++cleared;
    }
    // The cleared trees are all at the front, so they are erased in one go after the loop, which
    // keeps the indices valid while it runs.
    trees.erase(trees.begin(), trees.begin() + static_cast<std::ptrdiff_t>(cleared));
  }
  if (billboard != nullptr) {
    billboard->AssignSprite();
    billboard->transform().SetPosition(p + BILLBOARD_OFFSET);
  }
  // The wait for the next advice event starts over, as it does after an ad in ShowLine.
  timeSinceAd = 0.0f;
  HandBack();
  // There is nothing to wait for here; this makes the method a sequence, so PlayEvent can treat it
  // like the other two.
  co_return;
}

Sequence CharacterEventManager::RoarSequence() {
  co_await WaitForSeconds{ROAR_LEAD};
  if (ProcGen* course = ProcGen::Instance()) {
    auto& side = Random::Range(0, 2) == 1 ? course->leftTreeList : course->rightTreeList;
    // Gives the first tree of one side some birds, so that if that side has trees, at least one
    // flock flies up at the roar.
    if (!side.empty() && side.front() != nullptr) side.front()->birdNumber = Random::Range(2, 4);
    for (auto* list : {&course->leftTreeList, &course->rightTreeList}) {
      // Only the first ten trees of each side answer, and of those only the ones that hold birds.
      for (size_t i = 0; i < list->size() && i < static_cast<size_t>(ROAR_TREES); ++i) {
        Obstacle* tree = (*list)[i];
        if (tree != nullptr && tree->birdNumber > 0) tree->SendBirds();
      }
    }
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->Roar(-1);
  CameraRig* rig = CameraRig::Instance();
  if (rig != nullptr) rig->SetShake(ROAR_SHAKE, ROAR_SHAKE_LEG);
  co_await WaitForSeconds{ROAR_LENGTH};
  if (rig != nullptr) rig->SetShake(0.0f, 0.0f);
  // With this wait the whole roar takes 1 + 1 + 0.8 = 2.8 seconds, which an event that awaits it
  // adds to its length.
  co_await WaitForSeconds{ROAR_AFTER};
}

Sequence CharacterEventManager::PhoneSequence() {
  Show(larryPhoneAnim, true);
  if (SoundManager* sound = SoundManager::Instance()) sound->DoofDoof();
  co_await WaitForSeconds{PHONE_SECONDS};
  Show(larryPhoneAnim, false);
}

Sequence CharacterEventManager::HelicopterDropSequence() {
  // There is no wait between the two, so the skier is still leaving as the helicopter flies in.
  StoryActors::SkiOffRight();
  co_await StoryActors::HelicopterFlyInAndDrop();
}

// --- The dialogue box ----------------------------------------------------------------------------------

const Character* CharacterEventManager::CharacterAt(int speaker) const {
  if (speaker < 0 || static_cast<size_t>(speaker) >= characterDefs.size()) return nullptr;
  return &characterDefs[static_cast<size_t>(speaker)];
}

// With phonePortrait the picture and its tint come from the PhoneRateMe entry, while the name and
// the voice stay those of the speaker. A portrait without a tint of its own is drawn in white, and
// an unknown speaker gets an empty name.
void CharacterEventManager::MakeSpeaker(int speaker, bool phonePortrait) {
  const Character* who = CharacterAt(speaker);
  const Character* face = CharacterAt(phonePortrait ? static_cast<int>(CharacterEnum::PhoneRateMe) : speaker);
  if (charPortrait != nullptr && face != nullptr) {
    charPortrait->sprite = face->portrait;
    const auto i =
        static_cast<size_t>(phonePortrait ? static_cast<int>(CharacterEnum::PhoneRateMe) : speaker);
    charPortrait->color = i < portraitTints.size() ? portraitTints[i] : glm::vec4(1.0f);
  }
  if (charName != nullptr) charName->text = who != nullptr ? who->name : std::string();
  if (SoundManager* sound = SoundManager::Instance()) sound->StartChatting(speaker);
}

bool CharacterEventManager::chatWindowOpen() const {
  return IsOn(chatWindow);
}

bool CharacterEventManager::ratingShown() const {
  return IsOn(rateButtons);
}

bool CharacterEventManager::endlessShown() const {
  return IsOn(endlessButtons);
}

// One tap sets both flags because it can mean two things: while a line is typing it completes the
// text, and once the line is finished it moves on. ShowLine clears whichever meaning was not used.
// Taps with the box closed are dropped, so they cannot skip the next line.
void CharacterEventManager::ScreenTapped() {
  if (!chatWindowOpen()) return;
  nextChat = true;
  forceCompleteText = true;
}

// Plays one line from its tags to the tap that closes it. The text is passed by value because the
// sequence goes on over many frames. A line with no text still opens the box and waits for a tap.
Sequence CharacterEventManager::ShowLine(std::string s) {
  if (chatText != nullptr) chatText->text.clear();
  bool completedByTap = false;
  const DialogueLine line = DialogueTags::Parse(s);
  // Without a current event the default one is used, which makes the speaker PathMaker.
  const CharacterEvent e = currentEvent.value_or(CharacterEvent{});
  int speaker = static_cast<int>(e.charEnum);
  // Which developer speaks follows which one the player met first; a speaker tag is taken as written.
  const ProgressManager* progress = ProgressManager::Instance();
  if (progress != nullptr && progress->yourFirstDevIsVek) {
    if (e.charEnum == CharacterEnum::Orrin) speaker = static_cast<int>(CharacterEnum::Vek);
    if (e.charEnum == CharacterEnum::Vek) speaker = static_cast<int>(CharacterEnum::Orrin);
  }
  bool phonePortrait = false;
  // Tags are carried out in the order written, so the last one naming a speaker decides. Those
  // that wait, such as an ad, the phone or the helicopter, finish before the box opens.
  for (const DialogueTag tag : line.tags) {
    switch (tag) {
      case DialogueTag::Ads:
      case DialogueTag::Adc: {
        AdManager* ads = AdManager::Instance();
        if (ads != nullptr) ads->ShowAd(false);
        while (ads != nullptr && ads->adShowing) co_await WaitForNextFrame{};
        timeSinceAd = 0.0f;
        break;
      }
      case DialogueTag::Slb:
        if (GM* gm = GM::Instance()) gm->EnableSkipLevelButton(true);
        break;
      case DialogueTag::Pho:
        co_await PhoneSequence();
        break;
      case DialogueTag::Gea:
        if (const Character* alt = CharacterAt(static_cast<int>(e.altEnum))) StoryActors::Dress(*alt);
        break;
      case DialogueTag::End:
        if (SocialManager* social = SocialManager::Instance()) social->ProgressAchievement(24, 100.0f);
        break;
      case DialogueTag::Rip:
        speaker = static_cast<int>(CharacterEnum::Gravestone);
        break;
      case DialogueTag::Alt:
        speaker = static_cast<int>(e.altEnum);
        break;
      case DialogueTag::AltAlt:
        speaker = static_cast<int>(e.altEnum);
        phonePortrait = true;
        break;
      case DialogueTag::Hel:
        co_await HelicopterDropSequence();
        speaker = static_cast<int>(e.altEnum);
        break;
      default:
        break;
    }
  }
  // Comes after the tags, so the portrait and voice do not change while an ad or the helicopter is
  // still running.
  MakeSpeaker(speaker, phonePortrait);
  if (SoundManager* sound = SoundManager::Instance()) sound->StartDialogue();
  Show(chatWindow, true);
  const Character* who = CharacterAt(speaker);
  // The report falls back on the enum's name when the speaker has no definition or an empty name.
  StoryReport::LineShown(who != nullptr && !who->name.empty()
                             ? who->name
                             : StoryData::NameOf(static_cast<CharacterEnum>(speaker)),
                         line.text);

  // Typed one character at a time; the untyped rest is there but clear, so the text never reflows.
  const std::string& text = line.text;
  const size_t length = CharacterCount(text);
  for (size_t i = 1; i <= length; ++i) {
    // A tap while typing jumps i to the end, so this pass shows the full text and is the last.
    // nextChat is cleared with it, or the same tap would also close the line before it could be
    // read.
    if (forceCompleteText) {
      completedByTap = true;
      nextChat = false;
      forceCompleteText = false;
      i = length;
    } else {
      co_await WaitForSeconds{TYPE_SECONDS};
    }
    const size_t cut = AfterCharacters(text, i);
    if (chatText != nullptr) {
      // After two characters of "Hello" the box holds "He", then "llo" inside a fully transparent
      // colour tag. The cut falls between whole characters, so a multi-byte one is not split by
      // the tag.
      chatText->text = text.substr(0, cut) + "<color=#00000000>" + text.substr(cut) + "</color>";
    }
  }

  if (SoundManager* sound = SoundManager::Instance()) sound->StopChatting();
  // Questions appear only once the text is complete, and their buttons then end the wait below in
  // place of the continue button.
  if (line.Has(DialogueTag::Rat)) ShowRatingOptions();
  if (line.Has(DialogueTag::End)) ShowEndlessOptions();
  // A tap in the moment the line finishes by itself is not taken as the tap that goes on.
  if (!completedByTap) {
    co_await WaitForSeconds{LINE_PAUSE};
    nextChat = false;
    forceCompleteText = false;
  }
  while (!nextChat) co_await WaitForNextFrame{};
  // Both flags are cleared before leaving, so the next line starts typing instead of completing at
  // once.
  nextChat = false;
  forceCompleteText = false;
  Show(chatWindow, false);
}

void CharacterEventManager::SetGroupInteractable(SceneObject* group, bool interactable) {
  if (group == nullptr) return;
  // ShowQuestion locks the buttons while their group may still be hidden, so inactive children
  // have to be included.
  for (Button* b : group->GetComponentsInChildren<Button>(true)) b->interactable = interactable;
}

// The buttons are locked before they appear and unlocked after LINE_PAUSE, so a tap meant to hurry
// the text does not choose an answer. The name given must be one registered in the constructor.
void CharacterEventManager::ShowQuestion(SceneObject* group, const char* invoke) {
  SetGroupInteractable(group, false);
  Show(continueButton, false);
  Show(group, true);
  Invoke(invoke, LINE_PAUSE);
}

void CharacterEventManager::ShowRatingOptions() {
  ShowQuestion(rateButtons, "SetRatingButtonsInteractable");
}

void CharacterEventManager::ShowEndlessOptions() {
  Log::Message("ENDLESS BUTTONS");
  ShowQuestion(endlessButtons, "SetEndlessButtonsInteractable");
}

void CharacterEventManager::SetRatingButtonsInteractable() {
  SetGroupInteractable(rateButtons, true);
}

void CharacterEventManager::SetEndlessButtonsInteractable() {
  SetGroupInteractable(endlessButtons, true);
}

namespace {

// Changes both the running value, which CharacterEventSequence reads again for each line, and the
// saved one that lasts beyond this session.
void StoreRatingOpen(bool open) {
  if (ProgressManager* progress = ProgressManager::Instance()) progress->ratingOpen = open;
  PrefsX::SetBool("ratingOpen", open);
}

}  // namespace

void CharacterEventManager::RateGame() {
  if (rateInProgress) return;
  // Until the review reports back, this blocks a second press and the two other answers as well.
  rateInProgress = true;
  auto done = [this] {
    rateInProgress = false;
    Show(rateButtons, false);
    Show(continueButton, true);
    // This only sets flags that ShowLine looks at on a later frame, so the branch and the stored
    // answer set just below are in place before the next line is chosen.
    ScreenTapped();
    chatBranch = "[BR3]";
    StoreRatingOpen(false);
  };
  // A review function that has been set takes precedence over the built-in layer; both are given
  // the same completion to call.
  if (openReview) {
    openReview(done);
  } else {
    ReviewLayer::Open(*this, done);
  }
}

void CharacterEventManager::RateLater() {
  if (rateInProgress) return;
  Show(rateButtons, false);
  Show(continueButton, true);
  ScreenTapped();
  chatBranch = "[BR2]";
  // The question stays open, so a later "[Rat]" line is shown again, whereas the other two answers
  // close it for good.
  StoreRatingOpen(true);
}

void CharacterEventManager::RateNoThanks() {
  if (rateInProgress) return;
  Show(rateButtons, false);
  Show(continueButton, true);
  ScreenTapped();
  chatBranch = "[BR1]";
  StoreRatingOpen(false);
}

void CharacterEventManager::EndlessYes() {
  Show(endlessButtons, false);
  Show(continueButton, true);
  // The run is left for the endless mountain with the line still open: nothing more of the event plays.
  StopSequence("CharacterEvent");
  // Played is cut off by the stop, so its own clearing of this flag does not happen.
  playing_ = false;
  Show(chatWindow, false);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopChatting();
  if (GM* gm = GM::Instance()) gm->Menu(true, 2);
}

void CharacterEventManager::EndlessNo() {
  Show(endlessButtons, false);
  Show(continueButton, true);
  // Counts as the tap ShowLine is waiting for: the line closes and the event continues, with
  // chatBranch left as it was.
  ScreenTapped();
}

}  // namespace fl
