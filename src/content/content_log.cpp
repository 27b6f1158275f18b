#include "content/content_log.h"

#include <cstdio>
#include <string>

namespace tarvenza {

void content_log(std::string_view message) {
    // A hostile pack could name entries megabytes long; the start of one says enough.
    constexpr std::size_t MAX_MESSAGE = 400;
    std::string line = "CONTENT ";
    for (const char c : message.substr(0, MAX_MESSAGE)) {
        const auto byte = static_cast<unsigned char>(c);
        line += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace tarvenza
