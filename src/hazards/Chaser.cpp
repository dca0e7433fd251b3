#include "hazards/Chaser.h"

namespace fl {

// The chaser's footprints come with the yeti.
void Chaser::RecycleFP() {}

}  // namespace fl
