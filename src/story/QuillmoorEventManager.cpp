#include "story/QuillmoorEventManager.h"

namespace fl {

// No clues are authored yet.
void QuillmoorEventManager::NextLevel(int /*level*/, float /*startPoint_x*/, float /*startPoint_y*/) {}
void QuillmoorEventManager::ClearClues() {}

}  // namespace fl
