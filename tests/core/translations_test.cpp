// Translation files and lookups, and the check that every key the code uses has an English
// text.
#include "core/translations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;

// The byte order mark has to go before lines are judged: with it in front, the first line would
// not start with "#" and its "=" would make it an entry. Only the first "=" splits a line, so
// EQUALS keeps "a = b". Spaces and the \r of a Windows line end are trimmed, and the two
// characters \n in a text become a line break.
TEST(Translations, FileFormat) {
    const auto table = Translations::parse(
        "\xEF\xBB\xBF# a comment = not an entry\n"
        "\n"
        "BTN_PLAY = Play\n"
        "POP_FLIP=Flip! %s +%d\r\n"
        "  RANK_LINE   =   #%d of %d  \n"
        "HELP = First line\\nsecond line\n"
        "EQUALS = a = b\n"
        "no separator here\n"
        "EMPTY =\n");
    const Translations::Table expected = {
        {"BTN_PLAY", "Play"},       {"POP_FLIP", "Flip! %s +%d"},
        {"RANK_LINE", "#%d of %d"}, {"HELP", "First line\nsecond line"},
        {"EQUALS", "a = b"},        {"EMPTY", ""},
    };
    // Whole tables are compared, so a stray entry from the comment or from the line without a
    // separator fails as surely as a missing one.
    EXPECT_EQ(table, expected);
}

class TranslationFiles : public ::testing::Test {
protected:
    // French lacks BTN_MENU on purpose, which makes the fallback to English visible.
    TranslationFiles() {
        dir.write("en.txt", "BTN_PLAY = Play\nBTN_MENU = Menu\n");
        dir.write("fr.txt", "BTN_PLAY = Jouer\n");
    }
    TempDir dir;
};

TEST_F(TranslationFiles, LookupFallsBackToEnglishThenToTheKey) {
    Translations t(dir.path());
    EXPECT_EQ(t.tr("BTN_PLAY"), "Play");
    t.set_locale("fr_CA");
    // The region is cut off to find the file: fr_CA reads fr.txt.
    EXPECT_EQ(t.language(), "fr");
    EXPECT_EQ(t.tr("BTN_PLAY"), "Jouer");
    EXPECT_EQ(t.tr("BTN_MENU"), "Menu");
    EXPECT_EQ(t.tr("BTN_NOWHERE"), "BTN_NOWHERE");
    t.set_locale("de");  // no file: English
    EXPECT_EQ(t.tr("BTN_PLAY"), "Play");
}

// Joined to the folder as plain file names, "secret" would open secret.txt and "sub/en" would open
// sub/en.txt, and both say "leaked". Getting "Play" shows that neither was read.
TEST_F(TranslationFiles, ALocaleNeverNamesAFileOutsideTheFolder) {
    dir.write("secret.txt", "BTN_PLAY = leaked\n");
    dir.write("sub/en.txt", "BTN_PLAY = leaked\n");
    Translations t(dir.path() / "sub" / "..");
    for (const char* locale : {"../secret", "secret", "sub/en", "EN"}) {
        t.set_locale(locale);
        EXPECT_EQ(t.tr("BTN_PLAY"), "Play") << locale;
    }
}

TEST(NumberText, GroupsThousandsInTheCustomOfTheLocale) {
    struct Row {
        std::int64_t n;
        const char* comma;  // English, Spanish and any other locale
        const char* stop;   // Portuguese
        const char* space;  // French
    };
    // The rows sit on the edges of grouping: 999 has no separator and 1000 has one, and a minus
    // sign doesn't count as a digit, so -999 stays whole. INT64_MIN has no positive counterpart in
    // 64 bits, so its digits can't come from simply negating it.
    const Row rows[] = {
        {0, "0", "0", "0"},
        {999, "999", "999", "999"},
        {-999, "-999", "-999", "-999"},
        {1000, "1,000", "1.000", "1 000"},
        {-1000, "-1,000", "-1.000", "-1 000"},
        {123456, "123,456", "123.456", "123 456"},
        {1234567, "1,234,567", "1.234.567", "1 234 567"},
        {INT64_MAX, "9,223,372,036,854,775,807", "9.223.372.036.854.775.807",
         "9 223 372 036 854 775 807"},
        {INT64_MIN, "-9,223,372,036,854,775,808", "-9.223.372.036.854.775.808",
         "-9 223 372 036 854 775 808"},
    };
    // With no files to load, the grouping can depend on the locale alone, even for a language
    // without texts.
    Translations t("no-such-folder");
    for (const Row& row : rows) {
        const std::pair<const char*, const char*> locales[] = {
            {"en", row.comma},   {"es", row.comma}, {"es_MX", row.comma},
            {"de", row.comma},   {"", row.comma},   {"pt", row.stop},
            {"pt_BR", row.stop}, {"fr", row.space}, {"fr_CA", row.space},
        };
        // One object goes through all the locales, so each set_locale() must replace the separator
        // left by the one before.
        for (const auto& [locale, want] : locales) {
            t.set_locale(locale);
            EXPECT_EQ(t.fmt(row.n), want) << row.n << " in \"" << locale << "\"";
        }
    }
}

// Keys the code uses: literals given to tr() or tr_key(), and the literals of constant
// tables whose name ends in _KEY or _KEYS.
std::set<std::string> keys_in(const std::string& code) {
    std::set<std::string> keys;
    // The word boundary keeps names that merely end in tr, such as str(, from matching. The
    // patterns are static so that they are compiled once and not for each source file.
    static const std::regex call(R"(\btr(?:_key)?\(\s*"([A-Z][A-Z0-9_]*)\")");
    // A match runs from the constant's name to the first semicolon, across lines if needed. No
    // parenthesis may stand between the name and the "=", which leaves out constants passed to a
    // call.
    static const std::regex table(R"(\b[A-Z][A-Z0-9_]*_KEYS?\b[^;(]*=[^;]*;)");
    // In a table a literal needs an underscore to count as a key: "UP_TANK" does, "TANK" would
    // not.
    static const std::regex literal("\"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)\"");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
         it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1]);
    for (auto t = std::sregex_iterator(code.begin(), code.end(), table);
         t != std::sregex_iterator(); ++t) {
        // The match is copied into a named string because the inner iterator keeps pointing into
        // the text it scans; a temporary would be gone after the first step.
        const std::string body = (*t)[0];
        for (auto it = std::sregex_iterator(body.begin(), body.end(), literal);
             it != std::sregex_iterator(); ++it)
            keys.insert((*it)[1]);
    }
    return keys;
}

// Guards the next test, which would pass without checking a thing if the scan found no keys.
// XDG_DATA_HOME and NOT_A_KEY look like keys but sit in neither a tr call nor a key table.
TEST(TranslationKeys, TheScanFindsEveryMarkedKey) {
    const std::string code = R"(
        label(game.tr("BTN_PLAY"));
        static constexpr std::array<std::string_view, 2> CAT_KEY = {"UP_ENGINE", "UP_TANK"};
        const auto k = tr_key("POP_CRASH");
        const char* ENV = "XDG_DATA_HOME";
        log("NOT_A_KEY");
    )";
    EXPECT_EQ(keys_in(code),
              (std::set<std::string>{"BTN_PLAY", "UP_ENGINE", "UP_TANK", "POP_CRASH"}));
}

TEST(TranslationKeys, EveryKeyInTheCodeHasAnEnglishText) {
    const fs::path root(TARVENZA_SOURCE_DIR);
    const Translations texts(root / "locale");
    std::vector<std::string> missing;
    for (const auto& item : fs::recursive_directory_iterator(root / "src")) {
        const std::string ext = item.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(item.path());
        std::stringstream code;
        code << in.rdbuf();
        // has() is asked rather than tr(), since tr() answers a missing key with the key itself
        // and would hide the gap.
        for (const std::string& key : keys_in(code.str()))
            if (!texts.has("en", key))
                missing.push_back(key + " (" + fs::relative(item.path(), root).string() + ")");
    }
    // Missing keys are gathered over the whole tree first, so one failure lists them all with
    // their files.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace tarvenza::test
