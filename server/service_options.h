#pragma once
// How one service process runs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "server/password_hasher.h"

namespace tarvenza::server {

// What one address may do in a window of time before it is answered 429.
struct Allowance {
    int hits;
    std::int64_t window_seconds;
};

struct RateLimits {
    Allowance signup{10, 3600};
    Allowance login{30, 600};
    Allowance forgot{5, 3600};
    Allowance friend_requests{60, 3600};
    Allowance searches{120, 600};
    // Daily posts carry no token: this bounds how many results one address may post a day.
    Allowance daily_posts{100, 86400};
};

// How posted score tapes are checked: worker threads, and claims waiting at most.
struct VerifierOptions {
    int workers = 2;
    std::size_t queue_limit = 64;
};

struct ServiceOptions {
    std::filesystem::path data_dir;
    // A postgresql:// address keeps the store there; empty keeps it in the data folder's
    // SQLite file.
    std::string database;
    std::string host = "127.0.0.1";
    int port = 8443;  // 0 picks a free port
    // Plain HTTP is refused on any address but the loopback.
    bool tls = true;
    PasswordHasher::Cost password_cost = PasswordHasher::Cost::Interactive;
    RateLimits limits;
    // The game's application folder (content/, assets/, audio/), whose headless race checks
    // the pedal tapes posted with scores; empty: tapes are taken but never checked.
    std::filesystem::path app_dir;
    VerifierOptions verifier;
    // Threads serving connections. A keep-alive connection holds one for as long as it stays
    // open, even idle, and a connection waiting for a thread has not had its TLS handshake
    // yet: fewer threads than players connected at once leaves the rest timing out.
    int workers = 256;
    // Unix time in seconds; the system clock when empty.
    std::function<std::int64_t()> clock;
    // Where log lines go; standard output when empty.
    std::function<void(std::string_view)> log;
};

}  // namespace tarvenza::server
