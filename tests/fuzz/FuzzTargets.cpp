/*
 * Turns arbitrary bytes into input for the level-table reader, the course generator, the tape
 * parser and the preference store, and aborts when a result breaks a stated bound. Each entry
 * function silences the log, hands its bytes to a reader and tests what comes back through Check;
 * input that a reader refuses is a normal outcome and returns 0. The two table targets share
 * ReadAndCheck, and one of them keeps a built scene between inputs, so it must restore the tables
 * it replaces. The preference paths also work on shared state, and each deletes its keys or closes
 * the store when done.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "hazards/Deer.h"
#include "progress/Base64.h"
#include "progress/InventoryManager.h"
#include "progress/PrefsX.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "race/Pole.h"
#include "session/InputTape.h"
#include "session/RaceSession.h"
#include "world/CliffController.h"
#include "world/MapSpawner.h"
#include "world/Obstacle.h"

namespace fl::fuzz {
namespace {

// A broken promise: the fuzzer keeps the input, the replay test fails on it.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// Unlike assert, this still tests its condition when NDEBUG is defined, so a release build keeps
// the same promises.
void Check(bool promise, const char* what) {
  if (!promise) Broken(what);
}

// The view borrows the caller's bytes and has no terminating zero, so it must not outlive the call
// or be passed on as a C string.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The readers log every bad field and row; a fuzzer would spend its time printing.
void Quiet() {
  // A function-local static is initialised on the first call only, so later inputs skip the work.
  static const bool once = [] {
    Log::SetConsole(false);
    return true;
  }();
  (void)once;
}

bool Finite(const Component& c) {
  const glm::vec3 p = c.transform().position();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Reads a table and checks it as the loader does; the rows that play are in range.
void ReadAndCheck(std::string_view text, bool challenge, std::vector<LevelLoader::Row>& rows,
                  std::vector<std::string>& problems) {
  // The lists run in parallel: index i in rows, lines, problems and, for a challenge table, names
  // refers to the same row. The size checks come before any loop that relies on this.
  std::vector<std::string> names;
  std::vector<int> lines;
  LevelLoader::ReadTable(text, challenge, rows, &names, &lines);
  Check(rows.size() == lines.size(), "a row without its line number");
  if (challenge) Check(names.size() == rows.size(), "a challenge row without its name");
  // The header takes the first line, so the newline count is the most rows a text can hold:
  // "h\na\nb" has two newlines and at most two rows, and a text without a newline has none.
  std::size_t newlines = 0;
  for (char c : text) newlines += c == '\n' ? 1 : 0;
  Check(rows.size() <= newlines, "more rows than lines after the header");
  for (std::size_t i = 1; i < lines.size(); ++i) Check(lines[i] > lines[i - 1], "line numbers out of order");
  LevelLoader::CheckRows("fuzz.csv", challenge, rows, lines, problems);
  Check(problems.size() == rows.size(), "a row without its verdict");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A non-empty problem marks a row that does not play, so its values may be anything.
    if (!problems[i].empty()) continue;
    for (int j = 0; j < LevelLoader::COLUMNS; ++j) {
      const float v = rows[i][static_cast<std::size_t>(j)];
      // With a range ending at 10, a whole-number column holding 10.9 truncates to 10 and is
      // accepted, which is why the limit tested below is 11.
      const ProcGen::ParameterRange range = LevelLoader::ColumnRange(j, challenge);
      Check(std::isfinite(v), "a playable row holds a value that is not a number");
      // Whole-number columns are checked after truncation, so they may reach past the range by under 1.
      if (!(v >= range.min - 1.0f && v <= range.max + 1.0f)) {
        std::fprintf(stderr, "fuzz target: row %zu column %d is %g\n", i, j, static_cast<double>(v));
        Broken("a playable row holds a value outside its range");
      }
    }
  }
}

// The game's scene, built once: the art is the slow part.
struct CourseWorld {
  CourseWorld() : renderer(Renderer::Mode::Headless) {
    Screen::Set(540, 960);
    session = std::make_unique<RaceSession>(RaceSessionOptions{}, &renderer);
    Check(session->ok(), "the game's scene could not be built");
  }
  // Declared before the session so that it is built first and destroyed last; the session is given
  // a pointer to it.
  Renderer renderer;
  std::unique_ptr<RaceSession> session;
};

}  // namespace

int LevelTable(const std::uint8_t* data, std::size_t size) {
  Quiet();
  // The same bytes are read under both table layouts, with fresh lists each time so that no row
  // carries over.
  for (bool challenge : {false, true}) {
    std::vector<LevelLoader::Row> rows;
    std::vector<std::string> problems;
    ReadAndCheck(Text(data, size), challenge, rows, problems);
  }
  return 0;
}

int TableCourse(const std::uint8_t* data, std::size_t size) {
  Quiet();
  // One byte is needed for the mountain choice, and the upper limit bounds the work an input can
  // cause.
  if (size < 1 || size > 4096) return 0;
  // Built by the first input that passes the size test and kept for all later ones, so whatever a
  // run changes here can be seen by the next.
  static CourseWorld world;
  // Only the lowest bit counts: the character '1' (49) picks the challenge table and '0' (48) the
  // story table.
  const bool challenge = (data[0] & 1) != 0;
  std::vector<LevelLoader::Row> rows;
  std::vector<std::string> problems;
  ReadAndCheck(Text(data + 1, size - 1), challenge, rows, problems);

  LevelLoader& loader = *LevelLoader::Instance();
  // The shipped tables are put back after the input's runs.
  const auto story = loader.levelDetails;
  const auto storyProblems = loader.levelProblems;
  const auto hard = loader.levelDetailsHard;
  const auto hardProblems = loader.levelProblemsHard;
  const auto names = loader.levelHardNames;
  if (challenge) {
    // The lists are copied in, not moved, because the loop below still reads rows and problems.
    loader.levelDetailsHard = rows;
    loader.levelProblemsHard = problems;
    // One placeholder per row keeps the names as long as the table they belong to.
    loader.levelHardNames.assign(rows.size(), "FUZZ");
  } else {
    loader.levelDetails = rows;
    loader.levelProblems = problems;
  }
  // Set to match the table just replaced, before any level is loaded. Each input that gets this
  // far sets it again, so it is not among the things restored.
  MapSpawner::Instance()->currentMountain = challenge ? Mountain::challenge : Mountain::story;
  const ProcGen& course = *ProcGen::Instance();
  const GM& gm = *GM::Instance();
  // A few runs an input: each is laid where the last one left the skier.
  bool laid = false;
  for (std::size_t run = 0; run < rows.size() && run < 3; ++run) {
    // Refused rows are loaded too, so the loader is exercised on them; only the checks on the laid
    // course are skipped.
    loader.LoadLevel(static_cast<int>(run));
    if (!problems[run].empty()) continue;
    // The cast below drops the fraction, so a row asking for 12.7 flags allows 12 + 1 = 13 gates.
    const float flags = rows[run][LevelLoader::NUM_OF_FLAGS];
    Check(gm.poleList.size() <= static_cast<std::size_t>(flags) + 1, "more gates than the row asks for");
    for (const Pole* p : gm.poleList) Check(p != nullptr && Finite(*p), "a gate that is not at a number");
    for (const auto* list : {&course.leftTreeList, &course.rightTreeList, &course.obstacleList}) {
      Check(list->size() < 200000, "a course far larger than its ranges allow");
      for (const Obstacle* o : *list) Check(o != nullptr && Finite(*o), "a tree or patch not at a number");
    }
    for (const CliffController* c : course.cliffList) Check(Finite(*c), "a cliff not at a number");
    for (const Deer* d : course.deerList) Check(Finite(*d), "a deer not at a number");
    Check(std::isfinite(course.APlusTime) && std::isfinite(gm.timeRequired), "a goal that is not a number");
    laid = true;
  }
  // The physics world takes in the last course laid (Box2D stops the game on a body at no number).
  if (laid) world.session->engine().Frame(RaceSession::FRAME_SECONDS);
  // Nothing returns between the swap and this point, and a failed Check ends the process, so the
  // next input starts from the saved tables.
  loader.levelDetails = story;
  loader.levelProblems = storyProblems;
  loader.levelDetailsHard = hard;
  loader.levelProblemsHard = hardProblems;
  loader.levelHardNames = names;
  return 0;
}

int InputTape(const std::uint8_t* data, std::size_t size) {
  Quiet();
  // This function shares its name with the tape class and hides it inside this namespace, hence
  // the fl:: on the type.
  const std::optional<fl::InputTape> tape = fl::InputTape::Parse(std::string(Text(data, size)));
  if (!tape) return 0;
  const int w = tape->screenWidth;
  const int h = tape->screenHeight;
  Check(w >= 1 && h >= 1 && w <= fl::InputTape::MAX_SCREEN_SIDE && h <= fl::InputTape::MAX_SCREEN_SIDE,
        "a screen past its bounds");
  // Comparing the longer side with the shorter covers both orientations: 540 by 960 and 960 by 540
  // both test 960 against MAX_ASPECT times 540.
  Check(std::max(w, h) <= fl::InputTape::MAX_ASPECT * std::min(w, h), "a screen past its aspect");
  Check(tape->screenDpi >= fl::InputTape::MIN_DPI && tape->screenDpi <= fl::InputTape::MAX_DPI,
        "dpi past bounds");
  Check(tape->frameTime > 0.0f && tape->frameTime <= fl::InputTape::MAX_FRAME_TIME,
        "a frame time past bounds");
  Check(tape->entries.size() <= fl::InputTape::MAX_EVENTS, "too many events");
  for (const fl::InputTape::Entry& e : tape->entries) {
    Check(e.frame >= 0 && e.frame <= fl::InputTape::MAX_FRAME, "a frame past the last");
    Check(std::isfinite(e.event.position.x) && std::isfinite(e.event.position.y), "a touch at no number");
  }
  // Written and read again, a tape is the same tape.
  const std::string once = tape->Serialise();
  // The comparison is between two written forms, not with the input, because an accepted text may
  // be laid out differently from what Serialise writes.
  const std::optional<fl::InputTape> again = fl::InputTape::Parse(once);
  Check(again.has_value(), "a written tape does not read back");
  Check(again->Serialise() == once, "a tape reads back different");
  const ScriptedInput script = tape->ToScript();
  Check(script.lastFrame() <= fl::InputTape::MAX_FRAME, "a script past the last frame");
  return 0;
}

namespace {

// The keys the saved progress reads, each set from the bytes as an integer, a float or a string.
constexpr const char* PROGRESS_KEYS[] = {
    "currentHighestLevel",
    "APlusArray",
    "hatsUnlockedArray",
    "bodiesUnlockedArray",
    "gearUnlockedArray",
    "EPathMakerArray",
    "EDeveloperArray",
    "EYetiArray",
    "challengeTimesArray",
    "endlessDistance",
    "endlessHardDistance",
    "currency",
    "yourFirstDevIsVek",
    "ratingOpen",
    "skipsRemaining",
    "firstSkipUsedTime",
    "myEnding",
    "endingCompleted",
    "StartingGearSet",
    "currHat",
    "currBody",
    "currGear",
};

void ArrayReads(std::string_view text) {
  // The raw pass tests text that may not be Base64 at all; the encoded pass gets arbitrary bytes
  // past the decoder and into the array readers.
  for (bool encoded : {false, true}) {
    const std::string stored =
        encoded ? Base64::Encode(std::vector<std::uint8_t>(text.begin(), text.end())) : std::string(text);
    Prefs::SetString("fuzz", stored);
    const std::vector<bool> bools = PrefsX::GetBoolArray("fuzz", false, 100);
    // A Base64 character carries six bits and 100 is the default size asked for, so 8 stored
    // characters allow at most 48 + 100 = 148 flags.
    Check(bools.size() <= stored.size() * 6 + 100, "a bool array longer than its text holds");
    const std::vector<float> floats = PrefsX::GetFloatArray("fuzz", -1.0f, 50);
    Check(floats.size() <= stored.size() + 50, "a float array longer than its text holds");
    // Text that does not decode is simply skipped. The round trip starts from the decoded bytes,
    // since only those must survive being written again.
    if (const auto block = Base64::Decode(stored)) {
      const auto back = Base64::Decode(Base64::Encode(*block));
      Check(back.has_value() && *back == *block, "Base64 does not read back what it wrote");
    }
  }
  Prefs::DeleteKey("fuzz");
}

// Fills an empty store from the input, starts the managers on it, checks what they loaded, then
// plays on from that state. A record cut short ends the filling, and the records before it still
// count.
void ProgressLoad(const std::uint8_t* data, std::size_t size) {
  Prefs::DeleteAll();
  // Records of: key, kind, then 4 bytes of value (an integer or a float) or a length and that many bytes.
  std::size_t at = 0;
  while (at + 2 <= size) {
    // The remainder keeps the index inside the 22 keys: byte 23 gives index 1, "APlusArray". Any
    // key can receive any kind of value, including one its reader does not expect.
    const char* key = PROGRESS_KEYS[data[at] % std::size(PROGRESS_KEYS)];
    const int kind = data[at + 1] % 3;
    at += 2;
    if (kind < 2) {
      if (at + 4 > size) break;
      std::uint32_t bits = 0;
      // The lowest byte comes first whatever the machine's byte order: 05 01 00 00 gives 5 + 256 =
      // 261.
      for (int b = 0; b < 4; ++b) bits |= std::uint32_t{data[at + static_cast<std::size_t>(b)]} << (8 * b);
      at += 4;
      if (kind == 0) {
        Prefs::SetInt(key, static_cast<std::int32_t>(bits));
      } else {
        float f = 0.0f;
        // Copying the bits lets infinities and NaN reach the store as well as ordinary numbers.
        std::memcpy(&f, &bits, sizeof f);
        Prefs::SetFloat(key, f);
      }
    } else {
      if (at + 1 > size) break;
      // The length is cut to what is left: a length byte of 200 with 10 bytes after it takes 10.
      // The test above keeps the subtraction from wrapping below zero.
      const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
      const std::vector<std::uint8_t> bytes(data + at + 1, data + at + 1 + n);
      at += 1 + n;
      // Half the strings are arrays as the game writes them, so the readers get past the Base64.
      Prefs::SetString(key, (n % 2 == 0) ? Base64::Encode(bytes) : std::string(bytes.begin(), bytes.end()));
    }
  }
  Engine engine;
  SceneObject& managers = engine.scene().CreateObject("managers");
  // The object stays inactive until every manager is attached and the inventory lists are filled,
  // so activation finds the whole set in place.
  managers.SetActive(false);
  managers.AddComponent<LevelLoader>();
  managers.AddComponent<GameStats>();
  managers.AddComponent<MapSpawner>();
  managers.AddComponent<GM>();
  ProgressManager& p = managers.AddComponent<ProgressManager>();
  InventoryManager& inventory = managers.AddComponent<InventoryManager>();
  inventory.hats.resize(12);
  inventory.bodies.resize(12);
  inventory.gear.resize(12);
  // Each index lies below 12, the size given to the three item lists above.
  inventory.gearSetArray = {{3, 5, 7}, {8, 2, 9}};
  managers.SetActive(true);
  engine.RunFrames(1);
  Check(p.currentHighestLevel >= 0 && p.currentHighestLevel <= ProgressManager::STORY_RUNS,
        "frontier out of range");
  Check(p.currency >= 0 && p.currency <= ProgressManager::MAX_CURRENCY, "money out of range");
  Check(p.GetXP() >= 0, "negative experience");
  Check(p.myEnding >= 0 && p.myEnding <= 2, "an ending that is none of the three");
  Check(p.APlusArray.size() >= static_cast<std::size_t>(ProgressManager::STORY_RUNS), "gold flags cut short");
  Check(p.challengeTimesArray.size() >= static_cast<std::size_t>(ProgressManager::CHALLENGE_RUNS),
        "challenge times cut short");
  for (float t : p.challengeTimesArray) Check(std::isfinite(t), "a best time that is not a number");
  Check(inventory.currHat >= 0 && inventory.currBody >= 0 && inventory.currGear >= 0, "a worn item below 0");
  // Play goes on from there.
  bool firstComplete = false;
  bool firstGold = false;
  // The loaded frontier may already be at its maximum, so finishing a run has to leave it no lower
  // rather than raise it.
  const int before = p.currentHighestLevel;
  p.FinishLevel(p.currentHighestLevel, true, -1.0f, firstComplete, firstGold);
  Check(p.currentHighestLevel >= before, "a finished run lost");
  p.GetMoney(1'000'000);
  p.MakePurchase();
  p.UnlockRandomItem();
  Check(p.currency >= 0 && p.currency <= ProgressManager::MAX_CURRENCY, "money out of range after play");
  Prefs::DeleteAll();
}

void StoreFile(const std::uint8_t* data, std::size_t size) {
  // The process id in the name keeps fuzzers running side by side out of each other's folder.
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fl_fuzz_prefs_" + std::to_string(::getpid()));
  // Passing an error code makes these calls report failure through it instead of throwing, for
  // example when there is no folder to remove yet.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(dir / "prefs.sqlite", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Prefs::Open(dir);
  (void)Prefs::GetInt("currency", 0);
  (void)Prefs::GetString("hatsUnlockedArray");
  (void)PrefsX::GetBoolArray("APlusArray", false, 4000);
  // Whatever bytes the file held, a value written after opening must read back; the reads above
  // only have to return.
  Prefs::SetInt("currency", 5);
  Check(Prefs::GetInt("currency", 0) == 5, "a write to an opened store is not read back");
  // The store is closed before its folder is deleted, and so that the next input does not find it
  // open.
  Prefs::Close();
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

int PrefsReaders(const std::uint8_t* data, std::size_t size) {
  Quiet();
  if (size < 1 || size > 65536) return 0;
  // The first byte modulo 3 picks the path, so 7 leads to ProgressLoad; the rest of the input is
  // that path's data and may be empty.
  switch (data[0] % 3) {
    case 0:
      ArrayReads(Text(data + 1, size - 1));
      break;
    case 1:
      ProgressLoad(data + 1, size - 1);
      break;
    default:
      StoreFile(data + 1, size - 1);
      break;
  }
  return 0;
}

}  // namespace fl::fuzz
