/*
 * Turns script text into a list of events stamped with frame numbers, then replays that list one
 * frame at a time. Parse walks the lines with a running frame counter f, and each command places
 * its events at or after f and moves f past the frames it uses. BeforeFrame looks up the events of
 * one frame, pushes touches and keys into the input queue and hands the remaining actions back to
 * the caller. Replay changes nothing in the runner, so the caller owns the frame count and has to
 * ask for each frame once.
 */
#include "session/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fl {

namespace {

// The script's finger, apart from the autopilot's.
constexpr int FINGER = 0;

// Rounds to the nearest frame: 0.5 s gives 30, while 0.005 s is 0.3 of a frame and gives 0.
// Negative times count as 0.
int64_t Frames(float seconds) {
  return static_cast<int64_t>(std::lround(std::max(0.0f, seconds) / ScriptRunner::FRAME_SECONDS));
}

// KeyCode::None is a real answer here, marking f11, which Parse turns into a fullscreen action; an
// unknown name gives nullopt instead.
std::optional<KeyCode> KeyNamed(const std::string& name) {
  if (name == "escape" || name == "back") return KeyCode::Escape;
  if (name == "down") return KeyCode::DownArrow;
  if (name == "left") return KeyCode::LeftArrow;
  if (name == "right") return KeyCode::RightArrow;
  if (name == "f11") return KeyCode::None;
  // The developer's keys: r plays the rank-up of rank 1 in a race, c clears the wardrobe where allowed.
  if (name == "r") return KeyCode::R;
  if (name == "c") return KeyCode::C;
  return std::nullopt;
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::ErrorF("The script \"{}\" could not be read", path);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// The first bad line discards the whole script, so a caller never gets one that is cut short. Text
// without commands is valid and gives a length of 0.
std::optional<ScriptRunner> ScriptRunner::Parse(const std::string& text, const std::string& name) {
  ScriptRunner s;
  int64_t f = 0;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto refuse = [&](const std::string& why) {
    Log::ErrorF("{} line {}: {} (\"{}\")", name, number, why, line);
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string command;
    if (!(words >> command) || command[0] == '#') continue;
    auto at = [&](int64_t frame, InputEvent::Type type, glm::vec2 p = {}, KeyCode key = KeyCode::None) {
      s.events_.push_back({frame, type, p, key, std::nullopt});
    };
    auto onScreen = [](glm::vec2 p) {
      return p.x >= 0.0f && p.y >= 0.0f && p.x <= SCRIPT_SCREEN.x && p.y <= SCRIPT_SCREEN.y;
    };
    std::string extra;
    if (command == "tap") {
      glm::vec2 p;
      if (!(words >> p.x >> p.y) || (words >> extra)) return refuse("tap takes X Y");
      if (!onScreen(p)) return refuse("the point lies off the 540 x 960 screen");
      at(f, InputEvent::Type::TouchDown, p);
      at(f + 1, InputEvent::Type::TouchUp, p);
      f += 2;
    } else if (command == "drag") {
      glm::vec2 a, b;
      float seconds = 0.0f;
      if (!(words >> a.x >> a.y >> b.x >> b.y >> seconds) || (words >> extra) || seconds < 0.0f)
        return refuse("drag takes X1 Y1 X2 Y2 SECONDS");
      if (!onScreen(a) || !onScreen(b)) return refuse("the drag leaves the 540 x 960 screen");
      // At least one move, so that even a drag of 0 seconds reaches the second point before the
      // lift. With 0.1 s, n is 6: press at f, moves at f + 1 to f + 6, lift at f + 7, and the next
      // command starts at f + 8.
      const int64_t n = std::max<int64_t>(1, Frames(seconds));
      at(f, InputEvent::Type::TouchDown, a);
      for (int64_t i = 1; i <= n; ++i)
        at(f + i, InputEvent::Type::TouchMove, a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
      at(f + n + 1, InputEvent::Type::TouchUp, b);
      f += n + 2;
    } else if (command == "key") {
      std::string key;
      if (!(words >> key) || (words >> extra)) return refuse("key takes a NAME");
      const std::optional<KeyCode> code = KeyNamed(key);
      if (!code) return refuse("key takes escape, down, left, right, f11, r or c");
      if (*code == KeyCode::None) {
        s.events_.push_back(
            {f, InputEvent::Type::KeyDown, {}, KeyCode::None, Action{Action::Kind::Fullscreen, {}}});
      } else {
        at(f, InputEvent::Type::KeyDown, {}, *code);
        at(f + 1, InputEvent::Type::KeyUp, {}, *code);
      }
      f += 2;
    } else if (command == "wait") {
      float seconds = 0.0f;
      if (!(words >> seconds) || (words >> extra) || seconds < 0.0f) return refuse("wait takes SECONDS");
      f += Frames(seconds);
    } else if (command == "shot") {
      std::string file;
      if (!(words >> file) || (words >> extra)) return refuse("shot takes FILE.png");
      // A shot leaves f alone, so the command after it shares its frame.
      s.events_.push_back(
          {f, InputEvent::Type::KeyDown, {}, KeyCode::None, Action{Action::Kind::Shot, file}});
    } else if (command == "quit") {
      if (words >> extra) return refuse("quit takes nothing");
      s.events_.push_back({f, InputEvent::Type::KeyDown, {}, KeyCode::None, Action{Action::Kind::Quit, {}}});
    } else {
      return refuse("unknown command (tap, drag, key, wait, shot, quit)");
    }
  }
  // A closing shot or quit sits on frame f itself, so its event falls on frame length(), not
  // before it.
  s.length_ = f;
  // BeforeFrame's binary search needs frame order. Stability keeps commands on the same frame in
  // script order, such as a shot followed by a quit.
  std::stable_sort(s.events_.begin(), s.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return s;
}

std::vector<ScriptRunner::Action> ScriptRunner::BeforeFrame(int64_t frame, glm::ivec2 screen) const {
  std::vector<Action> actions;
  // On a 1080 x 1920 screen the scale is 2 both ways, so a tap at 100 200 arrives at x = 200 and y
  // = (960 - 200) * 2 = 1520.
  const glm::vec2 scale = glm::vec2(screen) / SCRIPT_SCREEN;
  auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                [](const Event& e, int64_t f) { return e.frame < f; });
  for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
    // Action events carry KeyDown only as a filler type; skipping the switch keeps them from being
    // pushed as key presses.
    if (it->action) {
      actions.push_back(*it->action);
      continue;
    }
    // Screen pixels from the bottom-left, as the mouse gives them.
    const glm::vec2 p{it->at.x * scale.x, (SCRIPT_SCREEN.y - it->at.y) * scale.y};
    switch (it->type) {
      case InputEvent::Type::TouchDown:
        Input::Push(InputEvent::Down(FINGER, p));
        break;
      case InputEvent::Type::TouchMove:
        Input::Push(InputEvent::Move(FINGER, p));
        break;
      case InputEvent::Type::TouchUp:
        Input::Push(InputEvent::Up(FINGER, p));
        break;
      case InputEvent::Type::KeyDown:
        Input::Push(InputEvent::KeyPress(it->key));
        break;
      case InputEvent::Type::KeyUp:
        Input::Push(InputEvent::KeyRelease(it->key));
        break;
      default:
        break;
    }
  }
  return actions;
}

}  // namespace fl
