#pragma once
// Scores of registered players and the per-map and overall boards.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_board_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
