/*
 * Asks the player once about personalised adverts, keeps the answer in Prefs and passes it on to
 * the advert manager. GatherConsent and ShowForm both go through Ask, which stores the choice
 * before it runs the continuation, so the continuation can read the new answer with CanRequestAds.
 * The form holds the waiting callback from Open until Answer fires it.
 */
#include "online/ConsentManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "frontend/ScreenReport.h"
#include "online/AdManager.h"

namespace fl {

namespace {

AdManager* Ads() {
  const Scene* scene = Scene::Current();
  return scene != nullptr ? scene->Find<AdManager>() : nullptr;
}

}  // namespace

bool ConsentManager::IsConsentRequired() const {
  return !Prefs::HasKey(CHOICE_KEY);
}

bool ConsentManager::PrivacyOptionRequired() const {
  return Prefs::HasKey(CHOICE_KEY);
}

// With no stored choice the default 0 is read, so an unanswered question counts as a no.
bool ConsentManager::CanRequestAds() const {
  return Prefs::GetInt(CHOICE_KEY, 0) == 1;
}

void ConsentManager::Reset() {
  Prefs::DeleteKey(CHOICE_KEY);
}

void ConsentManager::Ask(std::function<void()> answered) {
  form->Open([answered = std::move(answered)](bool yes) {
    Prefs::SetInt(CHOICE_KEY, yes ? 1 : 0);
    Log::MessageF("Personalised adverts: {}", yes ? "yes" : "no");
    answered();
  });
}

// `done` gets true even after a no: success means the flow ended, not that adverts are allowed.
void ConsentManager::GatherConsent(const Callback& done) {
  auto finish = [this, done] {
    if (CanRequestAds()) {
      if (AdManager* ads = Ads()) ads->Initialise();
    }
    if (done) done(true, {});
  };
  if (!IsConsentRequired()) {
    finish();
    return;
  }
  if (form == nullptr) {
    // Nowhere to ask (a scene without the screens): no choice is made, and no advert is requested.
    Log::Message("No consent screen to ask on: adverts stay off");
    if (done) done(true, {});
    return;
  }
  Ask(finish);
}

void ConsentManager::ShowForm(const Callback& onComplete) {
  if (form == nullptr) {
    Log::Error("[GoogleConsentService] Show form error: there is no consent screen");
    if (onComplete) onComplete(false, "there is no consent screen");
    return;
  }
  // Opening again would overwrite the form's waiting callback, and the first caller would never
  // get its answer.
  if (form->open()) {
    Log::Error("[GoogleConsentService] Show form error: the consent screen is already open");
    if (onComplete) onComplete(false, "the consent screen is already open");
    return;
  }
  Ask([this, onComplete] {
    if (AdManager* ads = Ads()) ads->HandleChangeInConsent(CanRequestAds());
    if (onComplete) onComplete(true, {});
  });
}

void ConsentManager::RemapReferences(const CloneMap& map) {
  map.Remap(form);
}

void ConsentForm::Open(std::function<void(bool yes)> answered) {
  answered_ = std::move(answered);
  if (root != nullptr) root->SetActive(true);
  ScreenReport::Shown("consent");
}

void ConsentForm::Answer(bool yes) {
  if (!answered_) return;
  // Moved out and cleared before the call, so open() is already false inside the callback and a
  // second press does nothing.
  std::function<void(bool)> answered = std::move(answered_);
  answered_ = nullptr;
  if (root != nullptr) root->SetActive(false);
  answered(yes);
}

void ConsentForm::RemapReferences(const CloneMap& map) {
  map.Remap(root);
}

}  // namespace fl
