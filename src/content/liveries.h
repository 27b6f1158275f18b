#pragma once
// Livery stripes and stripe colours gathered from every pack's liveries file. A stripe id seen
// again replaces the earlier stripe at its place; colours simply add up, duplicates kept, so a
// player's colour index into the list stays put while packs are added.
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

class Liveries {
public:
    void clear();
    // Adds one liveries file of the pack in pack_folder; anything that is not an object adds
    // nothing, and so does each malformed entry.
    void merge(const Json& file, std::string_view pack_folder);

    // The stripe with that id, or an empty object.
    const Json& stripe(std::string_view id) const;
    // {"stripes": [...], "colors": [...]}
    const Json& record() const { return record_; }

private:
    void add_stripe(const Json& entry, std::string_view pack_folder);
    void add_color(const Json& entry);

    Json record_ = empty_record();
    static Json empty_record();
};

}  // namespace tarvenza
