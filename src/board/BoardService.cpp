/*
 * Answers submissions to and reads of the daily, challenge and endless boards, as a status with a
 * JSON body. Both start in Locate, which turns the path into a board or a refusal. A submission is
 * checked, counted against the player's limit and replayed, and the score stored is the replay's,
 * not the one the player claims. A read joins rows kept ready as JSON text in held_, shared
 * between threads under heldMutex_, and fetches them again when the store's version has moved on.
 */
#include "board/BoardService.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "board/BoardStore.h"
#include "board/PlayerHash.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "frontend/SceneManager.h"
#include "online/BoardWire.h"

namespace fl {

using nlohmann::json;

// Filled in by Locate. The name is the key both in the store and in held_, so it must be the same
// for each spelling of one board.
struct BoardService::Board {
  std::string name;      // "daily/20447"
  std::string mountain;  // the mountain its run is replayed on
  int run = 0;
  bool byDistance = false;  // endless boards: farther is better
};

namespace {

// The text goes through the JSON library so that quotes in it, such as those around field names or
// in a key from the path, are escaped.
BoardAnswer Refuse(int status, const std::string& why) {
  return BoardAnswer{status, json{{"error", why}}.dump()};
}

// The whole text must be a number from 0 up that fits 64 bits: "", "12a", "+5" and "-1" give
// nothing. "007" gives 7, which is why Locate names boards from the number and not from the text.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || at != end || n < 0) return std::nullopt;
  return n;
}

// A race time in hundredths, as the board keeps it.
std::int64_t Hundredths(float seconds) {
  // Rounds instead of truncating, since a float may lie just under its decimal value: 83.456 s
  // becomes 8346.
  return std::llround(static_cast<double>(seconds) * 100.0);
}

// The inverse of Hundredths for timed boards, so 6123 goes out as 61.23; a distance goes out as
// the whole number it is.
json ScoreField(bool byDistance, std::int64_t score) {
  return byDistance ? json(score) : json(static_cast<double>(score) / 100.0);
}

json RowJson(const BoardRow& row, bool byDistance) {
  return json{{"place", row.place},
              {"name", row.name},
              {byDistance ? "distance" : "time", ScoreField(byDistance, row.score)},
              {"you", row.self}};
}

}  // namespace

// The parameter has been moved from by the time limiter_ is built, so limiter_ reads the member;
// options_ must therefore stay declared before limiter_ in the class.
BoardService::BoardService(BoardStore& store, ReplayPool& replays, BoardServiceOptions options)
    : store_(store),
      replays_(replays),
      options_(std::move(options)),
      limiter_(options_.submissionsPerMinute, options_.submissionBurst) {
  if (!options_.today) options_.today = [] { return Clock::DaysSinceEpoch(Clock::UtcNow()); };
}

// Success is a default answer, whose status the callers compare with 200; on a refusal the board
// is left untouched. forWriting matters only for daily boards.
BoardAnswer BoardService::Locate(const std::string& kind, const std::string& key, bool forWriting,
                                 Board* board) const {
  const std::optional<std::int64_t> n = WholeNumber(key);
  if (kind == "daily") {
    // With today at 20447, a submission may name 20446 or 20447, 20445 is refused as over and
    // 20448 as not yet there. Reads accept any day up to today.
    const std::int64_t today = options_.today();
    if (!n || *n > today) return Refuse(404, "there is no daily race of day " + key + " yet");
    // A time finished just before midnight may still be on its way (queued in the game, sent at its next
    // start): yesterday's board takes times for a day longer.
    if (forWriting && *n < today - 1) return Refuse(409, "the daily race of day " + key + " is over");
    board->name = "daily/" + std::to_string(*n);
    board->mountain = "story";
    // The game's rule, without the game's generator: the board's threads must not reseed it.
    board->run = SceneManager::DailyRunOf(static_cast<int>(*n));
    return {};
  }
  if (kind == "challenge") {
    if (!n || *n >= BoardWire::CHALLENGE_BOARDS) return Refuse(404, "there is no challenge board " + key);
    board->name = "challenge/" + std::to_string(*n);
    board->mountain = "challenge";
    board->run = static_cast<int>(*n);
    return {};
  }
  if (kind == "endless") {
    if (!n || *n >= BoardWire::ENDLESS_BOARDS) return Refuse(404, "there is no endless board " + key);
    board->name = "endless/" + std::to_string(*n);
    board->mountain = "endless";
    board->run = static_cast<int>(*n);
    board->byDistance = true;
    return {};
  }
  return Refuse(404, "there is no board kind " + kind);
}

// The checks run from cheap to costly, with the replay after all of them. Malformed input gets
// 400, a tape for another version or run 409, a bad name or rejected run 422, and trouble on the
// service's side 503, which tells the client that a later try may work.
BoardAnswer BoardService::Submit(const std::string& kind, const std::string& key, const std::string& body) {
  Board board;
  if (BoardAnswer where = Locate(kind, key, true, &board); where.status != 200) return where;
  if (body.size() > BoardWire::MAX_BODY_BYTES)
    return Refuse(413,
                  "the submission is larger than " + std::to_string(BoardWire::MAX_BODY_BYTES) + " bytes");
  // With exceptions turned off, bad input comes back as a discarded value, so it gets a 400 here
  // and not the server's general 500.
  const json in = json::parse(body, nullptr, false);
  if (in.is_discarded()) return Refuse(400, "the submission is not JSON");
  if (!in.is_object()) return Refuse(400, "the submission is not a JSON object");
  // Points into `in`, which must outlive the pointers. A missing field gives nullptr but a JSON
  // null does not, so the optional "time" may be left out but is refused when null.
  const auto field = [&](const char* name) -> const json* {
    const auto it = in.find(name);
    return it != in.end() ? &*it : nullptr;
  };
  const json* player = field("player");
  const json* name = field("name");
  const json* version = field("version");
  const json* run = field("run");
  const json* tape = field("tape");
  const json* claimed = field("time");
  if (player == nullptr || !player->is_string() ||
      !BoardWire::IsPlayerId(player->get_ref<const std::string&>()))
    return Refuse(400, "\"player\" must be the player's id: 32 lower-case hexadecimal digits");
  if (name == nullptr || !name->is_string()) return Refuse(400, "\"name\" must be a string");
  if (version == nullptr || !version->is_number_integer())
    return Refuse(400, "\"version\" must be a whole number");
  if (run == nullptr || !run->is_number_integer()) return Refuse(400, "\"run\" must be a whole number");
  if (tape == nullptr || !tape->is_string())
    return Refuse(400, "\"tape\" must be the run's input tape as text");
  if (claimed != nullptr && !claimed->is_number()) return Refuse(400, "\"time\" must be a number of seconds");

  // From here on only the hash stands for the player, in the limiter and in the store. Requests
  // refused above cost the player no allowance; those refused below do.
  const std::string hash = PlayerHash::Of(player->get_ref<const std::string&>());
  // Counted before anything costly, so a flood of refused tapes is held back too.
  if (!limiter_.Allow(hash)) return Refuse(429, "too many submissions from this player; wait a minute");

  const std::string& playerName = name->get_ref<const std::string&>();
  if (const std::string problem = BoardWire::NameProblem(playerName); !problem.empty())
    return Refuse(422, problem);
  if (version->get<std::int64_t>() != BoardWire::SIMULATION_VERSION)
    return Refuse(409, "the tape was played with version " + version->dump() +
                           " of the race; this board replays version " +
                           std::to_string(BoardWire::SIMULATION_VERSION));
  if (run->get<std::int64_t>() != board.run)
    return Refuse(409, "the tape is of run " + run->dump() + ", but " + board.name + " is run " +
                           std::to_string(board.run));

  ReplayRequest request;
  request.mountain = board.mountain;
  request.run = board.run;
  request.maxSeconds = options_.replayLimitSeconds;
  request.tape = tape->get<std::string>();
  const ReplayOutcome outcome = replays_.Replay(request);
  if (!outcome.problem.empty()) {
    // These prefixes must match the wording of the replay pool's messages: a message reworded
    // there would turn a 503 into a 422 and blame the tape.
    const bool ours = outcome.problem.rfind("no replay worker", 0) == 0 ||
                      outcome.problem.rfind("the replay worker", 0) == 0 ||
                      outcome.problem.rfind("the replay could not be started", 0) == 0;
    return Refuse(ours ? 503 : 422, outcome.problem);
  }
  // An endless run always ends (the countdown, a missed gate or a crash) and scores the distance it
  // skied; only one the replay limit cut short would be refused.
  const bool accepted = board.byDistance ? outcome.finished || outcome.missed || outcome.crashed
                                         : outcome.finished && !outcome.missed && !outcome.crashed;
  if (!accepted) {
    const char* why = outcome.missed    ? "the replayed run missed a gate"
                      : outcome.crashed ? "the replayed run crashed"
                                        : "the replayed run did not finish within the replay limit";
    return Refuse(422, why);
  }
  ++verified_;
  const std::int64_t score = board.byDistance ? outcome.distance : Hundredths(outcome.time);
  const std::optional<BoardStanding> standing =
      store_.Submit(board.name, !board.byDistance, hash, playerName, score, Clock::UnixSeconds());
  // Nothing of the replay is kept, so sending again replays the tape and counts against the limit
  // once more.
  if (!standing) return Refuse(503, "the board could not keep the time; send it again later");
  json out{{"board", board.name},
           {"run", board.run},
           {"place", standing->place},
           {"improved", standing->improved},
           {"best", ScoreField(board.byDistance, standing->best)},
           {"cpu", outcome.cpuSeconds}};
  out[board.byDistance ? "distance" : "time"] = ScoreField(board.byDistance, score);
  // Only echoed back for comparison; it has no part in the score.
  if (claimed != nullptr) out["claimed"] = claimed->get<double>();
  return BoardAnswer{200, out.dump()};
}

// Writes each row out twice, with "you" false and true, so that Answer can serve any reader by
// picking strings. The three lists share one index.
std::shared_ptr<const BoardService::HeldRows> BoardService::Hold(const BoardView& view, bool byDistance) {
  auto held = std::make_shared<HeldRows>();
  held->version = view.version;
  held->players = view.players;
  for (const BoardRow& row : view.rows) {
    BoardRow r = row;
    r.self = false;
    held->plain.push_back(RowJson(r, byDistance).dump());
    r.self = true;
    held->mine.push_back(RowJson(r, byDistance).dump());
    held->rowPlayers.push_back(row.player);
  }
  return held;
}

// Joins pieces that are already JSON, so none is parsed or written again. The reader's own row
// goes in "player" whether or not it is among the rows, and is null when there is none.
std::string BoardService::Answer(const Board& board, const HeldRows& rows, const std::string& playerHash,
                                 const std::optional<BoardRow>& self) {
  std::string out = "{\"board\":" + json(board.name).dump() + ",\"run\":" + std::to_string(board.run) +
                    ",\"players\":" + std::to_string(rows.players) + ",\"rows\":[";
  for (size_t i = 0; i < rows.plain.size(); ++i) {
    if (i > 0) out += ',';
    const bool you = !playerHash.empty() && rows.rowPlayers[i] == playerHash;
    out += you ? rows.mine[i] : rows.plain[i];
  }
  out += "],\"player\":";
  out += self ? RowJson(*self, board.byDistance).dump() : std::string("null");
  out += '}';
  return out;
}

// An empty player is an anonymous read, with an empty hash that Answer matches to no row.
BoardAnswer BoardService::Read(const std::string& kind, const std::string& key, const std::string& player) {
  Board board;
  if (BoardAnswer where = Locate(kind, key, false, &board); where.status != 200) return where;
  if (!player.empty() && !BoardWire::IsPlayerId(player))
    return Refuse(400, "\"player\" must be the player's id: 32 lower-case hexadecimal digits");
  const std::string hash = player.empty() ? std::string() : PlayerHash::Of(player);
  std::shared_ptr<const HeldRows> held;
  {
    std::lock_guard lock(heldMutex_);
    // Copying the pointer keeps these rows alive after the lock is released, even if another read
    // replaces the slot meanwhile.
    if (const auto it = held_.find(board.name); it != held_.end()) held = it->second;
  }
  if (held) {
    // The version and the player's own row come from one snapshot: when the version is the one the held
    // rows were read at, the rows and the player's place agree.
    const std::optional<BoardOwnView> own = store_.ReadOwn(board.name, hash);
    if (!own) return Refuse(503, "the board could not be read; try again later");
    // Rows held at version 7 serve while the store still says 7; at 8 they are stale and the full
    // read below replaces them.
    if (own->version == held->version) {
      ++cachedReads_;
      return BoardAnswer{200, Answer(board, *held, hash, own->self)};
    }
  }
  const std::optional<BoardView> view = store_.Read(board.name, !board.byDistance, hash, BoardWire::ROWS);
  if (!view) return Refuse(503, "the board could not be read; try again later");
  ++fetchedReads_;
  std::shared_ptr<const HeldRows> fresh = Hold(*view, board.byDistance);
  {
    std::lock_guard lock(heldMutex_);
    // A board's first read creates an empty slot here, hence the null test. If version 8 is held
    // and a slower read brings 7, 8 stays.
    std::shared_ptr<const HeldRows>& slot = held_[board.name];
    // Reads finishing out of order keep the newest rows.
    if (!slot || slot->version <= fresh->version) slot = fresh;
  }
  // Uses this read's own rows, not the slot's, which may be newer than view->self.
  return BoardAnswer{200, Answer(board, *fresh, hash, view->self)};
}

}  // namespace fl
