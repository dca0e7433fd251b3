#pragma once
// The props and looks of the slope as its authors set them up: the story's roadside billboard with its
// adverts (invented businesses of the mountain, each also as the locals defaced it), the challenge
// mountain's camera blimp with its shadow, and the snow's detail down the mountain (groomed, powder,
// wind-packed, sun crust). The art is in assets/art (the billboards in assets/art/billboard); the snow
// tiles and the deer are drawn by the scripts in tools/slopeart.

#include <string_view>

namespace fl {

class ArtLibrary;
class Billboard;
class ParticleSystem;
class Blimp;
class Scene;
class SceneObject;
class SnowDetail;
class Transform;

class SlopeArt {
 public:
  // The adverts, each with its defaced version "<name>_defaced".
  static constexpr std::string_view BILLBOARDS[] = {"billboard_cola", "billboard_yeti", "billboard_lodge",
                                                    "billboard_wax"};
  static constexpr float BILLBOARD_WIDTH = 5.5f;
  static constexpr std::string_view BLIMP = "blimp";
  static constexpr std::string_view BLIMP_SHADOW = "blimp_shadow";
  static constexpr float BLIMP_LENGTH = 5.5f;
  // The snow's looks, top of the story mountain first, and the first run of each.
  static constexpr std::string_view SNOW_LOOKS[] = {"snow_tile", "snow_powder", "snow_wind", "snow_crust"};
  static constexpr int SNOW_LOOK_FIRST_RUNS[] = {0, 150, 300, 450};
  // The storm's rain: big sheets of streaks, so the few a storm throws a second fill the view.
  static constexpr std::string_view RAIN = "rain_sheet";

  struct Props {
    Billboard* billboard = nullptr;
    Blimp* blimp = nullptr;
    SnowDetail* snow = nullptr;
  };

  static void AddArt(ArtLibrary& art);
  // The billboard and the blimp go under `gameRoot`, parked out of sight; the snow's looks go on the
  // background object `snow` (its renderer's tiled picture).
  static Props Build(Scene& scene, const ArtLibrary& art, Transform& gameRoot, SceneObject& snow);
  // The look of the skier's storm rain: sheets of streaks coming down all over the view and falling down it
  // whatever the skier's speed. How much falls is the storm's size.
  static void DressRain(ParticleSystem& rain, const ArtLibrary& art);
};

}  // namespace fl
