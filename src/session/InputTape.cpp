/*
 * Turns recorded input into a line-based text tape and back, and captures events while a run is
 * played. A recorder callback appends each event with its frame to the tape that started
 * recording; serialising writes the settings first, then the events, then an end line. Parsing
 * reads the same records one line at a time, checks each value against the limits before the tape
 * is returned, and gives up at the first bad line. Writer and parser share the key table and the
 * header constants, so a change to the format has to be made on both sides.
 */
#include "session/InputTape.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "foundation/ComfortSettings.h"

namespace fl {

namespace {

constexpr const char* MAGIC = "fallline-input";
// Parse accepts this version alone, so raising it makes every tape written before unreadable, the
// stored ghosts included.
constexpr int VERSION = 1;

struct KeyNameEntry {
  KeyCode key;
  const char* name;
};

// Used in both directions, so names must be unique and stay stable for old tapes. A key without a
// row is written as "none", which Parse refuses, so a key that is to be recorded needs a row here.
// "up" and "down" do not clash with the touch words, since key names come only after key-down or
// key-up.
constexpr KeyNameEntry KEY_NAMES[] = {
    {KeyCode::LeftArrow, "left"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Return, "return"},
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Tab, "tab"},
    {KeyCode::P, "p"},
    {KeyCode::R, "r"},
    {KeyCode::S, "s"},
    {KeyCode::C, "c"},
    {KeyCode::F1, "f1"},
    {KeyCode::F2, "f2"},
    {KeyCode::F12, "f12"},
};

// The null result is how Serialise tells events without a finger and position from touches.
const char* TouchWord(InputEvent::Type type) {
  switch (type) {
    case InputEvent::Type::TouchDown:
      return "down";
    case InputEvent::Type::TouchMove:
      return "move";
    case InputEvent::Type::TouchUp:
      return "up";
    case InputEvent::Type::TouchCancel:
      return "cancel";
    default:
      return nullptr;
  }
}

// The tape being recorded; events go to it until recording stops.
InputTape* recordingTape = nullptr;

}  // namespace

std::string InputTape::KeyName(KeyCode key) {
  for (const KeyNameEntry& e : KEY_NAMES)
    if (e.key == key) return e.name;
  return "none";
}

KeyCode InputTape::KeyFromName(const std::string& name) {
  for (const KeyNameEntry& e : KEY_NAMES)
    if (name == e.name) return e.key;
  return KeyCode::None;
}

// Events are appended to what entries already holds, so a new recording needs a tape with no
// entries. One tape records at a time: starting another sends the events there instead. The tape
// must stay at the same address while it records, because the callback reaches it through the
// pointer.
void InputTape::StartRecording() {
  recordingTape = this;
  Input::SetRecorder([](int64_t frame, const InputEvent& e) {
    if (recordingTape != nullptr) recordingTape->entries.push_back({frame, e});
  });
}

// Static because it ends whichever recording is under way, without needing the tape that began it.
void InputTape::StopRecording() {
  recordingTape = nullptr;
  Input::SetRecorder(nullptr);
}

std::string InputTape::Serialise() const {
  std::string out = fmt::format("{} {}\n", MAGIC, VERSION);
  out += fmt::format("controls {}\n", swipeMode ? "swipe" : "hold");
  // Left out at 100, which is the value a parsed tape has when the line is missing.
  if (steerSensitivity != 100) out += fmt::format("steer-sensitivity {}\n", steerSensitivity);
  out += fmt::format("screen {} {} {:.9g}\n", screenWidth, screenHeight, screenDpi);
  out += fmt::format("frame-time {:.9g}\n", frameTime);
  if (endlessSeed)
    out += fmt::format("endless-seed {} {}\n", *endlessSeed, endlessStartsGeneric ? "generic" : "borrowed");
  for (const Entry& entry : entries) {
    const InputEvent& e = entry.event;
    if (const char* word = TouchWord(e.type)) {
      out += fmt::format("{} {} {} {:.9g} {:.9g}\n", entry.frame, word, e.id, e.position.x, e.position.y);
      continue;
    }
    switch (e.type) {
      case InputEvent::Type::KeyDown:
        out += fmt::format("{} key-down {}\n", entry.frame, KeyName(e.key));
        break;
      case InputEvent::Type::KeyUp:
        out += fmt::format("{} key-up {}\n", entry.frame, KeyName(e.key));
        break;
      case InputEvent::Type::FocusLost:
        out += fmt::format("{} focus-lost\n", entry.frame);
        break;
      case InputEvent::Type::FocusGained:
        out += fmt::format("{} focus-gained\n", entry.frame);
        break;
      case InputEvent::Type::Quit:
        out += fmt::format("{} quit\n", entry.frame);
        break;
      // An event type with no word in the format is left out of the text.
      default:
        break;
    }
  }
  // Lets Parse tell a complete tape from one cut off between two lines.
  out += "end\n";
  return out;
}

// The header must come first and the end line last; between them setting lines are accepted in any
// order. A setting that is missing keeps the class default, and one given twice takes its last
// value.
std::optional<InputTape> InputTape::Parse(const std::string& text) {
  InputTape tape;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool ended = false;
  bool sawHeader = false;
  int eventsInFrame = 0;
  // Holds lineNumber by reference, so the message names the line being read at the moment of
  // failure.
  auto fail = [&lineNumber](std::string_view why) -> std::optional<InputTape> {
    Log::ErrorF("Input tape, line {}: {}", lineNumber, why);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    // Blank lines are skipped but still counted, and are allowed before the header and after the
    // end.
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (!sawHeader) {
      int version = 0;
      if (first != MAGIC || !(words >> version)) return fail("not a recorded run");
      if (version != VERSION) return fail(fmt::format("version {} is not known", version));
      sawHeader = true;
      continue;
    }
    if (ended) return fail("text after the end");
    if (first == "end") {
      ended = true;
      continue;
    }
    if (first == "controls") {
      std::string mode;
      words >> mode;
      if (mode != "swipe" && mode != "hold") return fail("controls are swipe or hold");
      tape.swipeMode = mode == "swipe";
      continue;
    }
    if (first == "steer-sensitivity") {
      int percent = 0;
      if (!(words >> percent) || percent < ComfortSettings::MIN_SENSITIVITY ||
          percent > ComfortSettings::MAX_SENSITIVITY)
        return fail(fmt::format("the steering sensitivity is {} to {} percent",
                                ComfortSettings::MIN_SENSITIVITY, ComfortSettings::MAX_SENSITIVITY));
      tape.steerSensitivity = percent;
      continue;
    }
    if (first == "screen") {
      if (!(words >> tape.screenWidth >> tape.screenHeight >> tape.screenDpi))
        return fail("the screen is width, height and dots per inch");
      const int w = tape.screenWidth;
      const int h = tape.screenHeight;
      if (w < 1 || h < 1 || w > MAX_SCREEN_SIDE || h > MAX_SCREEN_SIDE)
        return fail(fmt::format("the screen is 1 to {} pixels a side, not {} x {}", MAX_SCREEN_SIDE, w, h));
      // Both sides are already known to be 1 to 4096, so the product cannot overflow. 540 x 960
      // passes, as 960 is under 2160; 400 x 1601 is refused, as 1601 is over 1600.
      if (std::max(w, h) > MAX_ASPECT * std::min(w, h))
        return fail(fmt::format("the screen is at most {} times as long as it is wide, not {} x {}",
                                MAX_ASPECT, w, h));
      // Written as a negated range so that a NaN, which fails every comparison, is refused too.
      // The frame time and touch positions are tested the same way.
      if (!(tape.screenDpi >= MIN_DPI && tape.screenDpi <= MAX_DPI))
        return fail(fmt::format("the screen's dots per inch are {} to {}", MIN_DPI, MAX_DPI));
      continue;
    }
    if (first == "endless-seed") {
      // Wider than the int it ends in, so a seed above the int range can be read and refused
      // before it is narrowed.
      long long seed = -1;
      std::string shape;
      if (!(words >> seed >> shape) || seed < 0 || seed > std::numeric_limits<int>::max() ||
          (shape != "generic" && shape != "borrowed"))
        return fail(fmt::format("the endless seed is a whole number from 0 to {}, then generic or borrowed",
                                std::numeric_limits<int>::max()));
      tape.endlessSeed = static_cast<int>(seed);
      tape.endlessStartsGeneric = shape == "generic";
      continue;
    }
    if (first == "frame-time") {
      if (!(words >> tape.frameTime) || !(tape.frameTime > 0.0f && tape.frameTime <= MAX_FRAME_TIME))
        return fail(fmt::format("the frame time is seconds, above 0 and at most {}", MAX_FRAME_TIME));
      continue;
    }
    Entry entry;
    std::istringstream frameWord(first);
    // The whole word must be the number: "12" is read to its end, while "12x" stops at the x with
    // text left over and is refused.
    if (!(frameWord >> entry.frame) || !frameWord.eof() || entry.frame < 0)
      return fail(fmt::format("\"{}\" is not a frame number", first));
    if (entry.frame > MAX_FRAME)
      return fail(fmt::format("frame {} is past the last, {}", entry.frame, MAX_FRAME));
    std::string what;
    words >> what;
    InputEvent& e = entry.event;
    if (what == "down" || what == "move" || what == "up" || what == "cancel") {
      e.type = what == "down"   ? InputEvent::Type::TouchDown
               : what == "move" ? InputEvent::Type::TouchMove
               : what == "up"   ? InputEvent::Type::TouchUp
                                : InputEvent::Type::TouchCancel;
      if (!(words >> e.id >> e.position.x >> e.position.y)) return fail("a touch is finger, x and y");
      if (e.id < 0 || e.id > MAX_FINGER) return fail(fmt::format("fingers are 0 to {}", MAX_FINGER));
      if (!(std::fabs(e.position.x) <= MAX_POSITION && std::fabs(e.position.y) <= MAX_POSITION))
        return fail(fmt::format("a touch lies within {} pixels of the screen's corner", MAX_POSITION));
    } else if (what == "key-down" || what == "key-up") {
      std::string key;
      words >> key;
      e.type = what == "key-down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      // An unknown name gives None, and so does the word "none", as it has no row in the table.
      e.key = KeyFromName(key);
      if (e.key == KeyCode::None) return fail(fmt::format("\"{}\" is not a key", key));
    } else if (what == "focus-lost") {
      e.type = InputEvent::Type::FocusLost;
    } else if (what == "focus-gained") {
      e.type = InputEvent::Type::FocusGained;
    } else if (what == "quit") {
      e.type = InputEvent::Type::Quit;
    } else {
      return fail(fmt::format("\"{}\" is not an input event", what));
    }
    // Equal frames are fine, since several events can fall in one frame; they keep the order of
    // their lines.
    if (!tape.entries.empty() && entry.frame < tape.entries.back().frame) return fail("frames go backwards");
    // Compares with the last entry kept, so it has to run before this one is added. Events in
    // frames 7, 7 and 8 count 1, 2 and 1; a 65th event in one frame is refused.
    if (tape.entries.empty() || entry.frame != tape.entries.back().frame) eventsInFrame = 0;
    if (++eventsInFrame > MAX_EVENTS_PER_FRAME)
      return fail(fmt::format("more than {} events in frame {}", MAX_EVENTS_PER_FRAME, entry.frame));
    if (tape.entries.size() >= MAX_EVENTS) return fail(fmt::format("more than {} events", MAX_EVENTS));
    tape.entries.push_back(entry);
  }
  // Reached when the text is empty or has only blank lines.
  if (!sawHeader) return fail("the tape is empty");
  if (!ended) return fail("the tape stops before its end (a run cut short?)");
  return tape;
}

// Writes straight over the named file. If writing breaks off before the end line, Parse refuses
// what is left.
bool InputTape::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << Serialise();
  // One test covers both a file that did not open and a write that failed.
  if (!out) {
    Log::ErrorF("Could not write the recorded run to \"{}\"", path);
    return false;
  }
  return true;
}

// A file that cannot be opened is logged here, and text that is not a tape is logged by Parse; the
// caller gets nothing either way.
std::optional<InputTape> InputTape::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::ErrorF("Could not read the recorded run \"{}\"", path);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

// Only the events go into the script. Control mode, sensitivity, screen, frame time and seed stay
// on the tape, and the caller has to apply them for the replay to match.
ScriptedInput InputTape::ToScript() const {
  ScriptedInput script;
  for (const Entry& e : entries) script.At(e.frame, e.event);
  return script;
}

}  // namespace fl
