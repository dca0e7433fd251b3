#pragma once
// The end-of-run card's results: what a finished run shows once the race has recorded it. The race manager
// decides and records (the time cut, the saved progress, the achievements, the rank); this fills the card's
// widgets from that outcome: the time line (or "SKIPPED" with the skips left), the goal lines with the time
// over or under each goal, the icons and tints of the mountain, the experience labels, the end panel's
// result and reward triggers, and the notice that the progress could not be saved.
//
// The widgets, sprites and colours the parts of the race share are the race manager's authored references;
// the card's own look (its wording, where the time line sits, the colours of the overshoot) is authored by
// the scene with the card in `look`, and the notices are its own widgets.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "world/Mountain.h"

namespace fl {

class CloneMap;
class GM;
class SceneObject;

// A finished run as the card shows it: the run, its times and what the saved progress made of it.
struct RunOutcome {
  Mountain mountain = Mountain::story;
  int level = 0;
  bool hardRun = false;      // a hard story run
  bool hardEndless = false;  // the hard-core endless mode
  bool skipped = false;
  int skipsLeft = 0;
  float raceTime = 0.0f;  // cut to hundredths
  float timeRequired = 0.0f;
  float easyTimeRequired = 0.0f;
  int distance = 0;  // endless metres
  bool firstComplete = false;
  bool firstGold = false;
  bool newBest = false;
  // Story: the run's gold was reached before this finish.
  bool goldBefore = false;
  // Challenge: the best time saved for the run, after this finish (0 or below: none).
  float savedBest = 0.0f;
  // Endless: the mode's best distance after this finish, when the progress is there to tell it.
  std::optional<int> endlessBest;
};

// The card's authored look.
struct ResultsCardLook {
  std::string skippedText = "SKIPPED";
  std::string skipsLeftSuffix = " REMAINING TODAY";  // after "1/3"
  glm::vec2 timePosition{0.0f, 164.4f};              // the time line's anchored position
  glm::vec2 skippedTimePosition{0.0f, 192.0f};       // "SKIPPED" sits higher, over the skips left
  std::string storyLine = "LEVEL COMPLETE";          // the first line of a story run
  float storyLineX = 0.0f;                           // the first line's x: centred on a story run,
  float goalLineX = 40.0f;                           // beside its icon on the other mountains
  std::string overColour = "#9B3E3E";                // rich-text colour of a time over its goal
  std::string underColour = "#415D1E";               // and of one under it
  std::string distanceUnit = "m";
  std::string rankPrefix = "LEVEL ";
  glm::vec4 textColour{1.0f, 1.0f, 1.0f, 1.0f};  // the goal lines' own colour, put back at every finish
  // Experience of the two rewards (finishing, the gold goal) by kind of run, and the size of their unit:
  // the screen's height divided by this.
  std::string storyExperience[2] = {"+5", "+10"};
  std::string hardExperience[2] = {"+25", "+50"};
  std::string challengeExperience[2] = {"+50", "+100"};
  std::string experienceUnit = "XP";
  int experienceUnitDivisor = 29;
};

class ResultsCard {
 public:
  ResultsCardLook look;
  // Shown over the results, and over the tutorial runs' own card, when a finish could not be saved.
  SceneObject* notSavedNotice = nullptr;
  SceneObject* tutorialNotSavedNotice = nullptr;

  // Fills and shows the results of a finished run and plays its result and reward triggers.
  void Fill(GM& gm, const RunOutcome& outcome) const;
  // The rank's name on the card.
  void ShowRank(GM& gm, int rank) const;
  // Shows the notices when the finish could not be saved, and hides them when it was.
  void ShowSaved(bool saved) const;
  // Puts back what the results tint and empties the results' run number, for a card that shows no results.
  void Reset(GM& gm) const;

  void RemapReferences(const CloneMap& map);

 private:
  void ShowTimeLine(GM& gm, const RunOutcome& o) const;
  void ShowExperience(GM& gm, const RunOutcome& o) const;
  void Dress(GM& gm, const RunOutcome& o) const;
  void ShowGoals(GM& gm, const RunOutcome& o) const;
  std::string Over(float goal, float time) const;
  std::string Under(float goal, float time) const;
  std::string Distance(int metres) const;
};

}  // namespace fl
