#include "online/AdManager.h"

#include "engine/core/SceneObject.h"
#include "frontend/SceneManager.h"
#include "race/GM.h"
#include "story/LarryAdviceManager.h"

namespace fl {

void AdManager::DisplayRewardedAd() {
  // The reward goes where it was asked for: Larry's next advice on his screen, else a skipped run.
  LarryAdviceManager* larry = LarryAdviceManager::Instance();
  if (larry != nullptr && larry->gameObject().activeInHierarchy() && SceneManager::Instance() != nullptr &&
      SceneManager::Instance()->larryRoot != nullptr &&
      SceneManager::Instance()->larryRoot->activeInHierarchy()) {
    larry->StartAdvice(true);
    return;
  }
  if (GM* gm = GM::Instance()) gm->SkipLevel();
}

void AdManager::ShowAd(bool /*showCasino*/) {}

}  // namespace fl
