#pragma once
// Sign-up, sign-in, password reset, profile update and deletion.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_account_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
