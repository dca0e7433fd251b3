/*
 * Backs the settings' buttons with the preference store. The switches and choices write the new
 * value first and then call Refresh, which reads it back to update the words, icons and effects,
 * so the store is the one source of their state. The save buttons work in two steps: AskImport
 * reads the newest file and remembers its path, then ConfirmImport applies it or CancelImport
 * forgets it.
 */
#include "frontend/SettingsButtons.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "cameras/ColorCorrectionManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorCurves.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ComfortSettings.h"
#include "progress/ProgressManager.h"
#include "progress/SaveShelf.h"
#include "skier/Player.h"
#include "world/MapSpawner.h"

namespace fl {

// A missing preference counts as 0, sound on, so the first press mutes.
void SoundButton::SwitchState() {
  Prefs::SetInt("mute", Prefs::GetInt("mute", 0) == 1 ? 0 : 1);
  Refresh();
}

// Also applies the volume, so creating or showing the button puts the stored setting into effect
// as well as drawing it.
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
  // The default of 1 has to match the one in Refresh, or the first press on a fresh store would
  // not change what is shown.
  Prefs::SetInt("lighting", Prefs::GetInt("lighting", 1) == 1 ? 0 : 1);
  Refresh();
}

void LightingButton::Refresh() {
  const bool lighting = Prefs::GetInt("lighting", 1) == 1;
  if (icon != nullptr) icon->sprite = lighting ? onSprite : offSprite;
  if (text != nullptr) text->text = lighting ? TEXT_ON : TEXT_OFF;
  if (line2 != nullptr) line2->text = TEXT_LINE_2;
  ColorCorrectionManager* grading = ColorCorrectionManager::Instance();
  // The words and icon are set before this point, so they are right even in a scene without colour
  // grading.
  if (grading == nullptr) return;
  if (grading->cc != nullptr) grading->cc->SetEnabled(lighting);
  // The map's grading needs both the setting and the story mountain; on the other mountains it is
  // switched off even with the cycle on.
  if (grading->mapCC != nullptr)
    grading->mapCC->SetEnabled(lighting && MapSpawner::Current() == Mountain::story);
}

void LightingButton::RemapReferences(const CloneMap& map) {
  map.Remap(icon);
  map.Remap(text);
  map.Remap(line2);
}

// With values 1, 2, 3 and default 2, a stored 7 reads as 2. The store itself is not corrected
// until the next press.
int SettingChoice::Value() const {
  const int v = Prefs::GetInt(key, defaultValue);
  return std::find(values.begin(), values.end(), v) != values.end() ? v : defaultValue;
}

void SettingChoice::SwitchState() {
  if (values.empty()) return;
  auto at = std::find(values.begin(), values.end(), Value());
  // From 3 in the list 1, 2, 3 the press goes round to 1. A default missing from the list also
  // leads to the first value.
  const int next = at == values.end() || at + 1 == values.end() ? values.front() : *(at + 1);
  Prefs::SetInt(key, next);
  Refresh();
  // Called last, so the callback finds the new value already stored.
  if (onChange) onChange();
}

void SettingChoice::Refresh() {
  const int v = Value();
  // The number itself is the fallback for a value that has no name, as when `names` is shorter
  // than `values`.
  std::string name = std::to_string(v);
  for (size_t i = 0; i < values.size() && i < names.size(); ++i)
    if (values[i] == v) name = names[i];
  if (text != nullptr) text->text = label + ": " + name;
  if (preview != nullptr)
    preview->SetLocalRotation(glm::angleAxis(glm::radians(PreviewDegrees(v)), glm::vec3(0.0f, 0.0f, 1.0f)));
}

float SettingChoice::PreviewDegrees(int percent) {
  // 150 percent is passed as a factor of 1.5, with a fixed slide of 0.25. Using the skier's own
  // formula keeps the preview in step with the steering.
  return -Player::HoldSlideDegrees(0.25f, static_cast<float>(percent) / 100.0f);
}

void SettingChoice::RemapReferences(const CloneMap& map) {
  map.Remap(text);
  map.Remap(preview);
}

// Showing the settings again starts afresh: a question left open earlier is dropped together with
// its file.
void SaveButtons::OnEnable() {
  if (confirm != nullptr) confirm->SetActive(false);
  if (status != nullptr) status->text.clear();
  pending_.clear();
}

void SaveButtons::Export() {
  const SaveFile::Result r = SaveShelf::Export(std::time(nullptr));
  if (status != nullptr) status->text = r.ok ? "SAVED TO THE SAVES FOLDER" : r.message;
  if (r.ok)
    Log::Message(r.message);
  else
    Log::Warning(r.message);
}

void SaveButtons::AskImport() {
  const auto newest = SaveShelf::Newest();
  if (!newest) {
    if (status != nullptr) status->text = "NO SAVE IN THE SAVES FOLDER";
    return;
  }
  std::string error;
  const auto contents = SaveFile::Read(*newest, error);
  if (!contents) {
    // A bad file changes nothing: the player reads why.
    if (status != nullptr) status->text = error;
    Log::WarningF("The save {} was refused: {}", newest->string(), error);
    return;
  }
  // Set only once the file has been read successfully, so the question is about a file that could
  // be opened.
  pending_ = newest->string();
  if (confirmText != nullptr)
    confirmText->text = fmt::format(
        "REPLACE YOUR PROGRESS WITH THE SAVE OF {}?\nIT HOLDS RUN {} AND {} COINS;\n"
        "YOU HAVE RUN {} AND {} COINS.",
        contents->written, std::max(contents->latestRun, 1), contents->coins,
        Prefs::GetInt("currentHighestLevel", 0) + 1, Prefs::GetInt("currency", 0));
  if (confirm != nullptr) confirm->SetActive(true);
}

void SaveButtons::ConfirmImport() {
  if (confirm != nullptr) confirm->SetActive(false);
  // With no file waiting, a confirmation does nothing; a second press ends here because the path
  // is cleared below.
  if (pending_.empty()) return;
  std::string error;
  // Read again: the file may have changed while the question was up.
  const auto contents = SaveFile::Read(pending_, error);
  pending_.clear();
  // A failed read becomes a failed result carrying its reason, so both kinds of failure share the
  // reporting below and Apply is not called.
  SaveFile::Result r = contents ? SaveFile::Apply(*contents) : SaveFile::Result{false, error};
  if (r.ok) {
    // The game's own copy of the progress reads the new store.
    if (ProgressManager* progress = ProgressManager::Instance()) {
      // Run by hand in the usual order of a component's start, Awake before Start, and only after
      // the store has been replaced.
      progress->Awake();
      progress->Start();
    }
    Log::Message(r.message);
  } else {
    Log::Warning(r.message);
  }
  if (status != nullptr) status->text = r.ok ? "THE SAVE IS YOUR PROGRESS NOW" : r.message;
}

// The store is untouched until ConfirmImport, so forgetting the path is all the undoing needed.
void SaveButtons::CancelImport() {
  if (confirm != nullptr) confirm->SetActive(false);
  pending_.clear();
  if (status != nullptr) status->text = "YOUR PROGRESS IS AS IT WAS";
}

void SaveButtons::RemapReferences(const CloneMap& map) {
  map.Remap(status);
  map.Remap(confirm);
  map.Remap(confirmText);
}

}  // namespace fl
