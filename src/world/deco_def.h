#pragma once
// A kind of roadside decoration: its picture and how it is scattered along the ground.
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

struct DecoDef {
    std::string path;  // picture, application-directory path
    double scale_min = 1.0, scale_max = 1.0;
    double gap_min = 260.0, gap_max = 620.0;  // px to the next decoration
    double sink = 14.0;                       // px the foot sits below the ground
    bool lit = false;                         // keeps its own colours at night
    bool flip = true;                         // may be mirrored

    // The built-in kind, else the art's `deco_defs` entry; nothing for an unknown kind or an
    // entry without a picture (it could not be drawn). The built-in row wins.
    static std::optional<DecoDef> find(std::string_view kind, const Json& art);
    // A `deco_defs` entry; nothing without a `path`.
    static std::optional<DecoDef> from_json(const Json& record);
};

}  // namespace tarvenza
