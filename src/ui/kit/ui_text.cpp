#include "ui/kit/ui_text.h"

#include <algorithm>
#include <cmath>

namespace tarvenza {

std::string UIText::filled(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    auto value = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool placeholder =
            text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd');
        if (placeholder && value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string UIText::upper(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& c = reinterpret_cast<unsigned char&>(out[i]);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // The second byte of à..þ, less the division sign, is 0x20 above its capital.
            auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) next -= 0x20;
            ++i;
        }
    }
    return out;
}

std::int64_t UIText::whole(double metres) {
    // A double past 2^62 would not convert; no distance in the game comes near.
    constexpr double LIMIT = 4.0e18;
    if (!std::isfinite(metres)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp(metres, -LIMIT, LIMIT)));
}

}  // namespace tarvenza
