#pragma once
// A fuzzer's input as the text the game's readers take.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvenza::fuzz {

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tarvenza::fuzz
