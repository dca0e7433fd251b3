#include "online/BoardWire.h"

#include <array>
#include <random>

#include <fmt/format.h>

namespace fl {

std::string BoardWire::NameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > MAX_NAME_LENGTH)
    return fmt::format("the name is longer than {} characters", MAX_NAME_LENGTH);
  bool onlySpaces = true;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "the name holds a control character";
    if (u > 0x7E) return "the name holds a character outside printable ASCII";
    // The leaderboard's labels read rich-text tags, and a board may end up in a web page.
    if (c == '<' || c == '>' || c == '&') return "the name holds markup";
    if (c != ' ') onlySpaces = false;
  }
  if (onlySpaces) return "the name is only spaces";
  return {};
}

bool BoardWire::IsPlayerId(std::string_view id) {
  if (id.size() != 32) return false;
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string BoardWire::NewPlayerId() {
  // The id is the player's only secret on the board, so it comes from the system's entropy rather than
  // the game's seedable generator.
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<std::uint32_t>(device()));
  return id;
}

std::string BoardWire::DailyPath(std::int64_t day) {
  return fmt::format("/v1/daily/{}", day);
}

std::string BoardWire::ChallengePath(int run) {
  return fmt::format("/v1/challenge/{}", run);
}

std::string BoardWire::EndlessPath(bool hard) {
  return fmt::format("/v1/endless/{}", hard ? 1 : 0);
}

}  // namespace fl
