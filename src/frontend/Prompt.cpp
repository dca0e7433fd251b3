/*
 * Shows and hides the message box. Both widgets are optional, and the message is logged either
 * way.
 */
#include "frontend/Prompt.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "frontend/ScreenReport.h"

namespace fl {

void Prompt::DisplayPrompt(const std::string& s) {
  if (message != nullptr) message->text = s;
  if (promptRoot != nullptr) promptRoot->SetActive(true);
  Log::MessageF("Prompt: {}", s);
  ScreenReport::Shown("prompt");
}

void Prompt::ClosePrompt() {
  if (promptRoot != nullptr) promptRoot->SetActive(false);
}

bool Prompt::open() const {
  // Asks for the state in the hierarchy, so a box under a switched-off parent counts as closed.
  return promptRoot != nullptr && promptRoot->activeInHierarchy();
}

void Prompt::RemapReferences(const CloneMap& map) {
  map.Remap(message);
  map.Remap(promptRoot);
}

}  // namespace fl
