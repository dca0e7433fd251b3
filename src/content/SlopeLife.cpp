/*
 * Registers the trail's pictures and builds the template that the path maker lays from. AddArt has
 * to run before BuildTrail, which looks the same names up in the library.
 */
#include "content/SlopeLife.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "world/PathMaker.h"

namespace fl {

void SlopeLife::AddArt(ArtLibrary& art) {
  for (std::string_view name : TRAIL_MARKS)
    art.AddSvg(std::string(name), std::string(name) + ".svg", TRAIL_MARK_UNITS);
}

void SlopeLife::BuildTrail(Scene& scene, const ArtLibrary& art, PathMaker& maker, Transform& gameRoot) {
  SceneObject& mark = scene.CreateTemplate("Trail Mark");
  // The first picture is the starting sprite; the tile holds all three in spriteArray.
  mark.AddComponent<SpriteRenderer>(art.Get(TRAIL_MARKS[0]));
  PathTile& tile = mark.AddComponent<PathTile>();
  for (std::string_view name : TRAIL_MARKS) tile.spriteArray.push_back(art.Get(name));
  maker.pathTileTemplate = &mark;
  maker.gameRoot = &gameRoot;
}

}  // namespace fl
