#pragma once
// The small life of the slope as its authors set it up: the ski trail's mark template (three pictures of
// packed snow) handed to the trail maker.

#include <string_view>

namespace fl {

class ArtLibrary;
class PathMaker;
class Scene;
class SceneObject;
class Transform;

class SlopeLife {
 public:
  static constexpr std::string_view TRAIL_MARKS[] = {"trail_mark_1", "trail_mark_2", "trail_mark_3"};
  // World size of a mark: one unit of height, as the trail lays them.
  static constexpr float TRAIL_MARK_UNITS = 1.0f;

  static void AddArt(ArtLibrary& art);
  // The mark template, its pool and where marks are laid.
  static void BuildTrail(Scene& scene, const ArtLibrary& art, PathMaker& maker, Transform& gameRoot);
};

}  // namespace fl
