/*
 * Records the skier's pose in each racing step and turns such a track into text and back. Begin
 * arms the recorder, FixedUpdate adds poses and judges the try when the race stops, and Take hands
 * the track over. Parse accepts only the layout Serialise writes, with values inside fixed limits,
 * and returns a whole track or nothing.
 */
#include "content/GhostTrack.h"

#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "race/GM.h"
#include "skier/Heading.h"
#include "skier/Player.h"

namespace fl {

namespace {

constexpr const char* MAGIC = "fallline-ghost-track";
constexpr int VERSION = 1;
// Farther than this from its start no run goes (the longest course is a few thousand units).
constexpr float MAX_DISTANCE = 1.0e6f;

// The limit itself passes, on both sides of zero: skis at -720 or 720 are accepted.
bool Sane(float v, float limit) {
  return std::isfinite(v) && std::fabs(v) <= limit;
}

}  // namespace

std::string GhostTrack::Serialise() const {
  std::string out = fmt::format("{} {}\nsteps {}\n", MAGIC, VERSION, steps.size());
  for (const GhostPose& p : steps)
    out += fmt::format("{:.9g} {:.9g} {:.9g} {:.9g}\n", p.position.x, p.position.y, p.skis, p.facing);
  out += "end\n";
  return out;
}

std::optional<GhostTrack> GhostTrack::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto refuse = [&](const char* why) -> std::optional<GhostTrack> {
    Log::WarningF("Ghost track, line {}: {}", lineNumber, why);
    return std::nullopt;
  };
  ++lineNumber;
  if (!std::getline(in, line)) return refuse("empty");
  {
    std::istringstream head(line);
    std::string magic;
    int version = 0;
    if (!(head >> magic >> version) || magic != MAGIC || version != VERSION)
      return refuse("not a ghost track");
  }
  ++lineNumber;
  long long count = -1;
  if (!std::getline(in, line)) return refuse("no step count");
  {
    std::istringstream head(line);
    std::string word;
    // Bounded before the reserve below, so a damaged count cannot ask for a huge block of memory.
    // Zero is allowed and gives an empty track.
    if (!(head >> word >> count) || word != "steps" || count < 0 || static_cast<size_t>(count) > MAX_STEPS)
      return refuse("a step count of 0 to an hour of steps");
  }
  GhostTrack track;
  track.steps.reserve(static_cast<size_t>(count));
  for (long long i = 0; i < count; ++i) {
    ++lineNumber;
    if (!std::getline(in, line)) return refuse("cut short");
    std::istringstream step(line);
    GhostPose p;
    std::string rest;
    // Reading a fifth word must fail, or the line holds more than a pose.
    if (!(step >> p.position.x >> p.position.y >> p.skis >> p.facing) || (step >> rest))
      return refuse("a step is four numbers");
    if (!Sane(p.position.x, MAX_DISTANCE) || !Sane(p.position.y, MAX_DISTANCE) || !Sane(p.skis, 720.0f) ||
        !Sane(p.facing, 16.0f))
      return refuse("a step out of its range");
    track.steps.push_back(p);
  }
  ++lineNumber;
  if (!std::getline(in, line) || line != "end") return refuse("no end after the steps");
  return track;
}

void GhostTrackRecorder::Begin() {
  track_.steps.clear();
  track_.steps.reserve(RESERVED_STEPS);
  recording_ = true;
  finished_ = false;
  wasRacing_ = false;
  spoiled_ = false;
}

GhostTrack GhostTrackRecorder::Take() {
  recording_ = false;
  GhostTrack t = std::move(track_);
  // A moved-from vector has no promised contents, so the member is reset. The finished flag stays
  // as it was until the next Begin.
  track_ = {};
  return t;
}

void GhostTrackRecorder::FixedUpdate() {
  if (!recording_ || finished_) return;
  const GM* gm = GM::Instance();
  const Player* player = Player::Instance();
  if (gm == nullptr || player == nullptr) return;
  const bool racing = gm->raceStarted && !gm->raceComplete;
  if (!racing) {
    // The line ends where the run does: at the finish. A try that ends otherwise (a crash, a missed gate,
    // a skipped run, a retry before the finish) keeps no ghost.
    if (wasRacing_) {
      // The skier's flags are read again here because the step that ends the race never reaches
      // the check below.
      finished_ = gm->raceComplete && !spoiled_ && !player->hitObstacle && !player->missedFlag;
      recording_ = false;
    }
    return;
  }
  wasRacing_ = true;
  // Latched, so a flag that is cleared before the race stops still counts against the try.
  if (player->hitObstacle || player->missedFlag || gm->levelSkipped) spoiled_ = true;
  if (track_.steps.size() >= GhostTrack::MAX_STEPS) return;
  GhostPose p;
  const glm::vec3 at = player->transform().position();
  // Skier at (103, -58) with a start point of (100, -50) gives (3, -8); the ghost adds its own
  // origin back.
  p.position = glm::vec2(at) - gm->currentLevelStartPoint;
  if (player->skis != nullptr) p.skis = Heading::AngleOf(player->skis->localRotation());
  if (player->bodyRenderer != nullptr)
    p.facing = player->bodyRenderer->GetTextureOffset(Material::MAIN_TEX).x;
  track_.steps.push_back(p);
}

}  // namespace fl
