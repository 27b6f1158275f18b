/*
 * Checks that JSON sections survive being written as config text and read back, with the type of
 * every value intact, and that input which cannot be used yields nothing instead of a partial
 * result. Several tests save into a temporary folder, load the same path and compare; the others
 * look at the written text, the file mode, or parse text directly. Comparison goes through a
 * helper stricter than JSON equality, because a real that came back as an integer would otherwise
 * pass unnoticed.
 */
#include "platform/io/config_file.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/temp_dir.h"

namespace tarvenza {
namespace {

using test::TempDir;

// Equal values of the same JSON type all the way down (nlohmann calls 1 and 1.0 equal).
bool same(const Json& a, const Json& b) {
    // Compared at every level before any value, since the final == accepts 1 against 1.0. nlohmann
    // also keeps signed and unsigned integers as separate types, so those must match as well.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // With equal sizes, finding each key of a in b proves the key sets are the same; without
        // this check an extra key in b would go unseen.
        if (a.size() != b.size()) return false;
        for (const auto& [k, v] : a.items())
            if (!b.contains(k) || !same(v, b.at(k))) return false;
        return true;
    }
    if (a.is_array()) {
        // Must come before the loop: indexing a const array past its end is undefined.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// An empty result means either a refused save or a failed load. The file name is fixed, so cases
// that share a folder replace each other's file.
std::optional<Json> round_trip(const TempDir& tmp, const Json& sections) {
    const auto path = tmp / "tarvenza.cfg";
    if (!save_config(path, sections)) return std::nullopt;
    return load_config(path);
}

TEST(ConfigFile, EveryValueTypeComesBackWithItsType) {
    // The numbers sit where a type is easily lost: 1.0 and 0.0 must not turn into integers, and
    // the largest 64-bit integer has no exact double, so a detour through one would change it.
    const std::pair<const char*, Json> cases[] = {
        {"text", "Piloto 0042"},
        {"empty text", ""},
        {"unicode and quotes", "ção \"ü\" \\ \n tab\t"},
        {"integer", 500},
        {"negative integer", -3},
        {"largest integer", std::numeric_limits<std::int64_t>::max()},
        {"whole real", 1.0},
        {"zero real", 0.0},
        {"real", 0.1},
        {"third", 1.0 / 3.0},
        {"huge real", 1e300},
        {"true", true},
        {"false", false},
        {"list of text", Json::array({"rally", "buggy"})},
        {"empty list", Json::array()},
        {"mixed list", Json::array({1, 2.5, "x", false, Json::array({1.0})})},
        {"dictionary", Json{{"rally", Json{{"engine", 3}, {"tyres", 10}}}}},
        {"empty dictionary", Json::object()},
        {"list of dictionaries", Json::array({Json{{"a", 1}}, Json{{"b", Json::object()}}})},
        {"awkward keys", Json{{"a.b", 1}, {"with space", 2}, {"", 3}, {"ção", 4}, {"[x]", 5}}},
    };
    TempDir tmp;
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // The second key shows whether a value's text damages its neighbour in the same section.
        const Json sections{{"settings", {{"value", value}, {"after", 1}}}};
        const auto loaded = round_trip(tmp, sections);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(same(*loaded, sections)) << loaded->dump() << " vs " << sections.dump();
    }
}

// A file that is not UTF-8 does not parse at all, so one stray byte in any string would cost
// the player the whole profile.
TEST(ConfigFile, TextThatIsNotUtf8IsWrittenAsValidUtf8) {
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD, the replacement character
    // Each invalid byte gets its own replacement, not each broken sequence: the two bytes of the
    // cut-off sequence give two, the four beyond U+10FFFF give four. A valid byte after a broken
    // lead survives, as the z does. The last case ends in U+D7FF, the code point just below the
    // surrogates.
    const struct {
        const char* name;
        std::string raw;
        std::string read;
    } cases[] = {
        {"stray bytes of a locale name", "pt_\xff\xfe", "pt_" + R + R},
        {"lone continuation byte", "a\x80z", "a" + R + "z"},
        {"sequence cut off at the end", "ab\xe2\x82", "ab" + R + R},
        {"sequence cut off by ASCII", "\xc3z", R + "z"},
        {"overlong slash", "\xc0\xaf", R + R},
        {"overlong three-byte form", "\xe0\x80\xaf", R + R + R},
        {"surrogate half", "\xed\xa0\x80", R + R + R},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", R + R + R + R},
        {"valid text kept as it is", "\xc3\xa7\xc3\xa3o \xe2\x82\xac \xf0\x9d\x84\x9e \xed\x9f\xbf",
         "\xc3\xa7\xc3\xa3o \xe2\x82\xac \xf0\x9d\x84\x9e \xed\x9f\xbf"},
    };
    TempDir tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json settings{{"value", c.raw}, {"list", Json::array({c.raw})}};
        settings[c.raw] = 1;  // as a key too
        const auto loaded = round_trip(tmp, Json{{"settings", settings}});
        ASSERT_TRUE(loaded);
        const Json& section = (*loaded)["settings"];
        EXPECT_EQ(jget(section, "value", ""), c.read);
        EXPECT_EQ(jget<Json>(section, "list", Json()), Json::array({c.read}));
        EXPECT_TRUE(section.contains(c.read));
    }
}

TEST(ConfigFile, RealsAreWrittenAsAPlayerWouldWriteThem) {
    const auto text =
        config_to_text(Json{{"settings", {{"sfx", 0.9}, {"music", 1.0}, {"coins", 500}}}});
    ASSERT_TRUE(text);
    // The line break is part of the search, so a longer spelling such as 0.90000000000000002 does
    // not match.
    EXPECT_NE(text->find("sfx = 0.9\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("music = 1.0\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("coins = 500\n"), std::string::npos) << *text;
}

TEST(ConfigFile, NullIsLeftOut) {
    TempDir tmp;
    // A null member goes together with its key. In a list the later items move up, so {1, null, 2}
    // comes back as {1, 2} and positions are not kept.
    const Json sections{
        {"settings", {{"gone", nullptr}, {"list", {1, nullptr, 2}}, {"kept", true}}}};
    const auto loaded = round_trip(tmp, sections);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(same(*loaded, Json{{"settings", {{"list", {1, 2}}, {"kept", true}}}}))
        << loaded->dump();
}

TEST(ConfigFile, SavedOwnerOnly) {
    TempDir tmp;
    const auto path = tmp / "tarvenza.cfg";
    ASSERT_TRUE(save_config(path, Json{{"settings", {{"token", "secret"}}}}));
    // Exact equality, so one extra permission bit fails. The caller passes no mode; save_config
    // applies it by itself.
    EXPECT_EQ(fs::status(path).permissions(), OWNER_ONLY);
}

TEST(ConfigFile, UnreadableOrInvalidGivesNothing) {
    TempDir tmp;
    EXPECT_FALSE(load_config(tmp / "missing.cfg"));
    EXPECT_FALSE(load_config(tmp.path()));  // a folder
    EXPECT_FALSE(load_config(tmp.write("broken.cfg", "[settings\ncoins = ")));
    // A repeated key makes the whole text invalid; neither value is picked.
    EXPECT_FALSE(load_config(tmp.write("twice.cfg", "[settings]\na = 1\na = 2\n")));
    // The top level has to be an object of sections. The refusal must also leave no file at the
    // path, which the next line checks.
    EXPECT_FALSE(save_config(tmp / "list.cfg", Json::array({1})));
    EXPECT_FALSE(fs::exists(tmp / "list.cfg"));
}

TEST(ConfigFile, HandWrittenFileReads) {
    const auto loaded = config_from_text(
        "[settings]\ncoins = 12\nmusic = 0.5\nowned_cars = [\"rally\"]\n"
        "[settings.upgrades.rally]\nengine = 2\n");
    ASSERT_TRUE(loaded);
    // The dotted header becomes nested objects: engine ends up under settings, upgrades, rally. 12
    // must read as an integer and 0.5 as a real for the comparison to hold.
    EXPECT_TRUE(same(*loaded, Json{{"settings",
                                    {{"coins", 12},
                                     {"music", 0.5},
                                     {"owned_cars", {"rally"}},
                                     {"upgrades", {{"rally", {{"engine", 2}}}}}}}}))
        << loaded->dump();
}

}  // namespace
}  // namespace tarvenza
