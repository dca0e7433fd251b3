/*
 * Shows the level loader's message over the race when there is no run to play. Build makes a
 * hidden band and label under a holder and gives them to the component on that holder; Update then
 * polls the loader and the game state, picks the text and switches the band. The component must
 * stay off the band itself, because the band is what gets deactivated.
 */
#include "content/TableProblemNotice.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

constexpr glm::vec4 BAND{0.11f, 0.13f, 0.19f, 0.9f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int FONT_SIZE = 64;

}  // namespace

bool TableProblemNotice::CurrentMountainHasNoRuns() {
  const LevelLoader* loader = LevelLoader::Instance();
  // A problem alone is not enough: if the loader still has runs, this stays false.
  return loader != nullptr && !loader->tableProblem.empty() && loader->LevelCount() == 0;
}

bool TableProblemNotice::CurrentRunRefused() {
  const LevelLoader* loader = LevelLoader::Instance();
  const GM* gm = GM::Instance();
  // The endless mountain is ruled out before gm->currentLevel is looked up as a table row.
  return loader != nullptr && gm != nullptr && MapSpawner::Current() != Mountain::endless &&
         !loader->RunProblem(gm->currentLevel).empty();
}

void TableProblemNotice::Update() {
  if (panel == nullptr) return;
  const bool noRuns = CurrentMountainHasNoRuns();
  const bool show = noRuns || CurrentRunRefused();
  // The loader needs no null test here, since noRuns can be true only when it exists. When both
  // conditions hold, the table's message wins over the run's.
  if (show && label != nullptr)
    label->text = noRuns ? LevelLoader::Instance()->tableProblem : std::string(LevelLoader::TEXT_RUN_PROBLEM);
  if (panel->activeSelf() != show) panel->SetActive(show);
}

TableProblemNotice& TableProblemNotice::Build(Scene& scene, Transform& canvas) {
  SceneObject& holder = scene.CreateObject("Table Problem", &canvas);
  auto& notice = holder.AddComponent<TableProblemNotice>();

  auto& band = scene.CreateObject("Table Problem Band", &holder.transform()).AddComponent<RectTransform>();
  // Anchors from 0 to 1 stretch the band across the canvas, so its own width is 0 and its height
  // alone is given.
  band.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  band.pivot = {0.5f, 0.5f};
  band.anchoredPosition = {0.0f, 0.0f};
  band.sizeDelta = {0.0f, 420.0f};
  auto& image = band.gameObject().AddComponent<ui::Image>(nullptr, BAND);
  // It covers the race but must not swallow the touches that take the player back to the map.
  image.raycastTarget = false;

  auto& text = scene.CreateObject("Table Problem Text", &band.transform()).AddComponent<RectTransform>();
  text.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  text.pivot = {0.5f, 0.5f};
  text.anchoredPosition = {0.0f, 0.0f};
  text.sizeDelta = {960.0f, 380.0f};
  Text& label = text.gameObject().AddComponent<Text>(std::string(LevelLoader::TEXT_TABLE_PROBLEM), FONT_SIZE);
  label.fontStyle = FontStyle::Bold;
  label.alignment = HorizontalAlign::Center;
  label.verticalAlignment = VerticalAlign::Middle;
  label.color = WHITE;
  label.raycastTarget = false;

  notice.panel = &band.gameObject();
  notice.label = &label;
  band.gameObject().SetActive(false);
  return notice;
}

}  // namespace fl
