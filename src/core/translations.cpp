/*
 * Finds interface texts by key and writes whole numbers in the grouping of the active locale.
 * Lookups go through table(), which reads and parses a language's file on first demand and keeps
 * the result in tables_; that cache is mutable, so lookups can stay const while it grows. Changing
 * the locale changes which table is asked first and leaves the tables already read in place.
 */
#include "core/translations.h"

#include <algorithm>

#include "platform/io/atomic_file.h"

namespace tarvenza {

namespace {

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// A backslash not followed by n is kept as written, and so is one that ends the text: the i + 1
// check comes before the look at the next character.
std::string unescape_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A language names a file: only two lower-case letters ever reach the file system.
bool valid_language(std::string_view language) {
    return language.size() == 2 && std::all_of(language.begin(), language.end(),
                                               [](char c) { return c >= 'a' && c <= 'z'; });
}

// Set by the locale rather than by each language file, so that no translation can make numbers
// unreadable and every locale without a custom of its own (Spanish included) gets the comma.
char thousands_separator(std::string_view locale) {
    if (locale.starts_with("fr")) return ' ';
    if (locale.starts_with("pt")) return '.';
    return ',';
}

}  // namespace

Translations::Translations(std::filesystem::path folder) : folder_(std::move(folder)) {}

void Translations::set_locale(std::string_view locale) { locale_ = std::string(locale); }

std::string Translations::language() const { return locale_.substr(0, 2); }

std::string Translations::tr(std::string_view key) const {
    const std::string k(key);
    const std::string active = language();
    // The view points into the local copy of the language, which has to outlive the loop. With an
    // empty locale the first table is empty and English answers.
    for (const std::string_view lang : {std::string_view(active), FALLBACK}) {
        const Table& texts = table(lang);
        if (const auto it = texts.find(k); it != texts.end()) return it->second;
    }
    return k;
}

std::string Translations::fmt(std::int64_t n) const {
    const char separator = thousands_separator(locale_);
    // Negated as unsigned, so the most negative number has a magnitude too.
    const auto magnitude = static_cast<std::uint64_t>(n);
    const std::string digits = std::to_string(n < 0 ? 0 - magnitude : magnitude);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i is the count of digits still to write. For 1234567 it is 6 at i = 1
        // and 3 at i = 4, which gives 1,234,567; the i > 0 test keeps 123456 from starting with a
        // separator.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

bool Translations::has(std::string_view language, std::string_view key) const {
    return table(language).contains(std::string(key));
}

Translations::Table Translations::parse(std::string_view text) {
    Table texts;
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.starts_with(BOM)) text.remove_prefix(BOM.size());
    while (!text.empty()) {
        // On a last line without a newline find() gives npos and the minimum is the rest of the
        // text. The minimum two lines below is for the same case, where end + 1 would be past the
        // end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#') continue;
        // The first equals sign splits the line, so the text may hold more of them.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        // A later line with the same key replaces the earlier one. An entry with nothing after the
        // equals sign is stored as an empty text, and tr() returns that without going on to
        // English.
        texts.insert_or_assign(std::string(key), unescape_breaks(trim(line.substr(eq + 1))));
    }
    return texts;
}

const Translations::Table& Translations::table(std::string_view language) const {
    const std::string lang(language);
    if (const auto it = tables_.find(lang); it != tables_.end()) return it->second;
    Table texts;
    if (valid_language(lang)) {
        if (const auto file = read_file(folder_ / (lang + ".txt"))) texts = parse(*file);
    }
    // A refused language or unreadable file is stored as an empty table too, so it is not tried
    // again. The returned reference stays good as more languages are added, because an
    // unordered_map does not move its elements.
    return tables_.emplace(lang, std::move(texts)).first->second;
}

}  // namespace tarvenza
