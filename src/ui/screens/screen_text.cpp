/*
 * Both functions walk the bytes of the text once and build a new string, leaving the input as it
 * was.
 */
#include "ui/screens/screen_text.h"

namespace tarvenza {

std::string ScreenText::filled(std::string_view text,
                               std::initializer_list<std::string_view> args) {
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' at the very end has no next byte to read and is copied. There is no "%%" escape:
        // in "%%d" the first '%' is copied and the "%d" is filled.
        const bool placeholder =
            text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd');
        if (placeholder && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ScreenText::upper(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& c = reinterpret_cast<unsigned char&>(out[i]);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are two bytes, C3 A0..BE; their capitals sit 0x20 lower, all but
            // the division sign (C3 B7).
            auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) next -= 0x20;
            // The second byte is stepped over even when unchanged, so it is not examined as a
            // character of its own.
            ++i;
        }
    }
    return out;
}

}  // namespace tarvenza
