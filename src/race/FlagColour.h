#pragma once
// The kinds of gate flag: a red flag is passed on its left, a blue flag on its right, and a finish line
// anywhere along it.

namespace fl {

enum class FlagColour { red = 0, blue = 1, finish = 2 };

}  // namespace fl
