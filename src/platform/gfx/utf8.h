#pragma once
// Walking UTF-8 text one code point at a time. Malformed bytes come out as U+FFFD.
#include <cstddef>
#include <string_view>

namespace tarvenza {

// Decodes the code point at `pos` and moves `pos` past it.
inline char32_t next_code_point(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xe0) == 0xc0) {
        extra = 1;
        cp = b0 & 0x1f;
    } else if ((b0 & 0xf0) == 0xe0) {
        extra = 2;
        cp = b0 & 0x0f;
    } else if ((b0 & 0xf8) == 0xf0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return U'\uFFFD';
    }
    if (pos + extra >= s.size()) {
        pos = s.size();
        return U'\uFFFD';
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(pos + k);
        if ((b & 0xc0) != 0x80) {
            pos += k;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    pos += extra + 1;
    return cp;
}

}  // namespace tarvenza
