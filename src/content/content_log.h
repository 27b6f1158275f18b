#pragma once
#include <string_view>

namespace tarvenza {

// One "CONTENT" diagnostic line on standard output. Pack data is outside input, so control
// characters are shown as "?" and a crafted id cannot forge lines or drive the terminal, and
// overlong messages are cut.
void content_log(std::string_view message);

}  // namespace tarvenza
