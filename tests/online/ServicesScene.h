#pragma once
// A small scene with the game services' managers, woken as the game wakes them, over the store in memory
// and a fake clock set before they wake.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "online/ServiceReport.h"
#include "online/SocialManager.h"
#include "race/GM.h"
#include "world/MapSpawner.h"

namespace fl::test {

struct ServicesScene {
  explicit ServicesScene(std::int64_t unixSeconds = 1'800'000'000, bool clearStore = true)
      : clock(unixSeconds) {
    Log::SetConsole(false);
    if (clearStore) Prefs::DeleteAll();
    ServiceReport::SetListener([this](const std::string& line) { lines.push_back(line); });
    SceneObject& managers = engine.scene().CreateObject("managers");
    managers.SetActive(false);
    map = &managers.AddComponent<MapSpawner>();
    gm = &managers.AddComponent<GM>();
    social = &managers.AddComponent<SocialManager>();
    managers.SetActive(true);
  }
  ~ServicesScene() { ServiceReport::SetListener(nullptr); }

  FakeClock clock;
  Engine engine;
  MapSpawner* map = nullptr;
  GM* gm = nullptr;
  SocialManager* social = nullptr;
  std::vector<std::string> lines;
};

}  // namespace fl::test
