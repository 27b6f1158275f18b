/*
 * Draws random hex strings and codes from libsodium and digests tokens with SHA-256; init_secrets
 * must succeed before the rest is used.
 */
#include "server/secrets.h"

#include <sodium.h>

#include <vector>

namespace tarvenza::server {

// sodium_init returns 1 when already initialised, so a repeated call also succeeds.
bool init_secrets() { return sodium_init() >= 0; }

namespace {

std::string hex(const unsigned char* data, std::size_t size) {
    // sodium_bin2hex writes a closing NUL as well: 32 bytes need 65 characters, and pop_back
    // leaves 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

}  // namespace

std::string random_hex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string out = hex(raw.data(), raw.size());
    sodium_memzero(raw.data(), raw.size());
    return out;
}

std::string random_code(std::string_view alphabet, std::size_t length) {
    std::string out(length, '\0');
    // randombytes_uniform avoids the bias of a plain modulo; the alphabet must not be empty.
    for (char& c : out) c = alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    return out;
}

std::string token_digest(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return hex(digest, sizeof digest);
}

}  // namespace tarvenza::server
