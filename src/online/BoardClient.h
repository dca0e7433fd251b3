#pragma once
// The game's side of the race board: sends finished times with their tapes and fetches boards, on a
// thread of its own, so the game never waits on the network.
//
// A time is never lost: Submit writes it into the progress store ("boardQueue") before anything is sent,
// and only an answer from the board takes it out again: accepted, or refused for good (a 4xx other than
// the rate limit). A board that is down, slow or busy leaves the time queued, and the next start sends it
// again (ResendQueued). Only the main thread touches the store: the sender hands its answers back through
// Poll, which the game calls every frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fl {

struct BoardSubmission {
  std::string board;  // the board's path, e.g. BoardWire::DailyPath(day)
  int run = 0;
  float time = 0.0f;  // the time the game showed (the board keeps the replayed one)
  std::string tape;   // the run's input tape as text
};

struct BoardReply {
  enum class Kind { Sent, Refused, Kept, Board, BoardFailed };
  Kind kind = Kind::Kept;
  std::string board;
  int status = 0;    // the HTTP status, 0 when the board could not be reached
  std::string body;  // the board's JSON answer
};

class BoardClient {
 public:
  static constexpr const char* URL_KEY = "board";         // the setting: the board's address, empty for none
  static constexpr const char* QUEUE_KEY = "boardQueue";  // the unsent times, a JSON array
  static constexpr const char* PLAYER_KEY = "boardPlayer";  // the player's id, made on first use
  static constexpr const char* NAME_KEY = "boardName";      // the name shown on the board
  static constexpr const char* DEFAULT_NAME = "Skier";

  // `url` is http://HOST:PORT (the "board" setting). Sends nothing until asked.
  explicit BoardClient(std::string url);
  ~BoardClient();
  BoardClient(const BoardClient&) = delete;
  BoardClient& operator=(const BoardClient&) = delete;

  // Main thread: queues the time in the store, then hands it to the sender.
  void Submit(const BoardSubmission& submission);
  // Main thread: hands every queued time to the sender again (at start).
  void ResendQueued();
  // Asks for a board's rows with the player's own row.
  void RequestBoard(const std::string& board);
  // Main thread: what the sender has finished since the last call; sent and refused times leave the queue.
  std::vector<BoardReply> Poll();
  // Nothing is being sent or fetched, and nothing waits to be.
  bool idle() const;
  int queued() const;

  // The player's 128-bit id, made and stored on first use.
  static std::string PlayerId();
  static std::string PlayerName();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace fl
