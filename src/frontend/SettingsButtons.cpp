#include "frontend/SettingsButtons.h"

#include "cameras/ColorCorrectionManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefs.h"
#include "engine/render/ColorCurves.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/MapSpawner.h"

namespace fl {

void SoundButton::SwitchState() {
  Prefs::SetInt("mute", Prefs::GetInt("mute", 0) == 1 ? 0 : 1);
  Refresh();
}

void SoundButton::Refresh() {
  const bool mute = Prefs::GetInt("mute", 0) == 1;
  if (icon != nullptr) icon->sprite = mute ? offSprite : onSprite;
  if (text != nullptr) text->text = mute ? offString : onString;
  Audio::SetMasterVolume(mute ? 0.0f : 1.0f);
}

void SoundButton::RemapReferences(const CloneMap& map) {
  map.Remap(icon);
  map.Remap(text);
}

void LightingButton::SwitchState() {
  Prefs::SetInt("lighting", Prefs::GetInt("lighting", 1) == 1 ? 0 : 1);
  Refresh();
}

void LightingButton::Refresh() {
  const bool lighting = Prefs::GetInt("lighting", 1) == 1;
  if (icon != nullptr) icon->sprite = lighting ? onSprite : offSprite;
  if (text != nullptr) text->text = lighting ? TEXT_ON : TEXT_OFF;
  if (line2 != nullptr) line2->text = TEXT_LINE_2;
  ColorCorrectionManager* grading = ColorCorrectionManager::Instance();
  if (grading == nullptr) return;
  if (grading->cc != nullptr) grading->cc->SetEnabled(lighting);
  if (grading->mapCC != nullptr)
    grading->mapCC->SetEnabled(lighting && MapSpawner::Current() == Mountain::story);
}

void LightingButton::RemapReferences(const CloneMap& map) {
  map.Remap(icon);
  map.Remap(text);
  map.Remap(line2);
}

}  // namespace fl
