/*
 * Runs the service with any number of player devices and makes their callback-style calls
 * blocking. Each account or friends call goes through await(), which starts it and then has
 * pump_until() poll the devices and timers on the calling thread until the callback arrives. The
 * devices share content_, so ready() must hold before add_player() dereferences it.
 */
#include "live_service.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <thread>

#include "platform/io/atomic_file.h"

namespace tarvenza::test {

namespace {

const std::filesystem::path CORE_APP =
    std::filesystem::path(TARVENZA_SOURCE_DIR) / "tests/core/fixtures/app";

}  // namespace

LiveService::LiveService(RateLimits limits) : service_(limits) {
    vfs_ = Vfs::open(CORE_APP);
    // content_ stays null when the file tree cannot be opened, and ready() then returns false.
    if (!vfs_) return;
    ContentSetup setup;
    setup.data_dir = content_data_.path();
    content_ = std::make_unique<Content>(*vfs_, setup);
    content_->start();
}

// The devices go before the registry they read.
LiveService::~LiveService() { players_.clear(); }

bool LiveService::ready() const { return service_.running() && content_ != nullptr; }

bool LiveService::configure(const Json& settings) {
    Json file = settings;
    // Set on a copy, after the caller's settings, so it replaces any public_url they carry.
    file["public_url"] = service_.base_url();
    return write_file_atomic(service_.data_dir() / "service.json", file.dump());
}

// Devices are held by pointer, so the returned reference stays valid as more are added. Their
// clock reads the service's now at each call, so changing that value moves the time for every
// device at once.
LivePlayer& LiveService::add_player(const std::string& system_locale,
                                    std::optional<std::string> service_url) {
    players_.push_back(std::make_unique<LivePlayer>(
        *content_, LivePlayerSetup{.service_url = service_url.value_or(service_.base_url()),
                                   .authority = service_.authority(),
                                   .system_locale = system_locale,
                                   .clock = [this] { return service_.now.load(); }}));
    return *players_.back();
}

AccountResult LiveService::sign_up(LivePlayer& player, const std::string& name,
                                   const std::string& country) {
    std::string email = name + "@example.com";
    for (char& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return await<AccountResult>([&](auto done) {
               player.account().account_signup(name, email, "secret-" + name, country, done);
           })
        .value_or(AccountResult{});
}

AccountResult LiveService::sign_in(LivePlayer& player, const std::string& login,
                                   const std::string& password) {
    // If no answer comes within the default patience of 15 seconds, the caller gets a default
    // AccountResult.
    return await<AccountResult>(
               [&](auto done) { player.account().account_signin(login, password, done); })
        .value_or(AccountResult{});
}

AccountResult LiveService::forgot(LivePlayer& player, const std::string& email) {
    return await<AccountResult>([&](auto done) { player.account().account_forgot(email, done); })
        .value_or(AccountResult{});
}

StatusReply LiveService::friends(LivePlayer& player, const std::string& action, const Json& body) {
    // A status of 0 therefore means that no reply came.
    return await<StatusReply>([&](auto done) { player.scores().friends_api(action, body, done); })
        .value_or(StatusReply{});
}

std::string LiveService::closed_address() {
    // A port the system just handed out and took back: nothing listens there.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 1;
    // The zeroed port asks the system to pick one. The socket is bound but never listens; if this
    // fails, port 1 is used.
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (s >= 0) ::close(s);
    return "https://127.0.0.1:" + std::to_string(port);
}

bool LiveService::pump_until(const std::function<bool()>& done,
                             std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    auto last = Clock::now();
    while (true) {
        // Each round polls, advances the timers, tests the condition and only then looks at the
        // deadline. A reply that arrives in the last round still counts, and the condition is
        // tested at least once.
        for (const auto& player : players_) player->http().poll();
        const auto now = Clock::now();
        const double step = std::chrono::duration<double>(now - last).count();
        last = now;
        // The timers get the time measured since the last round, not the nominal 1 ms sleep, so
        // they keep pace with the real clock.
        timers_.update({step, step});
        if (done()) return true;
        if (now > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Sums over all devices, because settle() must wait for every one of them.
std::size_t LiveService::in_flight() const {
    std::size_t n = 0;
    for (const auto& player : players_) n += player->http().active();
    return n;
}

}  // namespace tarvenza::test
