#pragma once
// A component that writes each hook it receives into a shared journal, so a
// test can assert the exact order the engine calls them in.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace fl::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class HookRecorder : public Component {
 public:
  std::string label = "r";

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

// The journal entries for one label, in order.
inline std::vector<std::string> EntriesOf(const std::string& label) {
  std::vector<std::string> out;
  for (const auto& e : Journal())
    if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

}  // namespace fl::test
