/*
 * Fetches the list of packs, decides which are due, and carries each download from the HTTP client
 * to an installed file. check_remote() ends in apply_manifest(), by way of on_manifest() when the
 * fetch works and apply_cache() when it does not; the table filled there, remote_, is what the
 * queries and download() read. A download sits in downloading_ from its start until
 * finish_download() takes it out, hands the part file to install_file() and may queue a retry. The
 * HTTP callbacks hold a bare this, so the destructor cancels what still runs, while retry timers
 * are tied to lifetime_.
 */
#include "packs/remote_content.h"

#include <algorithm>
#include <system_error>

#include "content/content.h"
#include "content/content_log.h"
#include "content/installed_pack.h"
#include "core/game.h"
#include "platform/base/timers.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"

namespace tarvenza {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PACK_ITEM = "pack:";
constexpr std::string_view SEEN_KEY = "packs_seen";

// A missing file counts as 0 bytes, so download() treats a fresh start and a resume alike: the
// base is simply 0 when there is no part file.
std::int64_t size_or_zero(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

void remove_quietly(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// With nothing asked both types pass: "map" against "" is true, "car" against "map" is false. A
// pack of some third type never passes, so it is never reported as new.
bool shown_for(const std::string& type, std::string_view asked) {
    return (type == "car" || type == "map") && (asked.empty() || type == asked);
}

// is_unlocked() and unlock_with_coins() must build the same key, or a bought pack would stay
// locked. Id "x" gives "pack:x".
std::string item_key(std::string_view pack_id) {
    return std::string(PACK_ITEM) + std::string(pack_id);
}

}  // namespace

RemoteContent::RemoteContent(Content& content, Game& game, HttpClient& http, Timers& timers,
                             RemoteSetup setup)
    : content_(content), game_(game), http_(http), timers_(timers), setup_(std::move(setup)) {}

RemoteContent::~RemoteContent() {
    if (manifest_request_ != 0) http_.cancel(manifest_request_);
    for (const auto& [id, active] : downloading_) http_.cancel(active.request);
}

fs::path RemoteContent::cache_path() const { return content_.packs_dir() / "manifest_cache.json"; }

// ---- The manifest -----------------------------------------------------------------------

void RemoteContent::check_remote() {
    // One fetch at a time: a call made while a request is under way is dropped, not queued.
    if (manifest_request_ != 0) return;
    HttpRequest request;
    request.url = setup_.manifest_url;
    request.accept_gzip = setup_.accept_gzip;
    request.timeout = MANIFEST_TIMEOUT;
    request.secure = true;
    manifest_request_ = http_.send(std::move(request), [this](int status, std::string body) {
        // Cleared before the result is handled, so a remote_changed handler may call
        // check_remote() again and the destructor does not cancel a finished request.
        manifest_request_ = 0;
        on_manifest(status, body);
    });
}

void RemoteContent::on_manifest(int status, const std::string& body) {
    // Any status but 200 leaves a null value, which fails the object test below and so takes the
    // same path as a body that is not a manifest.
    const Json manifest = status == 200 ? parse_json(body) : Json();
    // A manifest without its list of packs would read as "no packs" and drop every installed
    // one: it counts as a failed fetch and leaves the cache as it was.
    if (manifest.is_object() && jget<Json>(manifest, "packs", Json()).is_array()) {
        // The text is saved as it came, before entries are refused, so a later run judges them
        // afresh against its own version_code. A failed save is only logged; the fresh manifest
        // still applies.
        if (!content_.packs_dir().empty() && !write_file_atomic(cache_path(), body))
            content_log("could not save the manifest cache");
        apply_manifest(manifest, false);
        return;
    }
    // A status of 0 logs "result=1 http=0", a 404 logs "result=0 http=404".
    content_log("manifest falhou: result=" + std::to_string(status == 0 ? 1 : 0) +
                " http=" + std::to_string(status) + " (a usar cache)");
    apply_cache();
}

// Without a usable cached object nothing is applied: remote_ keeps what it had and remote_changed
// is not emitted.
void RemoteContent::apply_cache() {
    if (content_.packs_dir().empty()) return;
    const Json cached = parse_json(read_file(cache_path()).value_or(""));
    if (cached.is_object()) apply_manifest(cached, true);
}

void RemoteContent::apply_manifest(const Json& manifest, bool cached) {
    remote_.clear();
    for (const Json& entry : jarray(manifest, "packs")) {
        // A refused entry is left out of remote_, so for every query and for download() it is as
        // if the manifest did not list it.
        if (const auto why = ManifestEntry::refusal(entry, setup_.version_code)) {
            content_log("manifest entry skipped: " + *why);
            continue;
        }
        remote_.put(ManifestEntry::id(entry), entry);
    }
    // The cached list follows a failed fetch and may be out of date, so it only fills the table:
    // it starts no downloads and drops no packs.
    if (!cached) {
        std::vector<std::string> due;
        for (const auto& [id, entry] : remote_) {
            const int have = installed_version(id);
            const int version = ManifestEntry::version(entry, 0).value_or(0);
            // An installed pack is updated whatever its delivery; one that is not installed must
            // be automatic. With version 2 installed, a manifest version of 3 is due and 2 is not.
            const bool wanted =
                have > 0 ||
                (ManifestEntry::delivery(entry) == Delivery::automatic && is_unlocked(id));
            if (version > have && wanted) due.push_back(id);
        }
        // Installing may rescan and tell the screens at once: the table is walked first.
        for (const std::string& id : due) download(id);
        content_.drop_installed(
            [&](const InstalledPack& pack) { return remote_.contains(pack.id); });
    }
    content_log("manifest: " + std::to_string(remote_.size()) + " pacote(s)" +
                (cached ? " (cache)" : ""));
    // Emitted last, so handlers see the finished table and the downloads already started.
    remote_changed.emit();
}

// ---- What the screens offer ---------------------------------------------------------------

int RemoteContent::installed_version(std::string_view pack_id) const {
    // 0 stands for "not installed", which lets apply_manifest() compare versions without a
    // separate case for new packs.
    const InstalledPack* pack = content_.installed_pack(pack_id);
    return pack == nullptr ? 0 : pack->version;
}

// An installed pack counts as unlocked even if its entry is locked and the player does not own the
// item, so its updates still pass the check in download(). An id the manifest does not list is
// judged as an empty entry.
bool RemoteContent::is_unlocked(std::string_view pack_id) const {
    const Json* entry = remote_.find(pack_id);
    const Delivery delivery = ManifestEntry::delivery(entry ? *entry : Json::object());
    return delivery != Delivery::locked || content_.installed_pack(pack_id) != nullptr ||
           game_.owns_item(item_key(pack_id));
}

bool RemoteContent::unlock_with_coins(std::string_view pack_id) {
    const Json* entry = remote_.find(pack_id);
    const std::int64_t price = entry ? ManifestEntry::coin_price(*entry) : 0;
    // A price of 0 stops here, so a pack without a coin price cannot be had for nothing. Buying
    // only records ownership; the download is a separate call.
    return price > 0 && game_.buy_item(item_key(pack_id), price);
}

std::vector<Json> RemoteContent::available(std::string_view type) const {
    std::vector<Json> entries;
    for (const auto& [id, entry] : remote_)
        if (ManifestEntry::pack_type(entry) == type && content_.installed_pack(id) == nullptr)
            entries.push_back(entry);
    // The stable sort keeps manifest order among equals: A, B, C with orders 2, 1, 1 come out as
    // B, C, A.
    std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
        return ManifestEntry::order(a) < ManifestEntry::order(b);
    });
    return entries;
}

// The version is part of the key, so an update counts as new again: having seen "x@1" says nothing
// about "x@2".
std::string RemoteContent::seen_key(const std::string& pack_id, const Json& entry) const {
    return pack_id + "@" + std::to_string(ManifestEntry::version(entry, 1).value_or(1));
}

// A setting that is not an array counts as nothing seen yet.
std::vector<std::string> RemoteContent::unseen(std::string_view type) const {
    const Json seen = game_.setting<Json>(SEEN_KEY, Json::array());
    const auto was_seen = [&](const std::string& key) {
        return seen.is_array() && std::find(seen.begin(), seen.end(), Json(key)) != seen.end();
    };
    std::vector<std::string> ids;
    for (const auto& [id, entry] : remote_)
        if (shown_for(ManifestEntry::pack_type(entry), type) && !was_seen(seen_key(id, entry)))
            ids.push_back(id);
    return ids;
}

void RemoteContent::mark_seen(std::string_view type) {
    const std::vector<std::string> ids = unseen(type);
    if (ids.empty()) return;
    OrderedJson& seen = game_.settings()[std::string(SEEN_KEY)];
    if (!seen.is_array()) seen = OrderedJson::array();
    // The ids were just taken from remote_, so find() cannot come back null, and they are unseen,
    // so no key is recorded twice.
    for (const std::string& id : ids) seen.push_back(seen_key(id, *remote_.find(id)));
    game_.save_settings();
}

// Goes through unseen() without a type, so a pack that is neither "car" nor "map" is never new.
bool RemoteContent::is_new(std::string_view pack_id) const {
    const std::vector<std::string> ids = unseen();
    return std::find(ids.begin(), ids.end(), pack_id) != ids.end();
}

// ---- Downloads ----------------------------------------------------------------------------

bool RemoteContent::is_downloading(std::string_view pack_id) const {
    return downloading_.find(pack_id) != downloading_.end();
}

double RemoteContent::download_progress(std::string_view pack_id) const {
    const auto it = downloading_.find(pack_id);
    if (it == downloading_.end()) return 0.0;
    const std::int64_t size = ManifestEntry::size(it->second.entry);
    if (size <= 0) return 0.0;
    // The clamp is needed because a download may run past the stated size by up to SIZE_MARGIN
    // before it is stopped.
    return std::clamp(static_cast<double>(it->second.bytes) / static_cast<double>(size), 0.0, 1.0);
}

// The margin is 65536 bytes, so a stated size of 1000000 allows 1065536.
std::int64_t RemoteContent::byte_cap(const Json& entry) const {
    const std::int64_t size = ManifestEntry::size(entry);
    return size > 0 ? size + SIZE_MARGIN : setup_.unsized_max;
}

RemoteContent::Paths RemoteContent::paths_of(const std::string& pack_id, const Json& entry) const {
    // The id passed the registry's id rule and the version is a whole number: the name stays
    // a plain file name inside the packs folder.
    const int version = ManifestEntry::version(entry, 1).value_or(1);
    // Id "x" at version 3 gives "x-3.pck" and "x-3.pck.part". With the version in the name an
    // update never writes over the older pack's file, nor resumes from the older version's part.
    const fs::path dest = content_.packs_dir() / (pack_id + "-" + std::to_string(version) + ".pck");
    return {dest, fs::path(dest).concat(".part")};
}

void RemoteContent::download(const std::string& pack_id) {
    if (is_downloading(pack_id) || content_.packs_dir().empty()) return;
    const Json* found = remote_.find(pack_id);
    if (found == nullptr || !is_unlocked(pack_id)) return;
    // A copy, because apply_manifest() clears the table this pointer looks into.
    const Json entry = *found;
    const Paths paths = paths_of(pack_id, entry);
    // This very file is installed and mounted already: writing over it would change the
    // files under the mount.
    if (const InstalledPack* have = content_.installed_pack(pack_id);
        have && have->file_name() == paths.dest.filename().string())
        return;

    const std::int64_t base = size_or_zero(paths.part);
    const std::int64_t size = ManifestEntry::size(entry);
    // The part file is already full, so it is tried without a request. If it is longer than
    // stated, install_file() refuses it and it is removed, and the next call starts from 0.
    if (base > 0 && size > 0 && base >= size) {
        const bool ok = install_file(pack_id, paths, entry);
        if (!ok) remove_quietly(paths.part);
        pack_done.emit(pack_id, ok);
        return;
    }

    DownloadRequest request;
    request.url = jget(entry, "url", "");
    request.file = paths.part;
    request.timeout = DOWNLOAD_TIMEOUT;
    request.secure = true;
    Active& active = downloading_[pack_id];
    active.entry = entry;
    active.paths = paths;
    active.base = active.bytes = base;
    active.request = http_.download(
        std::move(request),
        [this, pack_id](std::int64_t bytes, std::int64_t) { on_progress(pack_id, bytes); },
        [this, pack_id](int status, std::string) { finish_download(pack_id, status); });
}

// The id is a copy: cancelling may destroy the callback that holds the caller's.
void RemoteContent::on_progress(std::string pack_id, std::int64_t bytes) {
    const auto it = downloading_.find(pack_id);
    // A callback for a download that has already been taken out is ignored.
    if (it == downloading_.end()) return;
    it->second.bytes = bytes;
    if (bytes <= byte_cap(it->second.entry)) return;
    http_.cancel(it->second.request);
    // Status 0 is none of the codes finish_download() installs on, so the attempt ends as a
    // failure.
    finish_download(pack_id, 0);
}

void RemoteContent::finish_download(const std::string& pack_id, int status) {
    const auto it = downloading_.find(pack_id);
    if (it == downloading_.end()) return;
    // Taken out of the table before anything else runs, so is_downloading() is already false when
    // pack_done fires and a handler may start the pack again.
    const Active active = std::move(it->second);
    downloading_.erase(it);

    bool ok = false;
    // Checked ahead of the status, so an oversized file is dropped even after a 200. A failed
    // transfer within the cap keeps its part file, and the next attempt resumes from it.
    if (size_or_zero(active.paths.part) > byte_cap(active.entry)) {
        remove_quietly(active.paths.part);
    } else if (status == 200 || status == 206 || (status == 416 && active.base > 0)) {
        // A 416 to a resume says the part file already holds the whole file (or more than the
        // server's): what is there is tried, and the digest decides, rather than asking again
        // for ever.
        ok = install_file(pack_id, active.paths, active.entry);
        // Bytes that fail to install are removed; kept, they would be resumed and fail again on
        // each retry.
        if (!ok) remove_quietly(active.paths.part);
    }
    const int version = ManifestEntry::version(active.entry, 1).value_or(1);
    content_log(std::string(ok ? "instalado " : "falhou ") + pack_id + " v" +
                std::to_string(version) + " (http " + std::to_string(status) + ", retoma de " +
                std::to_string(active.base) + " B)");
    if (!ok) retry_later(pack_id, active.entry);
    pack_done.emit(pack_id, ok);
}

void RemoteContent::retry_later(const std::string& pack_id, const Json& entry) {
    if (ManifestEntry::delivery(entry) != Delivery::automatic) return;
    // Counted per pack and not reset by a success. The timer calls download(), which checks
    // everything again, so a retry that is no longer needed ends there.
    int& retries = retries_[pack_id];
    if (retries >= MAX_RETRIES) return;
    ++retries;
    timers_.after(RETRY_STEP_SECONDS * retries, [this, pack_id] { download(pack_id); },
                  {TimeSource{TimeMode::Real}, lifetime_.ref()});
}

bool RemoteContent::install_file(const std::string& pack_id, const Paths& paths,
                                 const Json& entry) {
    // The digest names one file, and that file has one size: a manifest that states another
    // describes some other file, so neither can be trusted.
    const std::int64_t size = ManifestEntry::size(entry);
    // Without a stated size this test is skipped and the digest alone decides.
    if (const std::int64_t have = size_or_zero(paths.part); size > 0 && have != size) {
        content_log("pack " + pack_id + ": " + std::to_string(have) +
                    " B where the manifest says " + std::to_string(size) + " B");
        return false;
    }
    const auto digest = sha256_file_hex(paths.part);
    if (!digest || *digest != jget(entry, "sha256", "")) {
        content_log("pacote " + pack_id + ": SHA-256 não confere");
        return false;
    }
    std::error_code ec;
    // Renamed only after the digest matched, so an unfinished or wrong file never gets the final
    // name. Both paths lie in the same folder.
    fs::rename(paths.part, paths.dest, ec);
    if (ec) return false;
    const InstalledPack pack{pack_id, ManifestEntry::version(entry, 1).value_or(1), *digest,
                             "user://packs/" + paths.dest.filename().string(),
                             ManifestEntry::pack_type(entry)};
    if (content_.install(pack)) return true;
    // When Content refuses the pack its file goes too. The part file no longer exists under its
    // old name, so the caller's own removal finds nothing.
    remove_quietly(paths.dest);
    return false;
}

}  // namespace tarvenza
