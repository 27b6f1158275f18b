#pragma once
// Opening a session for an account and answering with it, as every way of signing in does.
#include <httplib.h>

#include "server/service_context.h"
#include "server/store.h"

namespace tarvenza::server {

// Opens a session for the account and answers 200 with the session reply the game applies.
void reply_new_session(const ServiceContext& ctx, const Account& account, httplib::Response& res);

}  // namespace tarvenza::server
