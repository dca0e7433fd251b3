#pragma once
// One of the story's characters as the scene's authors describe it: what the scripted skier wears when it
// plays the character, the portrait and name of the dialogue box, and the prop that stands beside the
// character when it is placed on the slope instead of skiing up. Indexed by CharacterEnum in the story's
// list of characters.

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "progress/ItemDefinitions.h"

namespace fl {

class SceneObject;

struct Character {
  HatDefinition hat;
  BodyDefinition body;
  GearDefinition gear;
  SpriteRef portrait;
  std::string name;
  // A template: the scripted skier makes its own copy beside itself. None: it stands alone.
  SceneObject* accompanyingObject = nullptr;
};

}  // namespace fl
