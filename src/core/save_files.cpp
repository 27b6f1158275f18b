#include "core/save_files.h"

#include <iostream>

#include "platform/io/config_file.h"

namespace tarvenza {

SaveFiles::SaveFiles(std::filesystem::path dir, bool writable, BeforeReplace before_replace)
    : dir_(std::move(dir)), writable_(writable), before_replace_(std::move(before_replace)) {}

std::optional<Json> SaveFiles::load_profile() const {
    const auto sections = load_config(path(PROFILE));
    if (!sections) return std::nullopt;
    const Json section = jget<Json>(*sections, SECTION, Json());
    if (!section.is_object()) return std::nullopt;
    return section;
}

std::optional<Json> SaveFiles::load_object(std::string_view name) const {
    const auto text = read_file(path(name));
    if (!text) return std::nullopt;
    Json record = parse_json(*text);
    if (!record.is_object()) return std::nullopt;
    return record;
}

bool SaveFiles::save_profile(const Json& settings) const {
    const auto text = config_to_text(Json{{std::string(SECTION), settings}});
    return text && write(PROFILE, *text, OWNER_ONLY);
}

bool SaveFiles::save_object(std::string_view name, const Json& record) const {
    return write(name, record.dump(), READABLE);
}

bool SaveFiles::write(std::string_view name, std::string_view text, fs::perms mode) const {
    if (!writable_) return false;
    if (write_file_atomic(path(name), text, mode, before_replace_)) return true;
    // Only the file name: a line about the profile must never carry any of its values.
    std::cout << "GAME could not save " << name << '\n';
    return false;
}

}  // namespace tarvenza
