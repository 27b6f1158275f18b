#pragma once
// The daily challenge's board: results posted by any player, without a token.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_daily_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
