#pragma once
// The catalogue records of the skier's cosmetic items: a hat, a body (suit, gloves and boots) and
// gear (skis and poles). The catalogue itself is authored; the wardrobe fills it in.

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace fl {

struct HatDefinition {
  std::string itemName;
  SpriteRef hatMain, hatDetail, hatDetailBack, detailMask, detailBackMask;
  SpriteRef shopSprite;
  glm::vec4 shopColour{1.0f};
};

struct BodyDefinition {
  std::string itemName;
  SpriteRef tex;  // the body's facing strip
  glm::vec4 gloveColour{1.0f};
  glm::vec4 bootColour{1.0f};
  glm::vec4 shopColour{1.0f};
};

struct GearDefinition {
  std::string itemName;
  SpriteRef leftSki, rightSki;
  glm::vec4 leftSkiColour{1.0f};
  glm::vec4 rightSkiColour{1.0f};
  glm::vec4 poleColour{1.0f};
  glm::vec4 shopColour{1.0f};
};

}  // namespace fl
