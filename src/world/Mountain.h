#pragma once
// The three mountains of the map. The current one is the map builder's `currentMountain`, switched only
// through the screen flow, and read by nearly every part of the game.

namespace fl {

enum class Mountain { story = 0, challenge = 1, endless = 2 };

}  // namespace fl
