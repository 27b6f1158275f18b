#pragma once
// A service on a free port of 127.0.0.1 with TLS, a fresh data folder, the lowest password
// cost and a clock the test sets; a client that trusts only the service's own authority.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/service.h"
#include "support/temp_dir.h"

namespace tarvenza::server::test {

using Json = nlohmann::json;

struct Answer {
    int status = 0;  // 0: no answer
    Json body;       // the reply when it is a JSON object, else null
    httplib::Headers headers;
    std::string raw;

    std::string header(const std::string& key) const {
        const auto it = headers.find(key);
        return it == headers.end() ? "" : it->second;
    }
};

// 2026-12-30 12:00 UTC.
constexpr std::int64_t NOON = 1798632000;

// Allowances no test meets unless it means to.
inline RateLimits generous_limits() {
    constexpr Allowance MANY{1000000, 3600};
    return {.signup = MANY, .login = MANY, .forgot = MANY, .daily_posts = MANY};
}

class ServiceHarness {
public:
    // With a database address the store is that PostgreSQL database; with an app_dir, posted
    // score tapes are checked by the game's race in that folder.
    explicit ServiceHarness(RateLimits limits = generous_limits(), bool tls = true,
                            const std::string& database = "", std::filesystem::path app_dir = {}) {
        ServiceOptions options;
        options.data_dir = dir_.path() / "data";
        options.database = database;
        options.port = 0;
        options.tls = tls;
        options.password_cost = PasswordHasher::Cost::Minimal;
        options.limits = limits;
        options.app_dir = std::move(app_dir);
        options.clock = [this] { return now.load(); };
        options.log = [this](std::string_view line) {
            std::lock_guard lock(log_mutex_);
            log_.emplace_back(line);
        };
        service_ = Service::create(std::move(options));
        if (!service_) return;
        port_ = service_->bind();
        serving_ = std::thread([this] { service_->serve(); });
        // Until the server runs, stopping it would not end serve().
        while (port_ > 0 && !service_->serving())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ServiceHarness(const ServiceHarness&) = delete;
    ServiceHarness& operator=(const ServiceHarness&) = delete;
    ~ServiceHarness() {
        if (service_) service_->stop();
        if (serving_.joinable()) serving_.join();
    }

    bool running() const { return service_ && port_ > 0; }
    int port() const { return port_; }
    std::filesystem::path data_dir() const { return dir_.path() / "data"; }
    std::filesystem::path authority() const { return service_->authority_file(); }

    Answer get(const std::string& target, const httplib::Headers& headers = {}) {
        return answer(client().Get(target.c_str(), headers));
    }
    Answer post(const std::string& target, const Json& body) {
        return post_raw(target, body.dump());
    }
    Answer post_raw(const std::string& target, const std::string& body) {
        return answer(client().Post(target.c_str(), body, "application/json"));
    }

    // A browser's form post (application/x-www-form-urlencoded).
    Answer post_form(const std::string& target, const httplib::Params& fields) {
        return answer(client().Post(target.c_str(), fields));
    }

    // The address a browser opens this service at.
    std::string base_url() const {
        return std::string(service_->authority_file().empty() ? "http" : "https") +
               "://127.0.0.1:" + std::to_string(port_);
    }

    // Signs up a player and gives its session reply.
    Json sign_up(const std::string& name, const std::string& country = "PT",
                 const std::string& device = "") {
        Json body = {
            {"name", name},       {"email", name + "@example.com"}, {"password", "secret-" + name},
            {"country", country}, {"accept_terms", true},           {"locale", "pt"}};
        if (!device.empty()) body["device"] = device;
        return post("/api/v1/account/signup", body).body;
    }

    std::vector<std::string> log() const {
        std::lock_guard lock(log_mutex_);
        return log_;
    }

    std::atomic<std::int64_t> now{NOON};

private:
    std::unique_ptr<httplib::Client> make_client() const {
        if (!service_->authority_file().empty()) {
            auto c =
                std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(port_));
            c->set_ca_cert_path(service_->authority_file().c_str());
            c->enable_server_certificate_verification(true);
            return c;
        }
        return std::make_unique<httplib::Client>("http://127.0.0.1:" + std::to_string(port_));
    }
    httplib::Client& client() {
        if (!client_) client_ = make_client();
        return *client_;
    }
    static Answer answer(const httplib::Result& result) {
        if (!result) return {};
        Json body = Json::parse(result->body, nullptr, false);
        return {result->status, body.is_object() ? body : Json(), result->headers, result->body};
    }

    tarvenza::test::TempDir dir_;
    std::unique_ptr<Service> service_;
    int port_ = -1;
    std::thread serving_;
    std::unique_ptr<httplib::Client> client_;
    mutable std::mutex log_mutex_;
    std::vector<std::string> log_;
};

}  // namespace tarvenza::server::test
