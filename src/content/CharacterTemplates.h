#pragma once
// The characters of the slope as the scene's authors set them up: the scripted second skier (the player's
// look, its own trail), the wreck it leaves when the yeti eats it, the chaser templates (the yeti and the
// bear, with their footprints, run and roar clips and snow bursts), the story's helicopter, and the
// gunship template with its crosshair, rope, agent, tracer and blast. The helicopter, the skier and the
// wreck are single objects parked out of sight; the chasers and the gunship come from their pools.

namespace fl {

class ArtLibrary;
class Chaser;
class Corpse;
class Helicopter;
class PlayerAI;
class Scene;
class SceneObject;
class Targeter;
class Transform;

class CharacterTemplates {
 public:
  PlayerAI* skier = nullptr;
  Corpse* corpse = nullptr;
  Helicopter* helicopter = nullptr;
  SceneObject* yetiTemplate = nullptr;     // a Chaser
  SceneObject* bearTemplate = nullptr;     // a Chaser, the bear's look
  SceneObject* pursuerTemplate = nullptr;  // a Yeti: the simple pursuer
  SceneObject* gunshipTemplate = nullptr;  // a Targeter

  static void AddArt(ArtLibrary& art);
  // Everything goes under `root`, the game root.
  static CharacterTemplates Build(Scene& scene, const ArtLibrary& art, Transform& root);
};

}  // namespace fl
