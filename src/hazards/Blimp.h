#pragma once
// The blimp prop of the challenge mountain; the race only parks it out of sight.

#include "engine/core/Component.h"

namespace fl {

class Blimp : public Component {};

}  // namespace fl
