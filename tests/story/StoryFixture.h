#pragma once
// The race's slope (RaceScene) with the story's dialogue box made of plain widgets, small authored event
// lists instead of the shipped story, and every EVENT and LINE line the story reports written down.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/RaceScene.h"
#include "story/CharacterEventManager.h"
#include "story/StoryData.h"
#include "story/StoryReport.h"

namespace fl {

class StoryFixture : public RaceScene {
 public:
  StoryFixture() {
    Scene& s = engine.scene();
    events = CharacterEventManager::Instance();
    SceneObject& window = s.CreateObject("chat");
    events->chatWindow = &window;
    events->chatText = &s.CreateObject("text", &window.transform()).AddComponent<Text>();
    events->charName = &s.CreateObject("name", &window.transform()).AddComponent<Text>();
    events->charPortrait = &s.CreateObject("portrait", &window.transform()).AddComponent<ui::Image>();
    events->continueButton = &s.CreateObject("continue", &window.transform());
    events->rateButtons = &s.CreateObject("rate", &window.transform());
    for (const char* b : {"rate game", "rate later", "no thanks"}) {
      s.CreateObject(b, &events->rateButtons->transform()).AddComponent<Button>();
    }
    events->endlessButtons = &s.CreateObject("endless", &window.transform());
    for (const char* b : {"not yet", "take me"}) {
      s.CreateObject(b, &events->endlessButtons->transform()).AddComponent<Button>();
    }
    events->rateButtons->SetActive(false);
    events->endlessButtons->SetActive(false);
    window.SetActive(false);
    // Every speaker named by its enum, so the LINE lines say who spoke.
    events->characterDefs.assign(StoryData::CHARACTER_COUNT, Character{});
    for (int i = 0; i < StoryData::CHARACTER_COUNT; ++i) {
      events->characterDefs[static_cast<size_t>(i)].name = StoryData::NameOf(static_cast<CharacterEnum>(i));
    }
    StoryReport::SetListener([this](const std::string& line) { said.push_back(line); });
    progress->currentHighestLevel = 0;
  }
  ~StoryFixture() { StoryReport::SetListener({}); }

  // Fills every list with plain events (one line each, priority 10) to the sizes its table needs.
  void FillLists() {
    static constexpr int SIZES[] = {4, 10, 13, 11, 8, 10, 5, 5, 14, 2};
    for (int l = 0; l < StoryData::LIST_COUNT; ++l) {
      std::vector<CharacterEvent>& list = *events->ListNamed(StoryData::LIST_NAMES[static_cast<size_t>(l)]);
      list.clear();
      for (int i = 0; i < SIZES[l]; ++i) {
        CharacterEvent e;
        e.listName = StoryData::LIST_NAMES[static_cast<size_t>(l)];
        e.listIndex = i;
        e.eventNumber = i;
        e.priority = 10;
        e.charEnum = l == 8 ? CharacterEnum::Yeti : l == 6 ? CharacterEnum::Orrin : CharacterEnum::GaryPine;
        if (l == 9 && i == 0) e.charEnum = CharacterEnum::Billboard;
        if (l == 0) e.eventNumber = i == 2 ? 1 : i;
        if (l != 8 && !(l == 9 && i == 0)) e.chatList = {e.listName + " " + std::to_string(i)};
        list.push_back(e);
      }
    }
  }

  // A one-off event of Gary's list, at index 0, with these lines.
  CharacterEvent Event(std::vector<std::string> lines, CharacterEnum who = CharacterEnum::GaryPine,
                       CharacterEnum alt = CharacterEnum::Chuck) {
    CharacterEvent e;
    e.listName = "garyPineEvents";
    e.listIndex = 0;
    e.charEnum = who;
    e.altEnum = alt;
    e.chatList = std::move(lines);
    events->garyPineEvents = {e};
    return e;
  }

  // Steps until the condition holds; false if it never did within the (generous) frame limit.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  bool BoxShown() const { return events->chatWindowOpen(); }
  // The line typed so far, without the clear rest.
  std::string Typed() const {
    const std::string& t = events->chatText->text;
    const size_t clear = t.find("<color=#00000000>");
    return clear == std::string::npos ? t : t.substr(0, clear);
  }
  // Taps through the whole event: once to complete each line, once to go on.
  bool TapThrough(int maxFrames = 20000) {
    for (int i = 0; i < maxFrames && events->eventPlaying(); ++i) {
      if (BoxShown() && !events->ratingShown() && !events->endlessShown()) events->ScreenTapped();
      Step();
    }
    return !events->eventPlaying();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const std::string& l : said) {
      if (l.rfind("LINE ", 0) == 0) out.push_back(l);
    }
    return out;
  }

  CharacterEventManager* events = nullptr;
  std::vector<std::string> said;
};

}  // namespace fl
