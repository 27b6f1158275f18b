/*
 * Checks how CarRecord::from_json turns a car's JSON into the record the game uses, or refuses it
 * with a CONTENT line on standard output. The tests start from one complete car, change a field or
 * two and look at the result or the captured message. Between them they fix the policy: a bad
 * required field or name rejects the car, while a bad optional part is dropped or emptied and an
 * out-of-range number is pulled to its limit. Asset paths come out resolved against the pack
 * folder passed as the last argument.
 */
#include "content/car_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tarvenza {
namespace {

using ::testing::HasSubstr;

// The smallest car the tests rely on being accepted. It leaves out optional parts such as art,
// poly and paints, so a test can see what is filled in for them. Returned by value, so each test
// changes its own copy.
Json complete_car() {
    return {{"id", "truck"},
            {"top_kmh", 100},
            {"top_gain", 30},
            {"torque", 8000},
            {"radius", 24},
            {"grip", 1.2},
            {"grip_gain", 0.3},
            {"spring", 28},
            {"damping", 2},
            {"travel", 20},
            {"nitro", 500},
            {"air", 3500},
            {"tank", 90},
            {"burn", 1.2},
            {"mass", 7},
            {"wheel_mass", 1.2},
            {"drive", "rear"},
            {"wheel_rear", {-30, 12}},
            {"wheel_front", {30, 12}}};
}

TEST(CarRecord, CarWithoutARequiredFieldIsRefusedByName) {
    for (const char* field :
         {"top_kmh", "torque", "wheel_mass", "drive", "wheel_rear", "wheel_front"}) {
        // Null stands for leaving the field out. True and [1] are wrong for a number, a word and a
        // point alike, the latter being one coordinate short.
        for (const Json& bad : {Json(), Json(true), Json::array({1})}) {
            Json file = complete_car();
            if (bad.is_null()) {
                file.erase(field);
            } else {
                file[field] = bad;
            }
            testing::internal::CaptureStdout();
            EXPECT_FALSE(CarRecord::from_json(file, "truck", "content/core"))
                << field << " " << bad;
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_THAT(out, HasSubstr("CONTENT")) << field;
            EXPECT_THAT(out, HasSubstr("truck")) << field;
            EXPECT_THAT(out, HasSubstr(std::string("\"") + field + "\"")) << field;
        }
    }
    // The control case: without it, a loader that refused every car would pass the loop above.
    EXPECT_TRUE(CarRecord::from_json(complete_car(), "truck", "content/core"));
}

TEST(CarRecord, IdComesFromTheFileElseTheEntryAndMustBeAName) {
    Json file = complete_car();
    EXPECT_EQ(CarRecord::from_json(file, "entry", "content/core")->at("id"), "truck");
    file.erase("id");
    const Json car = *CarRecord::from_json(file, "entry", "content/core");
    EXPECT_EQ(car["id"], "entry");
    // With neither id nor art in the file, both fall back to the entry name.
    EXPECT_EQ(car["art"], "entry");
    // A bad id in the file refuses the car, even though the entry name would have been valid; the
    // fallback is for a missing id only.
    for (const char* bad : {"../../x", "Truck", ""}) {
        file["id"] = bad;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(CarRecord::from_json(file, "entry", "content/core")) << bad;
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("CONTENT"));
    }
    file = complete_car();
    file["art"] = "../shared";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CarRecord::from_json(file, "truck", "content/core"));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("art"));
}

TEST(CarRecord, GeometryBecomesRealPointsAndPolyIsAlwaysAList) {
    Json file = complete_car();
    // The third coordinate is cut off, while a helmet with a word for a coordinate is dropped
    // whole without costing the car.
    file["wheel_rear"] = {-30, 12, 99};
    file["helmet"] = {0, "up"};
    file["number_pos"] = {5, -4};
    const Json car = *CarRecord::from_json(file, "truck", "content/core");
    EXPECT_EQ(car["wheel_rear"], Json::array({-30.0, 12.0}));
    // Needed besides the comparison above, because the JSON library treats -30 and -30.0 as equal.
    EXPECT_TRUE(car["wheel_rear"][0].is_number_float());
    EXPECT_EQ(car["number_pos"], Json::array({5.0, -4.0}));
    EXPECT_FALSE(car.contains("helmet"));
    EXPECT_EQ(car["poly"], Json::array());

    // Bad corners are dropped one by one and the rest keep their order, so five entries leave
    // three.
    file["poly"] = Json::parse(R"([[-50, -10], [50, -10], "bad", [7], [50, 10.5]])");
    EXPECT_EQ(CarRecord::from_json(file, "truck", "content/core")->at("poly"),
              Json::parse("[[-50.0, -10.0], [50.0, -10.0], [50.0, 10.5]]"));
}

// A pack's car may hold any number JSON can spell: each is held within its range, while the
// numbers of a sane car stay exactly as written.
TEST(CarRecord, NumbersAndPointsAreHeldWithinTheirRanges) {
    // Values out of range are clamped, not refused: a radius of -5 becomes the lower limit. 1e39
    // fits a double but is too large for a float. The last two rows are within range and must come
    // back unchanged.
    const struct {
        const char* key;
        double value, want;
    } cases[] = {
        {"radius", 1e308, CarRecord::range("radius").hi},
        {"radius", -5, CarRecord::range("radius").lo},
        {"mass", -1e308, CarRecord::range("mass").lo},
        {"torque", 1e39, CarRecord::range("torque").hi},
        {"wheelie", 1e111, CarRecord::range("wheelie").hi},
        {"price", 7.7e18, CarRecord::range("price").hi},
        {"mass", 7, 7},
        {"radius", 24, 24},
    };
    for (const auto& c : cases) {
        Json file = complete_car();
        file[c.key] = c.value;
        const auto car = CarRecord::from_json(file, "truck", "content/core");
        ASSERT_TRUE(car) << c.key << " " << c.value;
        EXPECT_EQ(car->at(c.key).get<double>(), c.want) << c.key << " " << c.value;
    }

    Json file = complete_car();
    file["wheel_rear"] = {1e39, -20};
    file["helmet"] = {-1e308, 1e308};
    file["poly"] = {{-1e39, 0}, {10, 5}};
    const Json car = *CarRecord::from_json(file, "truck", "content/core");
    // The range is symmetric, so -reach is its lower end. The polygon below spells the limit out
    // as 1000, so changing POINT_RANGE means changing that text too.
    const double reach = CarRecord::POINT_RANGE.hi;
    EXPECT_EQ(car["wheel_rear"], Json::array({reach, -20.0}));
    EXPECT_EQ(car["helmet"], Json::array({-reach, reach}));
    EXPECT_EQ(car["poly"], Json::parse("[[-1000.0, 0.0], [10.0, 5.0]]"));
    EXPECT_TRUE(CarRecord::from_json(complete_car(), "truck", "content/core")
                    ->at("torque")
                    .is_number_integer())
        << "a number within range is kept as written";
}

TEST(CarRecord, PaintsKeepTheFirstEightValidSchemes) {
    Json file = complete_car();
    // Of twelve entries, "x" and [1, -2] are invalid. Ten remain and the first eight are kept, so
    // the list ends at [7, 8], and [8, 0] and [1, 1] fall off. Filtering has to come before
    // counting, or the list would end earlier.
    file["paints"] = Json::parse(R"([[0, 1], "x", [1, -2], [1, 2], [2, 3], [3, 4], [4, 5],
                                     [5, 6], [6, 7], [7, 8], [8, 0], [1, 1]])");
    const Json paints = CarRecord::from_json(file, "truck", "content/core")->at("paints");
    ASSERT_EQ(paints.size(), CarRecord::MAX_PAINTS);
    EXPECT_EQ(paints.front(), Json::array({0, 1}));
    EXPECT_EQ(paints.back(), Json::array({7, 8}));

    file["paints"] = "red";
    EXPECT_EQ(CarRecord::from_json(file, "truck", "content/core")->at("paints"), Json::array());
}

TEST(CarRecord, PicturesAndSoundsResolveAgainstThePackFolder) {
    Json file = complete_car();
    file["sprite"] = {{"file", "art/t.webp"}};
    file["driver"] = {{"neck_px", {4, 5}}, {"head", "art/head.png"}};
    file["tyre"] = "art/tyre.png";
    // The low sound starts with audio/ and stays as it is. The high one climbs out of
    // content/vans, so its path comes back empty while the rest of the car is kept.
    file["sound"] = {
        {"low", "audio/engine_low.wav"}, {"high", "sfx/../../../x.ogg"}, {"pitch", 1.2}};
    const Json car = *CarRecord::from_json(file, "truck", "content/vans");
    EXPECT_EQ(car["base"], "content/vans");
    EXPECT_EQ(car["sprite"]["path"], "content/vans/art/t.webp");
    EXPECT_EQ(car["driver"]["head_path"], "content/vans/art/head.png");
    EXPECT_FALSE(car["driver"].contains("body_path"));
    EXPECT_EQ(car["tyre_path"], "content/vans/art/tyre.png");
    EXPECT_EQ(car["sound"]["low"], "audio/engine_low.wav");
    EXPECT_EQ(car["sound"]["high"], "");
    EXPECT_EQ(car["sound"]["pitch"], 1.2);

    // A sprite that names no file still gets a path, which is then just the pack folder with its
    // slash.
    file["sprite"] = Json::object();
    EXPECT_EQ(CarRecord::from_json(file, "truck", "content/vans")->at("sprite")["path"],
              "content/vans/");
}

}  // namespace
}  // namespace tarvenza
