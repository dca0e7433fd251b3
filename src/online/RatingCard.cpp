/*
 * Runs the rating card through one answer per opening. Open keeps the caller's callback; Rate or
 * NotNow stores the answer and ends in Finish, which hides the card and calls back. While the card
 * is closed both do nothing, so a second press changes nothing.
 */
#include "online/RatingCard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"

namespace fl {

namespace {

// Also updates the live ProgressManager, so its copy agrees with the stored flag.
void RememberOpen(bool open) {
  PrefsX::SetBool("ratingOpen", open);
  const Scene* scene = Scene::Current();
  if (ProgressManager* progress = scene != nullptr ? scene->Find<ProgressManager>() : nullptr)
    progress->ratingOpen = open;
}

}  // namespace

bool RatingCard::open() const {
  return open_;
}

void RatingCard::Open(std::function<void()> done) {
  if (open_) {
    // One flow at a time: a second request is answered at once.
    Log::Error("Failed to launch review flow: the rating card is already open");
    if (done) done();
    return;
  }
  open_ = true;
  done_ = std::move(done);
  if (root != nullptr) root->SetActive(true);
}

void RatingCard::Rate(int stars) {
  if (!open_) return;
  Prefs::Transaction transaction;
  Prefs::SetInt("ratingStars", std::clamp(stars, 1, 5));
  RememberOpen(false);
  transaction.Commit();
  Log::MessageF("The player rated the game {} of 5", std::clamp(stars, 1, 5));
  Finish();
}

void RatingCard::NotNow() {
  if (!open_) return;
  RememberOpen(true);
  Finish();
}

void RatingCard::Finish() {
  open_ = false;
  if (root != nullptr) root->SetActive(false);
  // Taken out and cleared before the call, so a callback that opens the card again keeps its new
  // done_.
  std::function<void()> done = std::move(done_);
  done_ = nullptr;
  if (done) done();
}

void RatingCard::RemapReferences(const CloneMap& map) {
  map.Remap(root);
}

}  // namespace fl
