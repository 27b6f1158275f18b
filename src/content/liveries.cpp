/*
 * Gathers the stripes and colours of successive liveries files into one JSON record and finds
 * stripes in it by id. The order of merging matters, since a later stripe takes the place of an
 * earlier one with the same id. The record must hold both arrays from the start, because the code
 * indexes them without checking that they exist.
 */
#include "content/liveries.h"

#include <algorithm>

#include "content/content_log.h"
#include "content/content_paths.h"

namespace tarvenza {

Json Liveries::empty_record() { return {{"stripes", Json::array()}, {"colors", Json::array()}}; }

void Liveries::clear() { record_ = empty_record(); }

void Liveries::merge(const Json& file, std::string_view pack_folder) {
    for (const Json& entry : jarray(file, "stripes")) add_stripe(entry, pack_folder);
    for (const Json& entry : jarray(file, "colors")) add_color(entry);
}

void Liveries::add_stripe(const Json& entry, std::string_view pack_folder) {
    if (!entry.is_object() || !entry.contains("id")) return;
    const std::string id = jget(entry, "id", "");
    if (!ContentPaths::valid_id(id)) {
        content_log("skipped stripe with id " + entry["id"].dump() + " in " +
                    std::string(pack_folder));
        return;
    }
    Json stripe = entry;
    if (stripe.contains("file"))
        stripe["path"] = ContentPaths::resolve(pack_folder, jget(stripe, "file", ""));
    Json& stripes = record_["stripes"];
    const auto same = std::find_if(stripes.begin(), stripes.end(),
                                   [&](const Json& s) { return jget(s, "id", "") == id; });
    // The whole stripe is replaced and no fields are blended: after "a", "b" and a second "a", the
    // list holds the second "a", then "b".
    if (same != stripes.end()) {
        *same = std::move(stripe);
    } else {
        stripes.push_back(std::move(stripe));
    }
}

void Liveries::add_color(const Json& entry) {
    if (!entry.is_array() || entry.size() < 3) return;
    // Built apart from the record, so a bad third value leaves no half colour behind. Values past
    // the third are ignored.
    Json rgb = Json::array();
    for (std::size_t i = 0; i < 3; ++i) {
        if (!entry[i].is_number()) return;
        rgb.push_back(entry[i].get<double>());
    }
    record_["colors"].push_back(std::move(rgb));
}

const Json& Liveries::stripe(std::string_view id) const {
    // Static because a reference to it is returned and must outlive the call.
    static const Json none = Json::object();
    for (const Json& s : record_["stripes"])
        if (jget(s, "id", "") == id) return s;
    return none;
}

}  // namespace tarvenza
