/*
 * Forwards each event straight to one listener held for the whole program; setting another
 * replaces it, and an empty one silences it.
 */
#include "hazards/ActorLog.h"

#include <utility>

namespace fl {

namespace {

ActorLog::Listener& TheListener() {
  static ActorLog::Listener listener;
  return listener;
}

}  // namespace

void ActorLog::SetListener(Listener listener) {
  TheListener() = std::move(listener);
}

void ActorLog::Tell(std::string_view actor, std::string_view event) {
  if (const Listener& listener = TheListener()) listener(actor, event);
}

}  // namespace fl
