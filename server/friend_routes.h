#pragma once
// Friend codes, requests and answers, name search and the friends' board.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_friend_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
