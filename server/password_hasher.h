#pragma once
// Argon2id password hashes (libsodium's crypto_pwhash_str).
#include <cstddef>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

namespace tarvenza::server {

class PasswordHasher {
public:
    // Interactive is libsodium's interactive limits, the production setting. Minimal is
    // libsodium's lowest, only for the test suite, which hashes many passwords.
    enum class Cost { Interactive, Minimal };

    explicit PasswordHasher(Cost cost);

    // Nothing when hashing failed (out of memory).
    std::optional<std::string> hash(std::string_view password) const;
    bool verify(std::string_view stored_hash, std::string_view password) const;
    // Spends the time of one verification, so a login for an unknown name answers no sooner
    // than one with a wrong password.
    void verify_nothing(std::string_view password) const;

private:
    // Runs one hashing or verification while at most one a core runs: each takes its memory
    // limit (64 MiB at the interactive cost), and a burst of sign-ups on every serving thread
    // at once would take more memory than the machine has.
    template <typename Work>
    auto one_at_a_core(Work work) const;

    unsigned long long ops_;
    std::size_t mem_;
    std::string decoy_;
    mutable std::counting_semaphore<> running_;
};

}  // namespace tarvenza::server
