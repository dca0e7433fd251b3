#pragma once
// Shows the widgets under it only inside its own rectangle, and lets them be
// touched only there: the window of a scroll view.

#include "engine/core/Component.h"

namespace fl {

class RectMask2D : public Component {};

}  // namespace fl
