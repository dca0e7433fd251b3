#pragma once
// The widgets part of `fallline --demo`: a label set with both rich-text tags,
// a button that counts its presses (its label changes and it pulses through
// its animator), and a scroll view of runs that can be dragged and flicked.
// Everything sits on one screen canvas: the button in the top bar between the
// renderer demo's block and swatches, the label on a card below the physics
// crossing, and the scroll view in the bottom-right corner beside the gate.
// An event system is added if the scene has none. The screen canvases are
// drawn by CanvasRenderer::Install.

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"

namespace fl {

namespace widgets_demo {
// The label's object, and its colour where no tag changes it.
inline constexpr std::string_view LABEL_NAME = "Demo Label";
inline constexpr glm::vec4 LABEL_COLOUR{0.10f, 0.16f, 0.28f, 1.0f};
// The words inside the colour tag.
inline constexpr glm::vec4 TAGGED_COLOUR{0.85f, 0.20f, 0.15f, 1.0f};
inline constexpr std::string_view BUTTON_NAME = "Demo Button";
inline constexpr std::string_view SCROLL_NAME = "Demo Scroll View";
}  // namespace widgets_demo

void BuildWidgetsDemo(Scene& scene);

}  // namespace fl
