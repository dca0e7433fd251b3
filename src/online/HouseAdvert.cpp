/*
 * Shows one of the game's own adverts with a countdown and reports through a callback whether it
 * was watched to the end. Show arms the state, Update runs the time down and swaps skip for close,
 * and both buttons end in Finish.
 */
#include "online/HouseAdvert.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "frontend/ScreenReport.h"

namespace fl {

namespace {

void SetOn(SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}

}  // namespace

void HouseAdvert::Show(int advert, bool rewarded, Closed closed) {
  // A call during an advert is dropped, and its callback never runs.
  if (showing_) return;
  showing_ = true;
  rewarded_ = rewarded;
  closed_ = std::move(closed);
  remaining_ = WATCH_SECONDS;
  // No real second is -1, so the ShowCountdown call below always refreshes the label.
  shownSecond_ = -1;
  if (advert >= 0 && advert < advertCount()) {
    const auto& [title, text] = adverts[static_cast<size_t>(advert)];
    if (headline != nullptr) headline->text = title;
    if (line != nullptr) line->text = text;
  }
  SetOn(root, true);
  SetOn(closeButton, false);
  SetOn(skipButton, rewarded);
  ShowCountdown();
  Log::MessageF("House advert {} shown ({})", advert, rewarded ? "rewarded" : "interstitial");
  ScreenReport::Shown("advert");
}

void HouseAdvert::Update() {
  if (!showing_ || remaining_ <= 0.0f) return;
  // Unscaled time keeps the countdown running while game time is paused.
  remaining_ -= Time::unscaledDeltaTime();
  if (remaining_ <= 0.0f) {
    remaining_ = 0.0f;
    SetOn(closeButton, true);
    SetOn(skipButton, false);
  }
  ShowCountdown();
}

void HouseAdvert::ShowCountdown() {
  // Rounded up: 0.2 seconds left still reads 1, and the label empties only at 0.
  const int second = static_cast<int>(std::ceil(remaining_));
  if (second == shownSecond_) return;
  shownSecond_ = second;
  if (countdown == nullptr) return;
  countdown->text = second > 0 ? (rewarded_ ? "REWARD IN " : "CLOSE IN ") + std::to_string(second) : "";
}

void HouseAdvert::Close() {
  // The close button only comes once the countdown is over; an early press is a skip.
  Finish(remaining_ <= 0.0f);
}

void HouseAdvert::Skip() {
  Finish(false);
}

void HouseAdvert::Finish(bool watched) {
  if (!showing_) return;
  showing_ = false;
  SetOn(root, false);
  // Taken out before the call, so the callback may itself show another advert.
  Closed closed = std::move(closed_);
  closed_ = nullptr;
  if (closed) closed(watched);
}

void HouseAdvert::RemapReferences(const CloneMap& map) {
  map.Remap(root);
  map.Remap(headline);
  map.Remap(line);
  map.Remap(countdown);
  map.Remap(closeButton);
  map.Remap(skipButton);
}

}  // namespace fl
