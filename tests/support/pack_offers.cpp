/*
 * Builds pack archives in memory and the manifest JSON that offers them. The bytes from pack_file
 * go to entry_for, which derives size and digest from them, and manifest_of wraps the entries.
 */
#include "support/pack_offers.h"

#include <gtest/gtest.h>

#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace tarvenza::test {

std::string pack_file(const std::string& pack_id, std::string map_id) {
    const TempDir scratch;
    if (map_id.empty()) map_id = pack_id + "_map";
    const std::string record =
        R"({"schema": 2, "maps": [{"id": ")" + map_id + R"(", "file": "m.json"}]})";
    EXPECT_TRUE(write_zip(scratch / "p.pck", {{"content/" + pack_id + "/pack.json", record},
                                              {"content/" + pack_id + "/m.json", "{}"}}));
    // The bytes are read before the scratch folder is removed on return; a failed read gives an
    // empty string.
    return read_file(scratch / "p.pck").value_or("");
}

Json entry_for(const std::string& pack_id, const std::string& bytes, const Json& changes) {
    Json entry = {{"id", pack_id},
                  {"url", "https://cdn.example/" + pack_id + ".pck"},
                  {"version", 1},
                  {"size", bytes.size()},
                  {"sha256", Sha256::hex(bytes)},
                  {"min_version_code", APP_VERSION},
                  {"type", "map"},
                  {"delivery", "manual"}};
    // Given keys replace the defaults or are added, so a test can offer a wrong size or digest.
    if (changes.is_object()) entry.update(changes);
    return entry;
}

Json manifest_of(std::vector<Json> entries) { return {{"packs", std::move(entries)}}; }

}  // namespace tarvenza::test
