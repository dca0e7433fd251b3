#pragma once
// The advertising-consent step of the start-up. The game shows no adverts yet, so there is nothing to ask
// the player: gathering consent answers at once, with success, and no consent form is needed. The
// splash waits for this answer; the settings offer the privacy options only when they are required.

#include <functional>
#include <string>

#include "foundation/Singleton.h"

namespace fl {

class ConsentManager : public Singleton<ConsentManager> {
 public:
  static constexpr const char* TypeName = "ConsentManager";

  // success, and the error's text when it failed.
  using Callback = std::function<void(bool success, const std::string& error)>;

  // Asks for the player's consent where it is needed, then calls `done` (on the main thread).
  void GatherConsent(const Callback& done);
  // Whether the player must be offered the privacy options.
  bool PrivacyOptionsRequired() const { return false; }
  // Whether adverts may be requested.
  bool CanRequestAds() const { return gathered_; }

 private:
  bool gathered_ = false;
};

}  // namespace fl
