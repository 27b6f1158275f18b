/*
 * Hashes and checks passwords with libsodium's Argon2id at a cost fixed on construction. Both
 * operations pass through one semaphore with a slot per core, so further callers wait for a slot.
 * The constructor itself hashes a decoy, which verify_nothing later checks against.
 */
#include "server/password_hasher.h"

#include <sodium.h>

#include <algorithm>
#include <thread>

namespace tarvenza::server {

namespace {

// hardware_concurrency may return 0, and a semaphore starting at 0 would block the first caller
// forever.
std::ptrdiff_t cores() { return std::max<std::ptrdiff_t>(1, std::thread::hardware_concurrency()); }

}  // namespace

template <typename Work>
auto PasswordHasher::one_at_a_core(Work work) const {
    running_.acquire();
    // The destructor gives the slot back after work() has produced its result, also when it
    // throws.
    struct Release {
        std::counting_semaphore<>& running;
        ~Release() { running.release(); }
    } release{running_};
    return work();
}

PasswordHasher::PasswordHasher(Cost cost)
    : ops_(cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                     : crypto_pwhash_OPSLIMIT_MIN),
      mem_(cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                     : crypto_pwhash_MEMLIMIT_MIN),
      running_(cores()) {
    // Made with the same ops_ and mem_ as real hashes, so checking it costs the same.
    decoy_ = hash("decoy password").value_or("");
}

std::optional<std::string> PasswordHasher::hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    const int failed = one_at_a_core([&] {
        return crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, mem_,
                                     crypto_pwhash_ALG_ARGON2ID13);
    });
    if (failed != 0) return std::nullopt;
    return std::string(out);
}

bool PasswordHasher::verify(std::string_view stored_hash, std::string_view password) const {
    if (stored_hash.empty()) return false;
    // libsodium expects a terminated string, which a string_view does not promise.
    const std::string terminated(stored_hash);
    return one_at_a_core([&] {
               return crypto_pwhash_str_verify(terminated.c_str(), password.data(),
                                               password.size());
           }) == 0;
}

void PasswordHasher::verify_nothing(std::string_view password) const { verify(decoy_, password); }

}  // namespace tarvenza::server
