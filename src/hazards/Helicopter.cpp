#include "hazards/Helicopter.h"

namespace fl {

// The helicopter comes with the final runs.
void Helicopter::ResetHelicopter() {}

}  // namespace fl
