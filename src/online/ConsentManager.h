#pragma once
// The advertising-consent step. The phone's consent kit is not on this machine, so a local consent layer
// of our own answers: on the first start it shows the consent screen (ConsentForm), where the player says
// yes or no to personalised adverts; the choice is kept under "personalisedAds" (1 yes, 0 no) and later
// starts answer at once from it. The settings' privacy-options button reopens the same screen.
//
// Adverts may be requested only after a yes. The splash waits for GatherConsent's answer.

#include <functional>
#include <string>

#include "foundation/Singleton.h"

namespace fl {

class ConsentForm;

class ConsentManager : public Singleton<ConsentManager> {
 public:
  static constexpr const char* TypeName = "ConsentManager";
  static constexpr const char* CHOICE_KEY = "personalisedAds";

  // success, and the error's text when it failed.
  using Callback = std::function<void(bool success, const std::string& error)>;

  // The consent screen; none: the choice cannot be asked, and adverts stay off until it is made.
  ConsentForm* form = nullptr;

  // Runs the consent flow, showing the consent screen when no choice is stored, then calls `done` once.
  void GatherConsent(const Callback& done);
  // The privacy-options form: the consent screen again; the new answer goes to the adverts.
  void ShowForm(const Callback& onComplete);
  // The privacy options are offered once a choice is stored.
  bool PrivacyOptionRequired() const;
  // A choice must still be asked for.
  bool IsConsentRequired() const;
  // Forgets the stored choice.
  void Reset();
  // Whether adverts may be requested: the player said yes.
  bool CanRequestAds() const;

  void RemapReferences(const CloneMap& map) override;

 private:
  void Ask(std::function<void()> answered);
};

// The consent screen: what personalised adverts are, and a yes and a no. Opening it prints
// "SCREEN consent".
class ConsentForm : public Component {
 public:
  SceneObject* root = nullptr;

  void Open(std::function<void(bool yes)> answered);
  // The screen's two buttons.
  void Answer(bool yes);
  bool open() const { return answered_ != nullptr; }

  void RemapReferences(const CloneMap& map) override;

 private:
  std::function<void(bool yes)> answered_;
};

}  // namespace fl
