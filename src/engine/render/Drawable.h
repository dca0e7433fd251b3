#pragma once
// The base of everything the renderer draws in the world: sprites, trails and
// particle systems. Each has a material and a sorting order; the renderer
// draws them back to front by world z (larger z is farther), then by sorting
// order, then in the order they were made, so the picture is the same every
// run.
//
// Drawing is two steps per frame and camera: Prepare works out where the
// drawable lies (so the renderer can skip what the camera cannot see), Draw
// appends its geometry.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace fl {

// An axis-aligned rectangle in world units.
struct WorldRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Overlaps(const WorldRect& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

class Drawable : public Component {
 public:
  Drawable();
  Drawable(const Drawable& other);
  ~Drawable() override;

  int sortingOrder = 0;

  // The renderer's own material; changes affect only this renderer.
  Material* material() { return &material_; }
  const Material& sharedMaterial() const { return material_; }
  void SetMaterial(const Material& m) { material_ = m; }

  // Increases with every drawable made (copies included): the last tie-break.
  uint64_t creationOrder() const { return creationOrder_; }

  // Works out this frame's geometry; false when there is nothing to draw.
  // `bounds` receives the world rectangle it covers.
  virtual bool Prepare(WorldRect& bounds) = 0;
  // Appends the geometry worked out by the last Prepare.
  virtual void Draw(DrawList& list) = 0;

  // Every drawable alive, in no particular order (templates and switched-off
  // ones included; the renderer filters).
  static const std::vector<Drawable*>& All();

 protected:
  Material material_;

 private:
  void Register();
  uint64_t creationOrder_ = 0;
  size_t registryIndex_ = 0;
};

}  // namespace fl
