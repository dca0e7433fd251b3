#pragma once
// Packs many small images into the pages of one texture, so the slope's trees,
// flags and rocks draw in a handful of draw calls. Pages are the layers of one
// array texture; every sprite keeps its page as its layer.
//
// Images are placed on shelves, tallest first, in a fixed order, so the same
// art always packs the same way. Each image gets a border of its own edge
// pixels so linear filtering never pulls in a neighbour. An atlas that fits on
// one page gets a page only as big as its shelves, not a whole page size.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace fl {

class TextureAtlas {
 public:
  explicit TextureAtlas(std::string name, int pageSize = 1024, int padding = 2);

  // Queues an image; the sprite exists after Build().
  void Add(std::string name, Image image, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  // Packs everything added so far into a new texture and makes the sprites.
  // Sprites of an earlier build stay valid (they keep their own texture).
  void Build();
  // Lets go of the images added so far (they are on the pages now); a later
  // Build packs only what is added after this.
  void ReleaseSources();

  // Where each image added went in the last Build, in the order added.
  struct Placement {
    int page, x, y;
  };
  const std::vector<Placement>& placements() const { return placements_; }
  // The pages of the last Build (empty once uploaded and freed).
  std::vector<const Image*> pages() const;

  // A sprite of pages packed earlier.
  struct PackedSprite {
    std::string name;
    glm::ivec4 rect;  // x, y, width, height on its page
    int page;
    glm::vec2 pivot;
    float pixelsPerUnit;
  };
  // Takes pages a Build made before (kept on disk, say) and their sprites instead of packing anew.
  // Nothing must be waiting to be built.
  void Restore(std::vector<Image> pages, std::vector<PackedSprite> sprites);

  // The sprite of that name from the last build, or null.
  SpriteRef Get(std::string_view name) const;
  const std::vector<SpriteRef>& sprites() const { return sprites_; }
  const TexturePtr& texture() const { return texture_; }
  int pageCount() const { return texture_ ? texture_->layerCount() : 0; }
  int pageSize() const { return pageSize_; }
  const std::string& name() const { return name_; }

 private:
  struct Entry {
    std::string name;
    Image image;
    glm::vec2 pivot;
    float pixelsPerUnit;
  };

  std::string name_;
  int pageSize_;
  int padding_;
  std::vector<Entry> entries_;
  void SetTexture(std::vector<Image> pages);

  std::vector<Placement> placements_;
  std::vector<SpriteRef> sprites_;
  std::map<std::string, SpriteRef, std::less<>> byName_;
  TexturePtr texture_;
};

}  // namespace fl
