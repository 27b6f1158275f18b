#pragma once
#include <string_view>

namespace tarvenza {

// Whether an address that came from outside (a manifest, a command line) may be fetched:
// https anywhere, plain http only to this machine (localhost, 127.0.0.0/8, [::1]), where
// development servers run without certificates.
bool secure_url(std::string_view url);

}  // namespace tarvenza
