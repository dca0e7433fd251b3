#pragma once
// What the game and the race board service agree on: the version of the simulation a tape was played
// with, the limits of a submission, the board paths and the checks on player ids and names. The service
// refuses what these refuse, and the game never sends what they refuse, so a player's time is never lost
// to a rule only one side knew.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fl {

class BoardWire {
 public:
  // Raised whenever a change to the game makes an old tape play differently: the service refuses tapes of
  // another version instead of replaying them into a wrong time.
  static constexpr int SIMULATION_VERSION = 1;
  // The largest request body (and so the largest tape) the service reads.
  static constexpr std::size_t MAX_BODY_BYTES = 1u << 20;
  static constexpr std::size_t MAX_NAME_LENGTH = 16;
  // Rows of a board as the leaderboard screen shows them.
  static constexpr int ROWS = 26;
  static constexpr int CHALLENGE_BOARDS = 40;
  static constexpr int ENDLESS_BOARDS = 2;  // 0 the normal endless run, 1 the hard-core one
  static constexpr int DEFAULT_PORT = 8642;

  // Empty when `name` may stand on a board; otherwise why not, for the player and the service's answer.
  // A name is 1 to 16 printable ASCII characters, not only spaces, with no markup ('<', '>', '&') and no
  // control characters.
  static std::string NameProblem(std::string_view name);
  // A player id is 128 random bits written as 32 lower-case hexadecimal digits.
  static bool IsPlayerId(std::string_view id);
  static std::string NewPlayerId();
  // "/v1/daily/<day>", "/v1/challenge/<run>", "/v1/endless/<0|1>": the board's own path, to which
  // "/times" (POST) and "/board" (GET) are added.
  static std::string DailyPath(std::int64_t day);
  static std::string ChallengePath(int run);
  static std::string EndlessPath(bool hard);
};

}  // namespace fl
