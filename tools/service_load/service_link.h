#pragma once
// One keep-alive connection to the service, timed: every request lands in the link's stats
// under its kind.
#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "request_stats.h"

namespace tarvenza::load {

struct Reply {
    int status = 0;                                  // 0: no answer
    nlohmann::json body = nlohmann::json::object();  // {} unless the reply is an object
};

// A field of a reply read without trusting its type: 0 or "" when it is absent or of another.
double number_at(const nlohmann::json& object, const char* key);
std::string text_at(const nlohmann::json& object, const char* key);
// The object under key, {} when there is none.
const nlohmann::json& object_at(const nlohmann::json& object, const char* key);

class ServiceLink {
public:
    ServiceLink(const std::string& url, const std::filesystem::path& ca);

    Reply get(RequestKind kind, const std::string& target);
    Reply post(RequestKind kind, const std::string& target, const nlohmann::json& body);

    RequestStats& stats() { return stats_; }

private:
    Reply timed(RequestKind kind, const std::function<httplib::Result()>& send);

    httplib::Client client_;
    RequestStats stats_;
};

}  // namespace tarvenza::load
