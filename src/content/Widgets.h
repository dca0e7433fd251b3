#pragma once
// Small builders for the menus' widgets, laid out on a 1080 x 1920 portrait canvas: rectangles anchored
// at a point, labels, pictures that let touches through, and buttons with a caption or an icon that
// darken while pressed.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace fl {

class Button;
class Canvas;
class RectTransform;
class Scene;
class Sprite;
class Text;
class Transform;
namespace ui {
class Image;
}

namespace widgets {

using SpriteRef = std::shared_ptr<const Sprite>;

constexpr glm::vec4 INK{0.11f, 0.13f, 0.19f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 PALE{0.78f, 0.83f, 0.92f, 1.0f};
constexpr glm::vec4 NAVY{0.11f, 0.13f, 0.19f, 0.94f};
constexpr glm::vec4 SLATE{0.24f, 0.3f, 0.44f, 1.0f};
constexpr glm::vec4 ORANGE{1.0f, 0.56f, 0.16f, 1.0f};
constexpr glm::vec4 GREEN{0.15f, 0.62f, 0.32f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 DIM{0.04f, 0.05f, 0.09f, 0.68f};

Canvas& ScreenCanvas(Scene& scene, const std::string& name, Transform* parent, int sortingOrder);
RectTransform& Box(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
RectTransform& Centred(Scene& scene, const std::string& name, Transform& parent, glm::vec2 position,
                       glm::vec2 size);
RectTransform& Fill(Scene& scene, const std::string& name, Transform& parent,
                    glm::vec4 margins = glm::vec4(0.0f));
Text& Label(RectTransform& r, std::string text, int size, glm::vec4 colour = WHITE, bool bold = true);
ui::Image& Picture(RectTransform& r, SpriteRef sprite, glm::vec4 tint = WHITE);
// A pressable image; `press` runs on a tap.
Button& Pressable(RectTransform& r, SpriteRef sprite, glm::vec4 tint, std::function<void()> press);
// A flat button with a caption.
Button& TextButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const std::string& caption, int fontSize,
                   glm::vec4 colour, std::function<void()> press, Text** captionOut = nullptr);
// A round button with an icon.
Button& IconButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                   glm::vec2 position, float size, const SpriteRef& round, const SpriteRef& icon,
                   glm::vec4 colour, std::function<void()> press, ui::Image** iconOut = nullptr);

}  // namespace widgets
}  // namespace fl
