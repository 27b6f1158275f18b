#pragma once
// Random tokens and the digests the store keeps in their place.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvenza::server {

// Readies the random source; false when it cannot be used (nothing secret may be made then).
bool init_secrets();

// bytes random bytes from the system's secure source, as lower-case hexadecimal.
std::string random_hex(std::size_t bytes);

// length characters drawn evenly from alphabet by the secure source.
std::string random_code(std::string_view alphabet, std::size_t length);

// The SHA-256 of a token, in hexadecimal: what the store keeps, so a copy of the database
// holds no usable session or reset token.
std::string token_digest(std::string_view token);

}  // namespace tarvenza::server
