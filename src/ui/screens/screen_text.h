#pragma once
// Texts the screens put together from translations: placeholders filled in order, and the
// upper case of a translated name for headings.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvenza {

class ScreenText {
public:
    // The text with each "%s" or "%d" replaced by the next argument, in order; placeholders
    // past the last argument stay as they are.
    static std::string filled(std::string_view text, std::initializer_list<std::string_view> args);
    // Upper case for the languages the game speaks: ASCII and the accented Latin-1 letters
    // ("Réservoir" -> "RÉSERVOIR").
    static std::string upper(std::string_view text);
};

}  // namespace tarvenza
