#include "hazards/Billboard.h"

namespace fl {

// The billboard's pictures come with the story events.
void Billboard::AssignSprite() {}

}  // namespace fl
