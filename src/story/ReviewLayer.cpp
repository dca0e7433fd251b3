/*
 * Stands in for a review screen with a sequence that runs on the owner and then calls back.
 */
#include "story/ReviewLayer.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace fl {

namespace {

Sequence ReportBack(std::function<void()> done) {
  // Without this wait, done could run before Open has returned.
  co_await WaitForNextFrame{};
  Log::Message("Review flow closed");
  if (done) done();
}

}  // namespace

void ReviewLayer::Open(Component& owner, std::function<void()> done) {
  Log::Message("Review flow opened");
  owner.StartSequence(ReportBack(std::move(done)), "ReviewLayer");
}

}  // namespace fl
