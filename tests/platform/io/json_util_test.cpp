// Reading numbers and colours out of records that came from files or the service: whatever a
// record holds, a read gives a value the type can hold or the named default.
#include "platform/io/json_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace tarvenza {
namespace {

// Values chosen around type limits: big is 2^32, one past the largest 32-bit unsigned number;
// past_int is one above the largest 32-bit int, and int_min is the smallest that still fits.
const Json RECORD = parse_json(R"({
    "huge": 1e300, "negative": -5, "big": 4294967296, "real": 2.9, "minus_real": -2.9,
    "int_min": -2147483648, "past_int": 2147483648.0, "three_billion": 3e9, "text": "7"
})");

struct IntCase {
    const char* key;
    int want;
};

TEST(JsonNumbers, AnIntIsTheWholePartOrTheDefaultWhenItDoesNotFit) {
    // The fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. A number that does not
    // fit gives the default, neither the nearest limit nor a wrapped value: 2^32 wrapped to 32
    // bits would be 0. The text "7" is not converted.
    const IntCase cases[] = {
        {"huge", -1},     {"negative", -5},      {"big", -1},
        {"real", 2},      {"minus_real", -2},    {"int_min", std::numeric_limits<int>::min()},
        {"past_int", -1}, {"three_billion", -1}, {"text", -1},
        {"missing", -1},
    };
    for (const IntCase& c : cases) EXPECT_EQ(jget<int>(RECORD, c.key, -1), c.want) << c.key;
}

TEST(JsonNumbers, WiderAndUnsignedTypesKeepTheirOwnRanges) {
    EXPECT_EQ(jget<std::int64_t>(RECORD, "three_billion", 0), 3'000'000'000);
    EXPECT_EQ(jget<std::int64_t>(RECORD, "huge", 0), 0);
    // Wrapping would turn -5 into 4294967291; the default comes back instead.
    EXPECT_EQ(jget<unsigned>(RECORD, "negative", 9u), 9u);
    EXPECT_EQ(jget<unsigned>(RECORD, "three_billion", 9u), 3'000'000'000u);
    EXPECT_EQ(jget<std::uint8_t>(RECORD, "negative", 1), 1);
}

TEST(JsonNumbers, RealsFitOrFallBack) {
    EXPECT_DOUBLE_EQ(jget<double>(RECORD, "huge", 0.0), 1e300);
    // 1e300 is far above the largest float, about 3.4e38, and must not become infinity.
    EXPECT_FLOAT_EQ(jget<float>(RECORD, "huge", 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(jget<float>(RECORD, "real", 0.5f), 2.9f);
    EXPECT_DOUBLE_EQ(jget<double>(RECORD, "big", 0.0), 4294967296.0);
}

TEST(JsonNumbers, RangedReadsHoldEveryNumberWithinTheRange) {
    constexpr Range unit{0.0, 1.0};
    // Unlike jget, a number out of range moves to the nearest end: -5 gives 0 and infinity gives
    // 1. NaN has no nearest end, so it takes the default, as do text, booleans, a missing key and
    // a record that is not an object.
    const struct {
        Json record;
        double want;
    } cases[] = {
        {{{"v", 0.25}}, 0.25},         {{{"v", 1e300}}, 1.0},    {{{"v", -1e300}}, 0.0},
        {{{"v", 4294967296}}, 1.0},    {{{"v", -5}}, 0.0},       {{{"v", "0.5"}}, 0.75},
        {{{"v", std::nan("")}}, 0.75}, {{{"v", HUGE_VAL}}, 1.0}, {Json::object(), 0.75},
        {Json::array({0.5}), 0.75},    {{{"v", true}}, 0.75},
    };
    for (const auto& c : cases) EXPECT_EQ(jrange(c.record, "v", unit, 0.75), c.want) << c.record;
    EXPECT_EQ(jrange(Json::object(), "v", unit, 7.0), 1.0) << "a default out of range is held too";
    EXPECT_EQ(jrange(Json(1e39), unit, 0.5), 1.0) << "a bare value reads the same way";
}

struct ColorCase {
    const char* json;
    Color want;
};

TEST(JsonColors, ListsOfThreeOrFourNumbersAndNothingElse) {
    const Color fallback{0.1f, 0.2f, 0.3f, 0.4f};
    // Three numbers get an alpha of 1, and items after the fourth are not looked at. One unusable
    // component among the first four, even just the alpha, rejects the whole colour; good
    // components are never mixed with parts of the fallback.
    const ColorCase cases[] = {
        {"[1, 0, 0]", {1, 0, 0, 1}},
        {"[1, 0, 0, 0.5]", {1, 0, 0, 0.5f}},
        {"[1, 0, 0, 0.5, \"extra\"]", {1, 0, 0, 0.5f}},
        {"[1, 0]", fallback},
        {"\"red\"", fallback},
        {"{\"r\": 1}", fallback},
        {"[1, \"0\", 0]", fallback},
        {"[1, 0, 0, null]", fallback},
        {"[1e300, 0, 0]", fallback},
        {"[0, 0, 0, -1e39]", fallback},
    };
    for (const ColorCase& c : cases)
        EXPECT_EQ(jcolor(parse_json(c.json), fallback), c.want) << c.json;
}

TEST(JsonSkim, KeepsOnlyTheNamedTopLevelKeysWhole) {
    // "theme" is asked for but exists only inside "art", so it must not appear in the result. Kept
    // values are whole, nested objects included.
    const Json skim = parse_json_keys(
        R"({"points": [[0, 1], [2, 3]], "name": {"pt": "Serra", "en": "Ridge"}, "endless": true,
            "coins": [{"x": 1}], "order": 3, "art": {"theme": "ignored"}})",
        {"name", "endless", "order", "theme"});
    EXPECT_EQ(
        skim,
        parse_json(R"({"name": {"pt": "Serra", "en": "Ridge"}, "endless": true, "order": 3})"));
    // The wanted key is complete before the text breaks off, yet the result is discarded: a
    // damaged document gives no partial record.
    EXPECT_TRUE(parse_json_keys(R"({"name": "x", "points": [1, )", {"name"}).is_discarded());
}

}  // namespace
}  // namespace tarvenza
