/*
 * Runs the id's bytes through OpenSSL's SHA-256 and writes each digest byte as two hex digits; a
 * failed digest gives an empty string.
 */
#include "board/PlayerHash.h"

#include <openssl/evp.h>

#include <fmt/format.h>

namespace fl {

std::string PlayerHash::Of(std::string_view playerId) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(playerId.data(), playerId.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

}  // namespace fl
