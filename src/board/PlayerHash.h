#pragma once
// The board keeps no player id, only its SHA-256 digest: a stolen board file tells nobody which id would
// post under a player's row. Every service process hashes alike, so processes sharing a PostgreSQL board
// agree on who is who.

#include <string>
#include <string_view>

namespace fl {

class PlayerHash {
 public:
  // 64 lower-case hexadecimal digits.
  static std::string Of(std::string_view playerId);
};

}  // namespace fl
