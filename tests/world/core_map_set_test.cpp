/*
 * Checks how the table of core maps becomes map records and how those rows are merged into a pack
 * description. The first test generates a record from each row and compares it with fixed point
 * counts and checkpoints. The second merges the same rows into a pack that already has other
 * content, then into an empty one, to show what is kept, updated, appended or filled in.
 */
#include "world/core_map_set.h"

#include <gtest/gtest.h>

namespace tarvenza {
namespace {

using OJson = nlohmann::ordered_json;

TEST(CoreMapSet, TableAndSummaries) {
    const std::vector<CoreMap> rows = CoreMapSet::table();
    ASSERT_EQ(rows.size(), 3u);
    const std::pair<const char*, std::size_t> expected[] = {
        {"campo", 428}, {"montanha", 628}, {"noite", 861}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json map = CoreMapSet::generate(rows[i]);
        EXPECT_EQ(map["id"], expected[i].first);
        EXPECT_EQ(map["theme"], expected[i].first);
        EXPECT_EQ(map["points"].size(), expected[i].second);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The first row must begin "campo: 428 pontos, ", and the text after that is
        // left open.
        EXPECT_EQ(
            CoreMapSet::summary(map).rfind(std::string(expected[i].first) + ": " +
                                               std::to_string(expected[i].second) + " pontos, ",
                                           0),
            0u);
    }
    const Json campo = CoreMapSet::generate(rows[0]);
    EXPECT_EQ(campo["objectives"]["trick"], "flip");
    EXPECT_EQ(campo["checkpoints"], Json({400.0, 800.0}));
    EXPECT_EQ(CoreMapSet::generate(rows[2])["checkpoints"], Json({500.0, 1000.0, 1500.0, 2000.0}));
}

// The tool must never drop what others put in the pack description.
TEST(CoreMapSet, MergeKeepsEverythingElse) {
    const OJson pack = OJson::parse(R"({
        "schema": 2, "id": "core", "version": 7, "kind": "core", "name": {"en": "Mine"},
        "maps": [{"id": "douro", "file": "maps/douro.json"},
                 {"id": "montanha", "file": "old.json", "event": {"end": "2030-01-01"}}],
        "cars": [{"id": "rally", "file": "cars/rally.json"}],
        "liveries": "liveries.json", "character": "character.json"})");
    const std::vector<CoreMap> rows = CoreMapSet::table();
    const OJson merged = CoreMapSet::merge_pack(pack, rows);
    // A version already in the pack survives the merge. The 2 expected further down appears only
    // when the pack had none.
    EXPECT_EQ(merged["version"], 7);
    EXPECT_EQ(merged["name"], OJson({{"en", "Mine"}}));
    EXPECT_EQ(merged["cars"], pack["cars"]);
    EXPECT_EQ(merged["liveries"], "liveries.json");
    EXPECT_EQ(merged["character"], "character.json");
    const OJson& maps = merged["maps"];
    ASSERT_EQ(maps.size(), 4u);
    EXPECT_EQ(maps[0], pack["maps"][0]);
    EXPECT_EQ(maps[1]["id"], "montanha");  // updated where it stood
    EXPECT_EQ(maps[1]["file"], "maps/montanha.json");
    EXPECT_EQ(maps[1]["event"], OJson({{"end", "2030-01-01"}}));
    EXPECT_EQ(maps[1]["name"]["en"], "Mountain");
    // Rows the pack lacked go after its existing entries, in table order. Two entries stood there,
    // montanha was matched by id, so campo and noite make four.
    EXPECT_EQ(maps[2]["id"], "campo");
    EXPECT_EQ(maps[3]["id"], "noite");
    EXPECT_EQ(CoreMapSet::merge_pack(merged, rows),
              merged);  // running the tool twice changes nothing

    const OJson fresh = CoreMapSet::merge_pack(OJson::object(), rows);
    EXPECT_EQ(fresh["schema"], 2);
    EXPECT_EQ(fresh["kind"], "core");
    EXPECT_EQ(fresh["version"], 2);
    EXPECT_EQ(fresh["maps"].size(), 3u);
}

}  // namespace
}  // namespace tarvenza
