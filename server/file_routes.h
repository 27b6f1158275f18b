#pragma once
// Files the operator places in the data folder: "releases/version.json" and, under
// "content/", the manifest and the pack files it lists, served with byte ranges so an
// interrupted download resumes.
#include <httplib.h>

#include "server/service_context.h"

namespace tarvenza::server {

void add_file_routes(httplib::Server& http, const ServiceContext& ctx);

}  // namespace tarvenza::server
