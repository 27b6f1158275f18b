#pragma once
// The rate limits as an operator sets them on the command line: "NAME=HITS/SECONDS", where
// NAME is one of signup, login, forgot, friend_requests, searches, daily_posts.
#include <string_view>

#include "server/service_options.h"

namespace tarvenza::server {

// Sets the allowance the text names; false (leaving limits as they were) when it is malformed
// or names no allowance.
bool set_allowance(RateLimits& limits, std::string_view option);

}  // namespace tarvenza::server
