#pragma once
// The countdown to the next daily race, as HH:MM:SS, on the label of its own object. It counts only while
// the label is shown: its "UpdateTimer" sequence starts when the object is switched on and ends when it
// is switched off.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace fl {

class Text;

class DailyRaceTimer : public Component {
 public:
  Text* text = nullptr;

  // "07:05:09" for 7 hours, 5 minutes and 9 seconds; a whole day (at midnight) is "00:00:00".
  static std::string Format(int seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence UpdateTimer();
};

}  // namespace fl
