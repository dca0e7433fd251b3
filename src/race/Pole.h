#pragma once
// One gate flag of a course. Each frame a gate not yet passed watches the skier's shadow (the ground
// point under the skier, so a skier in the air over a cliff is judged where it will land): once the
// shadow is more than CROSSING_MARGIN below the gate, the crossing is judged against the gate's side.
// Red flags are passed on their left, blue on their right; a finish line cannot be missed. A flag the
// skier brushes past is knocked over.
//
// Gates are pooled: they reset themselves whenever they are switched on, and the race resets the ones
// below the start point on a retry.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "race/FlagColour.h"

namespace fl {

class Sprite;
class SpriteRenderer;
class ZDepthStatic;

class Pole : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  // From this run on the gates have their normal look; below it, the tutorial look.
  static constexpr int FIRST_NORMAL_LOOK_LEVEL = 10;
  // The shadow must be this far below the gate before the crossing is judged.
  static constexpr float CROSSING_MARGIN = 0.2f;
  // Only a skier lower than this above its shadow can knock a flag over.
  static constexpr float CLIP_HEIGHT = 0.8f;
  // Achievement for brushing a flag down.
  static constexpr int CLIP_ACHIEVEMENT = 20;

  // How a crossing reads.
  enum class Judgement {
    Good,   // passed on the correct side
    Miss,   // passed on the wrong side
    Again,  // exactly on the edge (or a miss in mid-air): judged again next frame
  };

  bool passed = false;              // the skier has crossed this gate's line
  float timeExtensionValue = 0.0f;  // seconds a finish line adds on the endless mountain
  FlagColour colour = FlagColour::red;
  SpriteRef defaultSprite;               // current upright look
  SpriteRef downSprite;                  // current knocked-down look
  SpriteRef normSprite, normDownSprite;  // from run 10 on (authored)
  SpriteRef tutSprite, tutDownSprite;    // below run 10 (authored)
  SpriteRenderer* finishLine = nullptr;  // the line a finish gate draws (authored)
  Material endlessLineMat;               // the finish line on the endless mountain (authored)
  Material regualarLineMat;              // elsewhere (authored)
  float width = 1.4f;                    // within this diameter the skier knocks the flag over
  float generosityWidth = 0.25f;         // tolerance in x when judging the side

  // Placement: sets the extension value, resets the gate and refreshes its depth.
  void Init(float timeExtensionValue);
  // Upright again, not passed, with the look of the current run.
  void ResetLevel();
  // Knocks the flag over (unless the skier is high in the air), mirrored when the skier went past on
  // the side that pushes it the other way.
  void ClipFlag();

  // The judgement of a crossing with the shadow at x sx for a gate at x gx, before the mid-air rule.
  static Judgement Judge(FlagColour colour, float sx, float gx, float generosityWidth);

  SpriteRenderer* spriteRenderer() const { return spriteRenderer_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // The crossing of this frame, once the shadow is below the gate.
  void JudgeCrossing();
  void OnGoodCrossing(float shadowDistance);
  void OnMiss(float shadowDistance);
  void ShowSprite(const SpriteRef& sprite);

  ZDepthStatic* zDepth_ = nullptr;
  SpriteRenderer* spriteRenderer_ = nullptr;
};

}  // namespace fl
