/*
 * Edits two stored settings through one shared draft. Open picks the field and fills the draft,
 * the key handlers change only the draft, and Save checks it before writing it to the preferences.
 * The field being edited doubles as the page's state: while it is None the keys are hidden, and
 * typing and saving do nothing. Refresh redraws the rows from the stored values and ShowDraft
 * redraws the line being typed, so an unsaved draft never appears in the rows.
 */
#include "frontend/BoardSettings.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "online/BoardClient.h"
#include "online/BoardWire.h"

namespace fl {

namespace {

constexpr glm::vec4 FEEDBACK_BAD{1.0f, 0.45f, 0.4f, 1.0f};
constexpr glm::vec4 FEEDBACK_GOOD{0.55f, 0.9f, 0.6f, 1.0f};

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// outside ASCII can have.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void Say(Text* text, const std::string& words, glm::vec4 colour) {
  if (text == nullptr) return;
  text->text = words;
  text->color = colour;
}

}  // namespace

// Checks from left to right and returns the first problem found. After the scheme, "board:8080/"
// loses its slash and splits at the colon into the host "board" and the port "8080".
std::string BoardSettings::AddressProblem(std::string_view url) {
  if (url.empty()) return {};
  if (url.size() > MAX_ADDRESS_LENGTH)
    return fmt::format("the address is longer than {} characters", MAX_ADDRESS_LENGTH);
  constexpr std::string_view scheme = "http://";
  // The comparison is exact, so a scheme typed in capitals is refused.
  if (url.substr(0, scheme.size()) != scheme) return "the address starts with http://";
  std::string_view rest = url.substr(scheme.size());
  // Only one closing slash is forgiven. Any other slash stays in the host or the port and fails
  // the character checks there, so an address with a path is refused.
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  const size_t colon = rest.find(':');
  // Without a colon the length is npos, so the host is all that remains.
  const std::string_view host = rest.substr(0, colon);
  if (host.empty()) return "the address names no machine";
  for (const char c : host) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!ok) return "a machine's name is letters, digits, dots and dashes";
  }
  if (colon == std::string_view::npos) return {};
  const std::string_view port = rest.substr(colon + 1);
  // The limit of five digits also keeps the sum below at 99999 or less, so it cannot overflow an
  // int. Leading zeros are accepted: "00080" counts as 80.
  if (port.empty() || port.size() > 5) return "the port is a number from 1 to 65535";
  int n = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return "the port is a number from 1 to 65535";
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 65535) return "the port is a number from 1 to 65535";
  return {};
}

void BoardSettings::OnEnable() {
  // The page always opens on its two rows, the keys put away.
  editing_ = Field::None;
  Refresh();
}

// Reads the stored settings each time, so it must run after a change to them or to editing_ for
// the page to show it.
void BoardSettings::Refresh() {
  const std::string url = Prefs::GetString(BoardClient::URL_KEY);
  if (addressText != nullptr) addressText->text = "ADDRESS: " + (url.empty() ? std::string(NO_ADDRESS) : url);
  if (nameText != nullptr) nameText->text = "NAME: " + BoardClient::PlayerName();
  if (editor != nullptr) editor->SetActive(editing_ != Field::None);
}

// Sets editing_ before calling Refresh, because Refresh shows the keys only while a field is being
// edited. Any draft left from an earlier edit is replaced.
void BoardSettings::Open(Field field, std::string value) {
  editing_ = field;
  draft_ = std::move(value);
  // An address is typed in small letters; a name starts with a capital.
  upper_ = field == Field::Name;
  if (fieldText != nullptr)
    fieldText->text = field == Field::Address ? "THE BOARD'S ADDRESS" : "YOUR NAME ON THE BOARD";
  Say(feedbackText, "", FEEDBACK_GOOD);
  Refresh();
  ShowDraft();
}

void BoardSettings::EditAddress() {
  std::string url = Prefs::GetString(BoardClient::URL_KEY);
  // With no stored address the draft begins with the scheme, so the player types only the machine
  // and port.
  Open(Field::Address, url.empty() ? std::string("http://") : url);
}

void BoardSettings::EditName() {
  Open(Field::Name, BoardClient::PlayerName());
}

void BoardSettings::ShowDraft() {
  if (draftText != nullptr) draftText->text = draft_ + "_";
  if (shiftText != nullptr) shiftText->text = upper_ ? "ABC" : "abc";
}

void BoardSettings::Type(char c) {
  if (editing_ == Field::None) return;
  const std::size_t limit = editing_ == Field::Name ? BoardWire::MAX_NAME_LENGTH : MAX_ADDRESS_LENGTH;
  // The length is tested before the character is added, so a full draft stays as it is and the
  // player is told the limit. It counts bytes, as std::string does.
  if (draft_.size() >= limit) {
    Say(feedbackText,
        editing_ == Field::Name ? fmt::format("A NAME IS AT MOST {} CHARACTERS", BoardWire::MAX_NAME_LENGTH)
                                : fmt::format("AN ADDRESS IS AT MOST {} CHARACTERS", MAX_ADDRESS_LENGTH),
        FEEDBACK_BAD);
    return;
  }
  const auto u = static_cast<unsigned char>(c);
  // The case is forced both ways, so a key's own case does not matter; digits and punctuation pass
  // through unchanged.
  draft_ += static_cast<char>(upper_ ? std::toupper(u) : std::tolower(u));
  Say(feedbackText, "", FEEDBACK_GOOD);
  ShowDraft();
}

void BoardSettings::Delete() {
  // pop_back on an empty string is undefined, hence the test.
  if (!draft_.empty()) draft_.pop_back();
  Say(feedbackText, "", FEEDBACK_GOOD);
  ShowDraft();
}

void BoardSettings::Clear() {
  draft_.clear();
  Say(feedbackText, "", FEEDBACK_GOOD);
  ShowDraft();
}

void BoardSettings::SwitchCase() {
  upper_ = !upper_;
  ShowDraft();
}

// A refused draft returns before editing_ is cleared, so the keys stay open with the text intact
// for correcting. Nothing is written to the preferences until the check has passed.
void BoardSettings::Save() {
  if (editing_ == Field::None) return;
  if (editing_ == Field::Address) {
    // The scheme alone, as the keys open with it, means no board.
    const std::string url = draft_ == "http://" ? std::string() : draft_;
    if (const std::string problem = AddressProblem(url); !problem.empty()) {
      // The checks word their problems in small letters; the page shows them in capitals like its
      // other messages.
      Say(feedbackText, Upper(problem), FEEDBACK_BAD);
      return;
    }
    Prefs::SetString(BoardClient::URL_KEY, url);
    Say(feedbackText, SAVED_ADDRESS, FEEDBACK_GOOD);
  } else {
    if (const std::string problem = BoardWire::NameProblem(draft_); !problem.empty()) {
      Say(feedbackText, Upper(problem), FEEDBACK_BAD);
      return;
    }
    Prefs::SetString(BoardClient::NAME_KEY, draft_);
    Say(feedbackText, SAVED_NAME, FEEDBACK_GOOD);
  }
  editing_ = Field::None;
  Refresh();
}

// Nothing has been stored at this point, so closing the keys is enough; the abandoned draft is
// overwritten by the next Open.
void BoardSettings::Cancel() {
  editing_ = Field::None;
  Refresh();
}

void BoardSettings::RemapReferences(const CloneMap& map) {
  map.Remap(addressText);
  map.Remap(nameText);
  map.Remap(editor);
  map.Remap(fieldText);
  map.Remap(draftText);
  map.Remap(feedbackText);
  map.Remap(shiftText);
}

}  // namespace fl
