#include "online/ConsentManager.h"

namespace fl {

void ConsentManager::GatherConsent(const Callback& done) {
  gathered_ = true;
  if (done) done(true, {});
}

}  // namespace fl
