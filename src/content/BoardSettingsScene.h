#pragma once
// The race board's settings page: its address and the player's name on it, each a row that opens the
// keys (BoardSettings decides what may be kept). Built over the settings like the comfort page.

namespace fl {

class ArtLibrary;
class Scene;
class SceneObject;
class Transform;

namespace BoardSettingsScene {

// The page, hidden, under `settings`; its back button hides it again.
SceneObject& Build(Scene& scene, const ArtLibrary& art, Transform& settings);

}  // namespace BoardSettingsScene
}  // namespace fl
