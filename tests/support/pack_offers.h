#pragma once
// Packs as the service offers them, for the tests of the remote registry and of the screens
// that show it: the manifest's address, the application version the entries are for, pack
// files and the manifest entries that announce them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_util.h"

namespace tarvenza::test {

inline constexpr std::string_view MANIFEST_URL = "https://service.example/content/manifest.json";
inline constexpr int APP_VERSION = 9;

// A pack file: an archive with content/<id>/pack.json registering one map, "<id>_map" unless
// named.
std::string pack_file(const std::string& pack_id, std::string map_id = "");
// A manifest entry offering bytes as pack id: a manual map pack for this version, from
// https://cdn.example/<id>.pck, with the bytes' size and digest.
Json entry_for(const std::string& pack_id, const std::string& bytes, const Json& changes = {});
Json manifest_of(std::vector<Json> entries);

}  // namespace tarvenza::test
