/*
 * Decides once, on waking, whether a dense, wide screen renders at half size. The shared input
 * multiplier is doubled then even when no setter is installed.
 */
#include "frontend/PerformanceManager.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace fl {

void PerformanceManager::Awake() {
  const int width = Screen::width();
  const int height = Screen::height();
  if (!HalvesResolution(width, Screen::dpi())) return;
  inputMultiplier = 2.0f;
  if (setResolution) {
    setResolution(width / 2, height / 2, true);
  } else {
    Log::MessageF("A {}x{} screen at {:.0f} dpi renders at {}x{}", width, height, Screen::dpi(), width / 2,
                  height / 2);
  }
}

}  // namespace fl
