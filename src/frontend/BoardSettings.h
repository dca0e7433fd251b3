#pragma once
// The race board's page of the settings: the board's address (the "board" setting; empty keeps the times
// on this device) and the name the board shows for the player ("boardName"). A press on either row opens
// the keys below it with the value as a draft; SAVE keeps the draft only when it may be kept, and the line
// under the draft says why not (a name is 1 to 16 printable characters with no markup; an address is
// http://HOST or http://HOST:PORT). The address is taken up at the game's next start, the name at once.

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace fl {

class SceneObject;
class Text;

class BoardSettings : public Component {
 public:
  enum class Field { None, Address, Name };

  static constexpr std::size_t MAX_ADDRESS_LENGTH = 64;
  static constexpr const char* NO_ADDRESS = "NONE (TIMES STAY ON THIS DEVICE)";
  static constexpr const char* SAVED_ADDRESS = "SAVED: USED FROM THE GAME'S NEXT START";
  static constexpr const char* SAVED_NAME = "SAVED";

  Text* addressText = nullptr;
  Text* nameText = nullptr;
  SceneObject* editor = nullptr;  // the draft, its feedback line and the keys
  Text* fieldText = nullptr;      // what is being edited
  Text* draftText = nullptr;
  Text* feedbackText = nullptr;
  Text* shiftText = nullptr;  // the case key's caption

  void EditAddress();
  void EditName();
  // A key's character, in the case the case key shows for letters.
  void Type(char c);
  void Delete();
  void Clear();
  void SwitchCase();
  // Keeps the draft when it may be kept and closes the keys; otherwise says why and keeps them open.
  void Save();
  void Cancel();
  void Refresh();

  Field editing() const { return editing_; }
  const std::string& draft() const { return draft_; }

  // Empty when `url` may be the board's address (empty too: no board); otherwise why not, for the player.
  static std::string AddressProblem(std::string_view url);

  void Awake() override { Refresh(); }
  void OnEnable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Open(Field field, std::string value);
  void ShowDraft();

  Field editing_ = Field::None;
  std::string draft_;
  bool upper_ = true;
};

}  // namespace fl
