#pragma once
// The texts of the interface by translation key, one file per language in the locale folder
// (locale/<lang>.txt). A file holds one entry per line, "KEY = text", in UTF-8; blank lines and
// lines starting with "#" are skipped, and "\n" inside a text stands for a line break.
//
// A key is looked up in the active language, then in English, and is shown as itself when
// neither has it, so a missing text is visible but never breaks a screen.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvenza {

// Marks a translation key kept in a table or passed on before it is looked up, so the check
// for keys without an English text finds it as well as the literals given to tr().
constexpr std::string_view tr_key(std::string_view key) { return key; }

class Translations {
public:
    using Table = std::unordered_map<std::string, std::string>;

    static constexpr std::string_view FALLBACK = "en";

    // Reads nothing yet: each language file is read the first time it is needed.
    explicit Translations(std::filesystem::path folder);

    // Makes the locale (such as "pt", "fr_CA" or "") the active one; its language is the
    // first two letters.
    void set_locale(std::string_view locale);
    const std::string& active_locale() const { return locale_; }
    // The first two letters of the active locale.
    std::string language() const;

    std::string tr(std::string_view key) const;
    // A whole number as the player reads it, thousands grouped in the custom of the active
    // locale: "1.234.567" in Portuguese, "1 234 567" in French, "1,234,567" anywhere else.
    std::string fmt(std::int64_t n) const;
    // Whether the language's file has a text for the key.
    bool has(std::string_view language, std::string_view key) const;

    static Table parse(std::string_view text);

private:
    const Table& table(std::string_view language) const;

    std::filesystem::path folder_;
    std::string locale_{FALLBACK};
    mutable std::unordered_map<std::string, Table> tables_;
};

}  // namespace tarvenza
