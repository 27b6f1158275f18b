#pragma once
// Paid items, sold on a page of the service: the game asks for a checkout address and opens
// it in the browser; the page's button grants the item, which the game then finds among the
// account's owned items.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_checkout_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
