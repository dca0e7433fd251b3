/*
 * Plays the end of the final run and rotates the hunters of hard-core endless. endingChaser holds
 * the hunter in play: SpawnHunter fills it, RecycleHunter empties it, and the finish guard and the
 * kill steps work on whatever it holds. After a kill, EndFinalLevel runs KillSequence or
 * HeliSequence, which both pass through GraveScene to EndOfGame, where the completion is stored
 * and the map is called up. Once that is stored, StartFinalLevel puts out no hunter and goes
 * straight to the grave. playing_ is up while an ending runs, and finalHunt_ tells the final run's
 * hunter from an endless one.
 */
#include "story/EndingManager.h"

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "course/ProcGen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Auto.h"
#include "foundation/Helper2D.h"
#include "foundation/ObjectPool.h"
#include "frontend/SceneManager.h"
#include "hazards/Chaser.h"
#include "hazards/Targeter.h"
#include "online/SocialManager.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"
#include "story/StoryReport.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

// How close the hunter comes before it has the skier, squared.
constexpr float CATCH_DISTANCE_SQ = 0.4f;
// Where an off-screen hunter reappears: beside the skier by its charge direction, and above.
constexpr float CATCH_SIDE = 18.0f;
constexpr float CATCH_ABOVE = 6.0f;
// The camera drops this far below the body.
constexpr float CAMERA_DROP = 2.0f;
constexpr float CAMERA_MOVE = 0.8f;
constexpr int ACHIEVEMENT_ENDING = 13;
// The headstone stands at the body's head, uphill of it, and is parked off the slope after the end.
constexpr glm::vec3 GRAVE_AT{0.0f, 1.3f, 0.0f};
constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

bool OnEndless() {
  return MapSpawner::Current() == Mountain::endless;
}

void Show(SceneObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

// The flag raised here stays up until GraveScene lowers it at its end, so a caller has to go on to
// that scene. Without an event manager nothing is cleared or raised.
void ClearChat() {
  CharacterEventManager* events = CharacterEventManager::Instance();
  if (events == nullptr) return;
  if (events->chatText != nullptr) events->chatText->text.clear();
  Show(events->chatWindow, false);
  events->isGravestoneMoment = true;
}

// Lowers the target first, then sets the rig moving to it. A second call would lower the target by
// 2 more; EndOfGame puts it back at the origin.
void DropCamera() {
  Player* player = Player::Instance();
  if (player != nullptr && player->cameraTarget != nullptr) {
    glm::vec3 p = player->cameraTarget->position();
    p.y -= CAMERA_DROP;
    player->cameraTarget->SetPosition(p);
  }
  if (CameraRig* rig = CameraRig::Instance())
    rig->StartSequence(rig->MoveToTarget(CAMERA_MOVE), "MoveToTarget");
}

}  // namespace

// The match is exact and case-sensitive. The -1 for an unknown name means "none" to
// SetForcedEnding, so the stored ending is then played.
int EndingManager::EndingNamed(std::string_view name) {
  if (name == "bear") return static_cast<int>(EndingEnum::Bear);
  if (name == "heli") return static_cast<int>(EndingEnum::Heli);
  if (name == "yeti") return static_cast<int>(EndingEnum::Yeti);
  return -1;
}

// This manager's override wins over the forced ending, which wins over the stored one. The tests
// are >= 0 because 0 is a real ending, the bear. Without a ProgressManager the result is -1, which
// matches no ending.
int EndingManager::ending() const {
  if (endingOverride >= 0) return endingOverride;
  if (forcedEnding_ >= 0) return forcedEnding_;
  const ProgressManager* progress = ProgressManager::Instance();
  return progress != nullptr ? progress->myEnding : -1;
}

// The offset is added to both x and y: a skier at (3, -50) with offset 100 gets the hunter at
// (103, 50). The handle is overwritten without recycling the hunter it held, so a caller replacing
// one runs RecycleHunter first. finalHunt_ is cleared here, so the final run must set it after
// spawning.
SceneObject* EndingManager::SpawnHunter(SceneObject* hunter, float offset) {
  const Player* player = Player::Instance();
  if (hunter == nullptr || player == nullptr) return nullptr;
  const glm::vec3 at = player->transform().position() + glm::vec3(offset, offset, 0.0f);
  SceneObject* spawned = ObjectPool::Spawn(hunter, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  finalHunt_ = false;
  endingChaser = spawned != nullptr ? Handle<SceneObject>(*spawned) : Handle<SceneObject>();
  return spawned;
}

// The handle is emptied before the hunter is put away, so nothing finds it through endingChaser
// meanwhile. The pool is asked first whether the object is still spawned, so one already returned
// is not recycled twice.
void EndingManager::RecycleHunter() {
  SceneObject* hunter = endingChaser.Get();
  endingChaser = {};
  finalHunt_ = false;
  if (hunter == nullptr) return;
  if (Chaser* chaser = hunter->GetComponent<Chaser>()) chaser->RecycleFP();
  if (ObjectPool::IsSpawned(*hunter)) ObjectPool::Recycle(*hunter);
}

void EndingManager::StartFinalLevel(bool nextLevel) {
  const ProgressManager* progress = ProgressManager::Instance();
  if (progress != nullptr && progress->endingCompleted) {
    Player* player = Player::Instance();
    // EndOfGame switches the skier back on.
    if (!nextLevel && player != nullptr) player->gameObject().SetActive(false);
    Log::Message("The story is completed: the final run plays only the grave and the end");
    // The run is held at once (the race's set-up reads it), and the grave speaks from the next frame,
    // once the race is on the screen.
    ClearChat();
    if (player != nullptr) {
      player->canStart = false;
      player->cantReallyStart = true;
    }
    // Stopping an earlier ending keeps two grave scenes from running together. The stopped one
    // does not get to lower playing_; the new Playing does that when it ends.
    StopSequence("Ending");
    StartSequence(Playing(LaterGrave()), "Ending");
    return;
  }
  if (GM* gm = GM::Instance()) {
    gm->raceTime = 0.0f;
    gm->raceStarted = false;
  }
  // An ending of -1 falls to the default and puts out no hunter.
  switch (ending()) {
    case static_cast<int>(EndingEnum::Bear):
      SpawnHunter(bearTemplate, 100.0f);
      break;
    case static_cast<int>(EndingEnum::Heli):
      SpawnHunter(heliTemplate, 20.0f);
      break;
    case static_cast<int>(EndingEnum::Yeti):
      SpawnHunter(yetiTemplate, 100.0f);
      break;
    default:
      break;
  }
  // Has to follow the spawn, because SpawnHunter clears the flag.
  finalHunt_ = endingChaser.Get() != nullptr;
  // In the order of EndingEnum, whose value is the index.
  static constexpr const char* HUNTERS[] = {"the bear", "the gunship", "the yeti"};
  if (finalHunt_) Log::MessageF("The final run's hunter: {}", HUNTERS[ending()]);
}

// Compares the object itself, so another bear on the slope does not count. Without a
// ProgressManager the story counts as not completed.
bool EndingManager::FinalHunt(const SceneObject& hunter) const {
  if (!finalHunt_ || endingChaser.Get() != &hunter || !hunter.activeInHierarchy() || OnEndless())
    return false;
  const ProgressManager* progress = ProgressManager::Instance();
  return progress == nullptr || !progress->endingCompleted;
}

void EndingManager::GuardTheFinish() {
  // The final run has no finish for a skier whose story is not completed: near the line the hunter
  // strikes for sure, so the run always ends in the ending, whatever the skier did before.
  SceneObject* hunter = endingChaser.Get();
  GM* gm = GM::Instance();
  Player* player = Player::Instance();
  if (hunter == nullptr || gm == nullptr || player == nullptr || !FinalHunt(*hunter)) return;
  // FixedUpdate comes here on every physics step, so the strike below is repeated until one of
  // these tests stops it, such as the skier having hit something or the ending having begun.
  if (!gm->raceStarted || gm->raceComplete || player->hitObstacle || playing_ || gm->poleList.empty()) return;
  const Pole* finish = gm->poleList.back();
  if (finish == nullptr) return;
  // Height falls towards the finish. With the line at y = -1000, a skier at -960 is 40 above it
  // and is left alone, while one at -965 is exactly 35 above and is struck. A skier already below
  // the line gives a negative difference and is struck too.
  if (player->transform().position().y - finish->transform().position().y > LAST_STRETCH) return;
  if (Chaser* chaser = hunter->GetComponent<Chaser>()) {
    chaser->Pounce();
  } else if (Targeter* turret = hunter->GetComponent<Targeter>()) {
    turret->FatalShot();
  }
}

// A further kill report while an ending plays is ignored, so the ending is not started twice.
// Kills on the endless mountain bring no ending.
void EndingManager::EndFinalLevel() {
  if (OnEndless() || playing_) return;
  if (GM* gm = GM::Instance(); gm != nullptr && gm->timer != nullptr)
    gm->timer->gameObject().SetActive(false);
  // Any value but the helicopter takes the kill sequence, which still reaches the grave when there
  // is no chaser to do the killing.
  if (ending() == static_cast<int>(EndingEnum::Heli)) {
    StartSequence(Playing(HeliSequence()), "Ending");
  } else {
    StartSequence(Playing(KillSequence()), "Ending");
  }
  if (SocialManager* social = SocialManager::Instance())
    social->ProgressAchievement(ACHIEVEMENT_ENDING, 100.0f);
}

void EndingManager::StartCrazyEndless() {
  RecycleHunter();
  SpawnHunter(yetiTemplate, 100.0f);
  crazyEndlessTimer = CRAZY_FIRST_TURN;
  crashedIntoBear = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->StopHelicopter(0.0f);
  heliSoundActive_ = false;
  // Must name the hunter just spawned, 1 for the yeti, so that the first change brings another
  // one.
  lastCrazyChaser_ = 1;
  Log::Message("Hard-core endless: the yeti hunts first");
}

// Runs the kill steps alone, outside Playing: no grave or fade follows, and playing_ is left as it
// is.
void EndingManager::CrashedIntoBearYetiEndless() {
  crashedIntoBear = true;
  StartSequence(KillSteps(), "Kill");
}

void EndingManager::FixedUpdate() {
  if (finalHunt_) GuardTheFinish();
  // The race's managers are looked up only on the endless mountain: on the map they are put away.
  if (!OnEndless()) return;
  const ProcGen* course = ProcGen::Instance();
  if (course == nullptr || !course->currentEndlessModeIsCrazy) return;
  const GM* gm = GM::Instance();
  if (gm == nullptr || !gm->raceStarted || gm->raceComplete) return;
  // The turn runs down only while the race is under way, as the returns above skip it before the
  // start and after the end.
  crazyEndlessTimer -= Time::fixedDeltaTime();
  if (crazyEndlessTimer < 0.0f) {
    crazyEndlessTimer = CRAZY_TURN;
    RecycleHunter();
    // Range leaves out its upper bound, so the step is 1 or 2 and, modulo 3, cannot lead back to
    // the same hunter. After the yeti (1) it gives 2, the helicopter, or 3 % 3 = 0, the bear.
    lastCrazyChaser_ = (lastCrazyChaser_ + Random::Range(1, 3)) % 3;
    if (lastCrazyChaser_ == 1) {
      SpawnHunter(yetiTemplate, 100.0f);
    } else if (lastCrazyChaser_ == 0) {
      SpawnHunter(bearTemplate, 100.0f);
    } else {
      SpawnHunter(heliTemplate, 20.0f);
      // Replaces the 22 seconds set above.
      crazyEndlessTimer = CRAZY_HELI_TURN;
      heliSoundActive_ = true;
    }
    static constexpr const char* TURNS[] = {"Hard-core endless: the bear takes over",
                                            "Hard-core endless: the yeti takes over",
                                            "Hard-core endless: the gunship takes over"};
    Log::Message(TURNS[lastCrazyChaser_]);
  } else if (crazyEndlessTimer < HELI_FADE_LEFT && heliSoundActive_) {
    // With a turn of 28 seconds the fade starts about 20 seconds in and lasts 4, so it is over
    // before the next hunter comes. Clearing the flag makes this happen once a turn.
    if (SoundManager* sound = SoundManager::Instance()) sound->StopHelicopter(HELI_FADE);
    heliSoundActive_ = false;
  }
}

void EndingManager::RemapReferences(const CloneMap& map) {
  map.Remap(fadeOut);
  map.Remap(fadeIn);
  map.Remap(gravestone);
}

// --- The sequences -------------------------------------------------------------------------------------

Sequence EndingManager::Playing(Sequence body) {
  // Wraps a whole ending, so the flag is lowered however early the body returns. A sequence
  // stopped from outside does not reach the last line.
  playing_ = true;
  co_await std::move(body);
  playing_ = false;
}

// Brings the hunter to the body, hands the skier over and waits for the roar. It returns early
// without a kill when there is no chaser or the hunter vanishes on the way; the caller then simply
// goes on.
Sequence EndingManager::KillSteps() {
  SceneObject* hunter = endingChaser.Get();
  Player* player = Player::Instance();
  Chaser* chaser = hunter != nullptr ? hunter->GetComponent<Chaser>() : nullptr;
  if (chaser == nullptr || player == nullptr) co_return;
  // The wait below spans many frames, in which the hunter may be destroyed or put away, so it is
  // reached through a handle and tested again each frame.
  const Handle<SceneObject> held(*hunter);
  Transform& body = player->transform();
  if (const CameraRig* rig = CameraRig::Instance(); rig != nullptr && rig->mCamera != nullptr) {
    const Bounds view = Helper2D::OrthographicBounds(*rig->mCamera);
    const glm::vec3 h = hunter->transform().position();
    const glm::vec3 lo = view.min();
    const glm::vec3 hi = view.center + view.extents;
    // A hunter out of view is brought close so that the skier is not left waiting for it. For a
    // skier at (0, -200) and a charge direction of 1 it reappears at (18, -194).
    if (h.x < lo.x || h.x > hi.x || h.y < lo.y || h.y > hi.y) {
      const glm::vec3 s = body.position();
      hunter->transform().SetPosition(
          {s.x + static_cast<float>(chaser->chargeDir) * CATCH_SIDE, s.y + CATCH_ABOVE, s.z});
    }
  }
  // Set before the loop, which only watches the distance and does not move the hunter itself.
  chaser->isChasing = true;
  for (;;) {
    SceneObject* h = held.Get();
    if (h == nullptr || !h->activeInHierarchy()) co_return;
    const glm::vec3 d = h->transform().position() - body.position();
    // Both sides are squared, so the hunter has the skier at about 0.63 units.
    if (glm::dot(d, d) <= CATCH_DISTANCE_SQ) break;
    co_await WaitForNextFrame{};
  }
  const glm::vec3 mouth =
      chaser->mouthTransform != nullptr ? chaser->mouthTransform->position() : hunter->transform().position();
  // The body is put in the mouth before the hit is reported, so the crash happens there.
  body.SetPosition(mouth);
  player->HitObstacle(hunter->transform().position(), true);
  chaser->isChasing = false;
  chaser->skierFinished = true;
  // Awaited, so the camera drop and the grave come after the roar.
  co_await chaser->GameOverRoar();
}

Sequence EndingManager::KillSequence() {
  co_await KillSteps();
  DropCamera();
  co_await GraveScene();
  // Looked up again after the long conversation, as the hunter may be gone by now.
  if (SceneObject* hunter = endingChaser.Get()) {
    if (Chaser* chaser = hunter->GetComponent<Chaser>()) chaser->RecycleFP();
  }
  co_await EndOfGame();
}

Sequence EndingManager::HeliSequence() {
  DropCamera();
  ClearChat();
  // A copy, so that the list name and index written for the report do not change the authored
  // event.
  CharacterEvent e = heliEvent;
  e.listName = "heliEvent";
  e.listIndex = 0;
  if (CharacterEventManager* events = CharacterEventManager::Instance();
      events != nullptr && !e.chatList.empty()) {
    StoryReport::EventStarted(e);
    co_await events->CharacterEventSequence(e);
    StoryReport::EventEnded(e);
  }
  co_await GraveScene();
  co_await EndOfGame();
}

Sequence EndingManager::LaterGrave() {
  co_await WaitForNextFrame{};
  // The run's heading and its next button have no place at the grave: the run is not raced again.
  if (GM* gm = GM::Instance(); gm != nullptr && gm->endRunPanel != nullptr) gm->endRunPanel->SetActive(false);
  co_await GraveScene();
}

// Puts the headstone at the body and plays the conversation of the current ending. It is shared by
// the first ending and by later visits, which differ in who calls EndOfGame.
Sequence EndingManager::GraveScene() {
  ClearChat();
  if (const Player* player = Player::Instance(); player != nullptr && gravestone != nullptr) {
    gravestone->transform().SetPosition(player->transform().position() + GRAVE_AT);
    gravestone->SetActive(true);
  }
  const int which = ending();
  CharacterEventManager* events = CharacterEventManager::Instance();
  // With an ending of -1, or one that has no event, the headstone stands without a conversation.
  if (events != nullptr && which >= 0 && static_cast<size_t>(which) < endingEvents.size()) {
    CharacterEvent e = endingEvents[static_cast<size_t>(which)];
    e.listName = "endingEvents";
    e.listIndex = which;
    StoryReport::EventStarted(e);
    co_await events->CharacterEventSequence(e);
    StoryReport::EventEnded(e);
  }
  const ProgressManager* progress = ProgressManager::Instance();
  // On a later visit the story is already completed and the end is played from here, since
  // LaterGrave does not call it. On the first ending this is still false, and KillSequence or
  // HeliSequence plays the end after this scene. Setting the flag any earlier would play the end
  // twice.
  if (progress != nullptr && progress->endingCompleted) co_await EndOfGame();
  if (CharacterEventManager* after = CharacterEventManager::Instance()) after->isGravestoneMoment = false;
}

Sequence EndingManager::EndOfGame() {
  // Recorded before the fade, so an ending cut short from here on still counts as completed.
  if (ProgressManager* progress = ProgressManager::Instance()) progress->endingCompleted = true;
  PrefsX::SetBool("endingCompleted", true);
  if (fadeOut != nullptr) {
    fadeOut->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
    fadeOut->gameObject().SetActive(true);
    co_await Auto::ColorTo(*fadeOut, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), FADE_SECONDS);
  } else {
    // Without the image the same time passes, so the steps after it keep their timing.
    co_await WaitForSeconds{FADE_SECONDS};
  }
  // The black the map comes out of; shown once the race has faded into it, so the fade is seen whichever
  // of the two lies on top.
  if (fadeIn != nullptr) {
    fadeIn->color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    fadeIn->gameObject().SetActive(true);
  }
  // The skier may have been switched off by StartFinalLevel, and the camera target was lowered by
  // DropCamera; both are restored before the menu.
  if (Player* player = Player::Instance()) {
    player->gameObject().SetActive(true);
    if (player->cameraTarget != nullptr) player->cameraTarget->SetPosition(glm::vec3(0.0f));
  }
  if (GM* gm = GM::Instance()) gm->Menu(true, 2);
  if (gravestone != nullptr) gravestone->transform().SetPosition(PARKED);
  // The credits open over the endless map once it is there.
  for (SceneManager* scenes = SceneManager::Instance(); scenes != nullptr && scenes->changingScenes;
       scenes = SceneManager::Instance()) {
    // The manager is fetched again after each frame, because a scene change may replace it.
    co_await WaitForNextFrame{};
  }
  if (SceneManager* scenes = SceneManager::Instance()) scenes->ShowSettings(true);
}

}  // namespace fl
