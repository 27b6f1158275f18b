#pragma once
// How the game reads one entry of the remote manifest: a pack the service offers, with its
// address, version, size, digest, type, delivery and price. Entries stay JSON records, as the
// service sends them; these readers give every field its default and judge whether this
// application may use the entry at all.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/io/json_util.h"

namespace tarvenza {

enum class Delivery { automatic, manual, locked };

class ManifestEntry {
public:
    // Entries for applications older than this are not for us.
    static constexpr int MIN_PACK_APP = 5;
    // An automatic pack larger than this many MiB waits for the player to ask for it.
    static constexpr double AUTO_MAX_MB = 15.0;
    static constexpr std::int64_t MIB = 1048576;

    // `type` when it is not empty; else `kind` (default "extra") with the older names
    // translated: "official" is "extra", "tournament" is "event", "cars" is "car".
    static std::string pack_type(const Json& entry);
    // The stated delivery ("auto", "manual", "locked"), an automatic pack above AUTO_MAX_MB
    // being manual; without a valid one, automatic for "extra" and "event", else manual.
    static Delivery delivery(const Json& entry);
    // `version` as a whole number, fallback when absent; nothing when it is present but not a
    // whole number from 0 to the largest int: it becomes part of a file name.
    static std::optional<int> version(const Json& entry, int fallback);
    // The pack file's size in bytes; 0 when unknown.
    static std::int64_t size(const Json& entry);
    // The coins that unlock a locked pack; 0 when it has no coin price.
    static std::int64_t coin_price(const Json& entry);
    static int order(const Json& entry);
    static std::string id(const Json& entry) { return jget(entry, "id", ""); }

    // Why this application cannot use the entry, or nothing when it can: an id that is not a
    // registry id or is "core", an address that is missing or not secure_url, a version that is
    // not whole, a min_version_code (default 1) below MIN_PACK_APP or above version_code.
    static std::optional<std::string> refusal(const Json& entry, int version_code);
};

}  // namespace tarvenza
