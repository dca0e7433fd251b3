/*
 * Runs Larry's advice screen: it decides what he says on opening, types it letter by letter and
 * hands out the entries in order. A stored counter is both the number of entries given and the
 * index of the next one, and a stored time holds back the next entry. Typing runs in sequences,
 * while taps and button presses set flags that those sequences read on later frames. StopLines
 * must come before a new line is started, as it ends the running sequences and resets their flags.
 */
#include "story/LarryAdviceManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/SceneManager.h"
#include "online/AdManager.h"
#include "progress/PrefsX.h"
#include "story/CharacterEnum.h"

namespace fl {
namespace {

constexpr const char* COUNTER_KEY = "larryAdviceCounter";
constexpr const char* ALIVE_KEY = "LarryAlive";

// Returns a reference, so the empty answer has to be a static string that outlives the call.
const std::string& AnyOf(const std::vector<std::string>& lines) {
  static const std::string nothing;
  if (lines.empty()) return nothing;
  return lines[static_cast<std::size_t>(Random::Range(0, static_cast<int>(lines.size())))];
}

// The length of the UTF-8 character starting with this byte.
std::size_t CharacterLength(unsigned char lead) {
  // The top bits of the lead byte give the length: 0xE2 shifted by 4 is 0xe, so three bytes. A
  // stray continuation byte counts as one, so the loops using this always move forward.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  return 1;
}

// Steps just as TypedText does, so showing this many characters shows the whole line.
std::size_t CharacterCount(const std::string& s) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < s.size(); at += CharacterLength(static_cast<unsigned char>(s[at]))) ++count;
  return count;
}

}  // namespace

void LarryAdviceManager::Awake() {
  // With nothing stored the time is 0, so the first wait counts as long over.
  lastAdviceTime_ = Prefs::GetInt(prefAdviceTime, 0);
}

bool LarryAdviceManager::LarryAlive() {
  return PrefsX::GetBool(ALIVE_KEY, true);
}

int LarryAdviceManager::Counter() {
  return std::max(0, Prefs::GetInt(COUNTER_KEY, 0));
}

bool LarryAdviceManager::IsReady() const {
  return Counter() < static_cast<int>(adviceDatabase.size()) &&
         Clock::UnixSeconds() - lastAdviceTime_ >= ADVICE_TIME;
}

bool LarryAdviceManager::IsFlashing() const {
  return IsReady() && !opened_;
}

std::string LarryAdviceManager::RemainingText(std::int64_t seconds) {
  // 21540 seconds give "05h:59m"; the last 59 seconds show as "00h:00m".
  seconds = std::max<std::int64_t>(0, seconds);
  // Whole days are dropped: a clock set back can leave more than six hours to wait.
  return fmt::format("{:02}h:{:02}m", (seconds / 3600) % 24, (seconds / 60) % 60);
}

// The part not yet typed stays in the text in a fully transparent colour, so it keeps its room and
// words do not jump to another row while the line is typed.
std::string LarryAdviceManager::TypedText(const std::string& line, std::size_t shown) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < shown && at < line.size(); ++n)
    at += CharacterLength(static_cast<unsigned char>(line[at]));
  // A character cut off at the end of the line can carry the position past it.
  at = std::min(at, line.size());
  if (at == line.size()) return line;
  return line.substr(0, at) + "<color=#00000000>" + line.substr(at) + "</color>";
}

// Disabled hides the button; Done leaves it visible with its own text but not pressable.
void LarryAdviceManager::SetButton(ButtonState state) {
  buttonState_ = state;
  if (button != nullptr) {
    button->gameObject().SetActive(state != ButtonState::Disabled);
    button->interactable = state == ButtonState::Ready;
  }
  if (adviceGhostText != nullptr) adviceGhostText->SetActive(state == ButtonState::Ready);
  if (doneButtonText != nullptr) doneButtonText->SetActive(state == ButtonState::Done);
}

// A sequence stopped midway does not reach its own clean-up, so its flags and the chatter sound
// are reset here. Otherwise a leftover chattering_ would turn every later tap beside the chat into
// a skip.
void LarryAdviceManager::StopLines() {
  StopAllSequences();
  givingAdvice_ = false;
  chattering_ = false;
  forceCompleteText_ = false;
  nextChat_ = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->StopChatting();
}

void LarryAdviceManager::SetupLarryScreen() {
  if (IsReady()) opened_ = true;
  const bool alive = LarryAlive();
  if (nameText != nullptr) nameText->text = alive ? "LARRY" : "GHOST OF LARRY";
  if (portraitImage != nullptr) portraitImage->sprite = alive ? aliveImage : deadImage;
  const int n = Counter();
  // The first entry is free and does not start the wait, so the second can be ready straight after
  // it.
  if (n == 0) {
    StartAdvice(false);
    return;
  }
  if (n >= static_cast<int>(adviceDatabase.size())) {
    TypeLastLine(MEMOIR_LINE);
    SetButton(ButtonState::Done);
  } else if (IsReady()) {
    TypeLastLine(AnyOf(openers));
    SetButton(ButtonState::Ready);
  } else {
    const std::int64_t remaining = lastAdviceTime_ - Clock::UnixSeconds() + ADVICE_TIME;
    TypeLastLine(AnyOf(thinkingLines) + "\n\n" + RemainingText(remaining) + " remaining");
    SetButton(ButtonState::Done);
  }
  // On a reopened screen no sequence is waiting for the tap after the first entry, so the
  // background must be free to close it.
  if (n == 1) secondAdviceStarted_ = true;
}

void LarryAdviceManager::AdviceButtonPressed() {
  if (givingAdvice_) {
    ScreenTapped();
    return;
  }
  StopLines();
  // Makes the button unpressable before the advert is asked for, so a second press cannot ask
  // again.
  SetButton(ButtonState::Done);
  if (chatText != nullptr) chatText->text.clear();
  if (AdManager* ads = AdManager::Instance()) {
    ads->DisplayRewardedAd();
  } else {
    // Without the advert manager (a tool, a test scene) the request is granted as it would be.
    StartAdvice(true);
  }
}

// One tap sets both flags; LineDisplay decides whether it completes the line or moves on to the
// next.
void LarryAdviceManager::ScreenTapped() {
  forceCompleteText_ = true;
  nextChat_ = true;
}

void LarryAdviceManager::BackgroundPressed() {
  if (chattering_) {
    ScreenTapped();
    return;
  }
  if (Counter() != 1 || secondAdviceStarted_) {
    StopLines();
    if (SceneManager* flow = SceneManager::Instance()) flow->HideLarry();
    if (SoundManager* sound = SoundManager::Instance()) sound->ButtonBack();
    return;
  }
  // After the free entry the first tap beside the chat does not close the screen: AdviceSequence
  // is waiting for this flag to offer the next one.
  nextChatFirst_ = true;
}

void LarryAdviceManager::StartAdvice(bool setTime) {
  const int i = Counter();
  if (i >= static_cast<int>(adviceDatabase.size())) {
    // Asked for once too often (a second grant of one request): the memoir line answers.
    TypeLastLine(MEMOIR_LINE);
    SetButton(ButtonState::Done);
    return;
  }
  const LarryAdvice& entry = adviceDatabase[static_cast<std::size_t>(i)];
  const bool alive = LarryAlive();
  // Copied, because the sequence outlives this call. The ghost falls back on the living Larry's
  // lines when the entry has none for him.
  std::vector<std::string> lines = alive || entry.deadAdvice.empty() ? entry.aliveAdvice : entry.deadAdvice;
  StopLines();
  StartSequence(AdviceSequence(std::move(lines)), "Advice");
  if (setTime) {
    lastAdviceTime_ = Clock::UnixSeconds();
    Prefs::SetInt(prefAdviceTime, static_cast<int>(lastAdviceTime_));
  }
  // Counted when the entry starts, so closing the screen halfway still uses it up. AdviceSequence
  // reads the raised counter to recognise the first entry.
  Prefs::SetInt(COUNTER_KEY, i + 1);
  SetButton(ButtonState::Disabled);
  opened_ = false;
}

void LarryAdviceManager::TypeLastLine(std::string line) {
  StopLines();
  StartSequence(LastLine(std::move(line)), "Line");
}

Sequence LarryAdviceManager::LastLine(std::string line) {
  co_await LineDisplay(std::move(line), true);
}

Sequence LarryAdviceManager::AdviceSequence(std::vector<std::string> lines) {
  givingAdvice_ = true;
  // Between lines a tap is awaited; the last one ends by itself.
  for (std::size_t i = 0; i < lines.size(); ++i) co_await LineDisplay(lines[i], i + 1 == lines.size());
  givingAdvice_ = false;
  if (Counter() != 1) co_return;
  // The free first entry has just been given: a tap beside the chat brings the greeting and the
  // button for the next one.
  nextChatFirst_ = false;
  while (!nextChatFirst_) co_await WaitForNextFrame{};
  co_await LineDisplay(AnyOf(openers), true);
  SetButton(ButtonState::Ready);
  secondAdviceStarted_ = true;
}

Sequence LarryAdviceManager::LineDisplay(std::string line, bool last) {
  chattering_ = true;
  if (chatText != nullptr) chatText->text.clear();
  SoundManager* sound = SoundManager::Instance();
  if (sound != nullptr) sound->StartChatting(static_cast<int>(CharacterEnum::Larry));
  bool completedByTap = false;
  const std::size_t length = CharacterCount(line);
  for (std::size_t i = 1; i <= length; ++i) {
    // Both flags are cleared, so the tap that completes a line does not also skip to the next;
    // that takes a second tap.
    if (forceCompleteText_) {
      forceCompleteText_ = false;
      nextChat_ = false;
      completedByTap = true;
      break;
    }
    co_await WaitForSeconds{TYPE_SECONDS};
    if (chatText != nullptr) chatText->text = TypedText(line, i);
  }
  if (chatText != nullptr) chatText->text = line;
  if ((sound = SoundManager::Instance()) != nullptr) sound->StopChatting();
  // A line typed to its end is held for a moment, and taps made during that pause are dropped.
  if (!completedByTap) {
    co_await WaitForSeconds{LINE_END_SECONDS};
    forceCompleteText_ = false;
    nextChat_ = false;
  }
  if (!last) {
    while (!nextChat_) co_await WaitForNextFrame{};
  }
  forceCompleteText_ = false;
  nextChat_ = false;
  Log::Message("Chattering finished");
  chattering_ = false;
}

void LarryAdviceManager::RemapReferences(const CloneMap& map) {
  map.Remap(nameText);
  map.Remap(portraitImage);
  map.Remap(chatText);
  map.Remap(button);
  map.Remap(doneButtonText);
  map.Remap(adviceGhostText);
}

}  // namespace fl
