#pragma once
// What every route of the service shares: the store, the password hasher, the clock, the log
// and the checks each request goes through.
#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/password_hasher.h"
#include "server/service_config.h"
#include "server/service_options.h"
#include "server/store.h"

namespace tarvenza::server {

class TapeVerifier;

class ServiceContext {
public:
    using Route = void (*)(const ServiceContext&, const httplib::Request&, httplib::Response&);

    ServiceContext(Store& store, const PasswordHasher& hasher, const ServiceOptions& options,
                   TapeVerifier* verifier = nullptr)
        : store_(store), hasher_(hasher), options_(options), verifier_(verifier) {}

    Store& store() const { return store_; }
    // Checks the tapes posted with scores; null when this process checks none.
    TapeVerifier* verifier() const { return verifier_; }
    const PasswordHasher& hasher() const { return hasher_; }
    const ServiceOptions& options() const { return options_; }
    ServiceConfig config() const { return ServiceConfig::load(options_.data_dir); }
    std::int64_t now() const;
    void log(std::string_view line) const;
    // An httplib handler that runs route with this context.
    httplib::Server::Handler handler(Route route) const {
        return [this, route](const httplib::Request& req, httplib::Response& res) {
            route(*this, req, res);
        };
    }

    // Counts the request against its address's allowance; when that is used up, answers 429
    // and returns true.
    bool over_limit(const httplib::Request& req, httplib::Response& res, std::string_view bucket,
                    const Allowance& allowance) const;
    // The player whose session token this is; otherwise answers 401 "token" and gives
    // nothing.
    std::optional<std::string> session_player(std::string_view token, httplib::Response& res) const;
    // The same for the "token" of a request body.
    std::optional<std::string> body_session_player(const nlohmann::json& body,
                                                   httplib::Response& res) const;

private:
    Store& store_;
    const PasswordHasher& hasher_;
    const ServiceOptions& options_;
    TapeVerifier* verifier_;
};

}  // namespace tarvenza::server
