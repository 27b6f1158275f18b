/*
 * Turns the save files into JSON objects and back. Both loads go through read_text and a parser
 * and end in an object or nothing; content of the wrong shape is renamed first, which frees its
 * name for the next save. Both saves end in write. The writable flag is checked there and in
 * keep_aside, so a read-only instance still loads but leaves the disk alone.
 */
#include "core/save_files.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/io/config_file.h"

namespace tarvenza {

namespace {

// "20260307-235959", the moment in UTC.
std::string stamp(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

SaveFiles::SaveFiles(std::filesystem::path dir, bool writable, BeforeReplace before_replace,
                     Clock clock)
    : dir_(std::move(dir)),
      writable_(writable),
      before_replace_(std::move(before_replace)),
      clock_(std::move(clock)) {}

std::optional<Json> SaveFiles::load_profile() const {
    const auto text = read_text(PROFILE);
    if (!text) return std::nullopt;
    const auto sections = config_from_text(*text);
    // Text that does not parse and a section that is absent both become null here, so the one
    // object check below covers every malformed case.
    const Json section = sections ? jget<Json>(*sections, SECTION, Json()) : Json();
    if (section.is_object()) return section;
    keep_aside(PROFILE);
    return std::nullopt;
}

std::optional<Json> SaveFiles::load_object(std::string_view name) const {
    const auto text = read_text(name);
    if (!text) return std::nullopt;
    Json record = parse_json(*text);
    if (record.is_object()) return record;
    keep_aside(name);
    return std::nullopt;
}

std::optional<std::string> SaveFiles::read_text(std::string_view name) const {
    auto text = read_file(path(name));
    // symlink_status does not follow links, so a dangling link counts as present too; a lookup
    // that fails counts as absent.
    std::error_code ec;
    // Something that is there but cannot be read (a folder of that name, say) would be
    // replaced by the next save.
    if (!text && std::filesystem::exists(std::filesystem::symlink_status(path(name), ec)))
        keep_aside(name);
    return text;
}

bool SaveFiles::save_profile(const Json& settings) const {
    const auto text = config_to_text(Json{{std::string(SECTION), settings}});
    // When the settings cannot be turned into text, the write is skipped and the old profile
    // stays.
    return text && write(PROFILE, *text, OWNER_ONLY);
}

bool SaveFiles::save_object(std::string_view name, const Json& record) const {
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    return write(name, record.dump(-1, ' ', false, Json::error_handler_t::replace), READABLE);
}

bool SaveFiles::write(std::string_view name, std::string_view text, fs::perms mode) const {
    // Callers get the same false as for a failed write, but no console line.
    if (!writable_) return false;
    if (write_file_atomic(path(name), text, mode, before_replace_)) return true;
    // Only the file name: a line about the profile must never carry any of its values.
    std::cout << "GAME could not save " << name << '\n';
    return false;
}

void SaveFiles::keep_aside(std::string_view name) const {
    if (!writable_) return;
    const std::string base = std::string(name) + ".broken-" + stamp(now());
    std::string kept = base;
    std::error_code ec;
    // A second bad file within the same second finds the name taken and becomes, say,
    // daily.json.broken-20260307-235959-2, then -3. Without this, the rename could replace the
    // earlier copy.
    for (int n = 2; std::filesystem::exists(path(kept), ec); ++n)
        kept = base + "-" + std::to_string(n);
    std::filesystem::rename(path(name), path(kept), ec);
    if (ec) {
        std::cout << "GAME " << name << " does not load and could not be moved aside\n";
        return;
    }
    std::cout << "GAME " << name << " does not load; kept it as " << kept << '\n';
}

std::int64_t SaveFiles::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tarvenza
