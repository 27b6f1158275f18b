#pragma once
// Sign-in with a Google account, simulated: the page the game opens in the browser binds the
// game's nonce to an account (made when new), and the game's poll then opens its session.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_google_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
