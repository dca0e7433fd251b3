/*
 * Runs two start-up sequences, each begun in its component's Awake and resumed frame by frame. The
 * splash shares waiting_ with the consent callback, which clears it. The loader polls a function
 * until it returns true.
 */
#include "frontend/SplashController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "frontend/SceneManager.h"
#include "frontend/ScreenReport.h"
#include "online/ConsentManager.h"

namespace fl {

void SplashController::Awake() {
  StartSequence(Splash(), "Splash");
}

Sequence SplashController::Splash() {
  ScreenReport::Shown("splash");
  // Set before GatherConsent, so a callback that answers at once is not overwritten, which would
  // keep the loop below waiting for good.
  waiting_ = true;
  ConsentManager* consent = ConsentManager::Instance();
  if (consent != nullptr) {
    consent->GatherConsent([this](bool success, const std::string& error) {
      if (!success) Log::ErrorF("ConsentManager failed to initialise: {}", error);
      waiting_ = false;
    });
  } else {
    Log::Error("ConsentManager failed to initialise: the scene has no consent step");
    waiting_ = false;
  }
  // An answer after 1 second still leaves the splash up for 3.5; one after 5 seconds holds it
  // until then.
  co_await WaitForSeconds{MIN_SECONDS};
  while (waiting_) co_await WaitForNextFrame{};
  if (privacyButton != nullptr)
    privacyButton->SetActive(consent != nullptr && consent->PrivacyOptionRequired());
  gameObject().SetActive(false);
  if (SceneManager* scenes = SceneManager::Instance()) scenes->SplashFinished();
}

void SplashController::RemapReferences(const CloneMap& map) {
  map.Remap(privacyButton);
}

void SwitchScene::Awake() {
  StartSequence(Load(), "Load");
}

Sequence SwitchScene::Load() {
  std::function<bool()> done;
  if (loader) done = loader(MAIN_SCENE);
  // An unset loader and one that returns an empty function both end here, with the boot camera and
  // this object kept.
  if (!done) {
    Log::ErrorF("There is no scene \"{}\" to load", MAIN_SCENE);
    co_return;
  }
  while (!done()) co_await WaitForNextFrame{};
  Log::Message("YOLO");
  if (cam != nullptr) gameObject().scene().Destroy(*cam);
  gameObject().scene().Destroy(gameObject());
}

void SwitchScene::RemapReferences(const CloneMap& map) {
  map.Remap(cam);
}

}  // namespace fl
