#pragma once
// The look of the snow under the slope as the skier goes down the mountain: groomed pistes near the top,
// then fresh powder, then snow the wind has packed into ridges, then the sun crust of the lower slopes. The
// colour grade of the hour is laid over whichever it is; this only changes the snow's own detail.
//
// Each frame it looks at the run being played and its mountain and, only when the look should change,
// puts the look's tile into the background renderer's "_MainTex" (its tiling and scrolling stay as they
// are). The challenge and endless mountains have a look of their own. It never touches the course.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace fl {

class Sprite;
class SpriteRenderer;

class SnowDetail : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;
  struct Look {
    int firstRun = 0;  // the first story run (0 is the first) this look is shown on
    SpriteRef tile;
  };

  // Authored: the background renderer, the story mountain's looks by their first run (in rising order),
  // and the looks of the other two mountains (none keeps the tile that is showing).
  SpriteRenderer* snowRenderer = nullptr;
  std::vector<Look> depthLooks;
  SpriteRef challengeTile;
  SpriteRef endlessTile;

  // The tile for a run of a mountain (0 story, 1 challenge, 2 endless); none when no look is authored.
  SpriteRef TileFor(int mountain, int run) const;
  // The tile now shown.
  const SpriteRef& shown() const { return shown_; }

  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  SpriteRef shown_;
};

}  // namespace fl
