#pragma once
// The shop's switches and each account's owned items.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_shop_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
