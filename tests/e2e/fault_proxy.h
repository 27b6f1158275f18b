#pragma once
// A loopback TCP relay that cuts its connections short, as a flaky mobile network does: each
// connection forwards the server's bytes until a budget drawn at random for it runs out, then
// both sides are closed. Bytes are relayed untouched, so TLS passes through it end to end.
#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace tarvenza::test {

class FaultProxy {
public:
    // Relays 127.0.0.1:port() to 127.0.0.1:upstream_port; budgets come from a PRNG of seed.
    FaultProxy(int upstream_port, std::uint32_t seed);
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;
    ~FaultProxy();

    bool running() const { return port_ > 0; }
    int port() const { return port_; }

    // Each connection opened later carries between min_bytes and max_bytes of the server's reply
    // (headers and TLS records included); pass_through() lets every byte through.
    void cut_between(std::int64_t min_bytes, std::int64_t max_bytes);
    void pass_through() { cut_between(0, 0); }

    int connections() const { return connections_.load(); }
    int cuts() const { return cuts_.load(); }
    // The server's bytes handed to the clients so far.
    std::int64_t bytes_relayed() const { return relayed_.load(); }

private:
    struct Link {
        int client = -1;
        int server = -1;
        std::int64_t budget = -1;  // server bytes left to forward; -1: no limit
    };

    void run();
    void accept_one();
    // Forwards what from has to say; false when the link is over.
    bool forward(Link& link, bool from_client);
    void close_link(Link& link);

    int upstream_port_;
    int listener_ = -1;
    int port_ = -1;
    int wake_[2] = {-1, -1};
    std::mt19937 random_;  // the relay thread's only
    std::atomic<std::int64_t> min_bytes_{0};
    std::atomic<std::int64_t> max_bytes_{0};
    std::atomic<int> connections_{0};
    std::atomic<int> cuts_{0};
    std::atomic<std::int64_t> relayed_{0};
    std::vector<Link> links_;
    std::thread thread_;
};

}  // namespace tarvenza::test
