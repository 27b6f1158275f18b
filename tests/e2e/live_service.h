#pragma once
// The reference service on a free loopback port with TLS, and the players' devices that speak
// to it through the game's own client. Every device shares one content registry (the small
// core pack of the core tests: the endless tracks douro and campo, the finite hill), as the
// file tree behind it can be open only once in a process.
//
// Replies come only while the test pumps: pump_until() polls every device's HTTP client and
// runs the real-time timers until its condition holds.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "live_player.h"
#include "platform/base/timers.h"
#include "platform/io/vfs.h"
#include "server/service_harness.h"

namespace tarvenza::test {

using server::RateLimits;
using server::test::ServiceHarness;

// What a call that hands back a status and a reply answered.
struct StatusReply {
    int status = 0;
    Json reply;
};

class LiveService {
public:
    static constexpr std::chrono::milliseconds PATIENCE{15'000};

    explicit LiveService(RateLimits limits = server::test::generous_limits());
    LiveService(const LiveService&) = delete;
    LiveService& operator=(const LiveService&) = delete;
    ~LiveService();

    // The service runs and the content registry is open.
    bool ready() const;
    ServiceHarness& service() { return service_; }
    Content& content() { return *content_; }
    Timers& timers() { return timers_; }

    // The operator's settings ("service.json"), with the pages' links at this service.
    bool configure(const Json& settings);

    // A first launch on a new device; `service_url` replaces this service's address.
    LivePlayer& add_player(const std::string& system_locale = "pt_PT",
                           std::optional<std::string> service_url = std::nullopt);
    // An address where nothing listens.
    static std::string closed_address();

    bool pump_until(const std::function<bool()>& done,
                    std::chrono::milliseconds patience = PATIENCE);
    // Until no device has a request in flight.
    bool settle() {
        return pump_until([this] { return in_flight() == 0; });
    }

    // The player signs up as `name`, with name@example.com (lower case) and "secret-" + name.
    AccountResult sign_up(LivePlayer& player, const std::string& name,
                          const std::string& country = "PT");
    AccountResult sign_in(LivePlayer& player, const std::string& login,
                          const std::string& password);
    AccountResult forgot(LivePlayer& player, const std::string& email);
    // POST "/friends/<action>" through the player's scores.
    StatusReply friends(LivePlayer& player, const std::string& action,
                        const Json& body = Json::object());

    // Starts an operation with start(callback) and pumps until the callback brings its value
    // (one argument as it is, two as {first, second}); nothing when it never came.
    template <typename T, typename Start>
    std::optional<T> await(Start&& start) {
        auto got = std::make_shared<std::optional<T>>();
        start([got](auto&&... values) {
            if constexpr (sizeof...(values) == 1) {
                got->emplace(values...);
            } else {
                *got = T{values...};
            }
        });
        pump_until([&] { return got->has_value(); });
        return *got;
    }

private:
    std::size_t in_flight() const;

    ServiceHarness service_;
    std::optional<Vfs> vfs_;
    TempDir content_data_;
    std::unique_ptr<Content> content_;
    Timers timers_;
    std::vector<std::unique_ptr<LivePlayer>> players_;
};

}  // namespace tarvenza::test
