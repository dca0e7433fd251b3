#pragma once
// Larry's advice screen as its authors set it up: a card over the dimmed map with his portrait and
// name, the chat line he types, and the advice button. A tap beside the card (or the back key) goes
// on or closes it. Builds the LarryAdviceManager on the managers' object, with the advice book read
// from the assets.

namespace fl {

class ArtLibrary;
class LarryAdviceManager;
class Scene;
class SceneObject;
class Transform;

struct AdviceScreen {
  static constexpr const char* ALIVE_PORTRAIT = "larry_advice";
  static constexpr const char* GHOST_PORTRAIT = "larry_ghost";

  SceneObject* root = nullptr;
  LarryAdviceManager* manager = nullptr;

  static void AddArt(ArtLibrary& art);
  static AdviceScreen Build(Scene& scene, const ArtLibrary& art, Transform& canvas, SceneObject& managers);
};

}  // namespace fl
