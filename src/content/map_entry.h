#pragma once
// One registered map as the menus see it, read from the pack's list and the map file's head.
#include <string>
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

// Kinds with a meaning of their own; a pack may name any other kind.
inline constexpr std::string_view KIND_TRACK = "track";  // every endless map: the career tracks
inline constexpr std::string_view KIND_CORE = "core";    // finite maps of the core pack
inline constexpr std::string_view KIND_EXTRA = "extra";
inline constexpr std::string_view KIND_EVENT = "event";

struct MapEntry {
    std::string pack;            // id of the pack that registered the map
    std::string file;            // full path of the map file in the game's file tree
    Json name = Json::object();  // localised name, resolved with Content::loc
    std::string kind;
    Json event = Json::object();  // event data of the pack entry; its "end" bounds the listing
    bool endless = false;
    int order = 100;
    std::string theme;
};

}  // namespace tarvenza
