// What one call to the service costs a player who keeps the connection: a board read through
// the whole service (TLS, routing, the SQLite store), beside the same-sized reply from a bare
// TLS server on the same certificate and machine, in the same run.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/service.h"

namespace tarvenza::server {
namespace {

namespace fs = std::filesystem;

// A server on a free loopback port, served on a thread of its own until destroyed.
class Running {
public:
    explicit Running(std::function<int()> bind, std::function<void()> serve,
                     std::function<void()> stop)
        : stop_(std::move(stop)), port_(bind()), thread_(std::move(serve)) {}
    ~Running() {
        stop_();
        thread_.join();
    }
    int port() const { return port_; }

private:
    std::function<void()> stop_;
    int port_;
    std::thread thread_;
};

struct Bench {
    fs::path dir = fs::temp_directory_path() / ("tarvenza-bench-" + std::to_string(getpid()));
    std::unique_ptr<Service> service;
    std::unique_ptr<Running> running;
    std::string board_target;

    Bench() {
        ServiceOptions options;
        options.data_dir = dir / "data";
        options.port = 0;
        options.password_cost = PasswordHasher::Cost::Minimal;
        options.log = [](std::string_view) {};
        service = Service::create(options);
        running =
            std::make_unique<Running>([this] { return service->bind(); },
                                      [this] { service->serve(); }, [this] { service->stop(); });
        while (!service->serving()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto c = client(running->port());
        const nlohmann::json signup = {
            {"name", "Ana"},   {"email", "ana@example.com"}, {"password", "secret-ana"},
            {"country", "PT"}, {"accept_terms", true},       {"locale", "pt"}};
        const auto reply = c->Post("/api/v1/account/signup", signup.dump(), "application/json");
        const auto session = nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
        const std::string token = session.is_object() ? session.value("token", "") : "";
        const std::string player = session.is_object() ? session.value("player_id", "") : "";
        c->Post("/api/v1/score",
                nlohmann::json{{"token", token}, {"map", "douro"}, {"dist", 812.5}}.dump(),
                "application/json");
        board_target = "/api/v1/leaderboard/douro?country=PT&player=" + player;
    }
    ~Bench() {
        running.reset();
        service.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A client as the game keeps one: one connection for every call, trusting the authority.
    std::unique_ptr<httplib::Client> client(int port) const {
        auto c = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(port));
        c->set_ca_cert_path(service->authority_file().c_str());
        c->enable_server_certificate_verification(true);
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        return c;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void read_loop(benchmark::State& state, int port, const std::string& target) {
    auto c = bench().client(port);
    for (auto _ : state) {
        const auto reply = c->Get(target.c_str());
        if (!reply || reply->status != 200) return state.SkipWithError("no answer");
        benchmark::DoNotOptimize(reply->body.size());
    }
    state.counters["calls_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The baseline: a bare TLS server answering the service's own reply, made once.
void BM_BareTlsReply(benchmark::State& state) {
    Bench& b = bench();
    auto c = b.client(b.running->port());
    const auto sample = c->Get(b.board_target.c_str());
    const std::string body = sample ? sample->body : "{}";
    const fs::path tls = b.dir / "data/tls";
    httplib::SSLServer bare((tls / "server.pem").c_str(), (tls / "server-key.pem").c_str());
    bare.set_tcp_nodelay(true);
    bare.set_keep_alive_max_count(100);
    bare.Get("/board", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    Running running([&] { return bare.bind_to_any_port("127.0.0.1"); },
                    [&] { bare.listen_after_bind(); }, [&] { bare.stop(); });
    while (!bare.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    read_loop(state, running.port(), "/board");
}
BENCHMARK(BM_BareTlsReply)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ServiceBoardRead(benchmark::State& state) {
    read_loop(state, bench().running->port(), bench().board_target);
}
BENCHMARK(BM_ServiceBoardRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace tarvenza::server
