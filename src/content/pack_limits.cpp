/*
 * Judges a pack's list of files against one limit per file and one for the whole pack. The
 * extension picks the kind, the kind picks the limit, and the walk stops at the first file or
 * running total that goes over. It looks at paths and declared sizes, not at contents.
 */
#include "content/pack_limits.h"

#include <algorithm>
#include <array>

#include "content/content_paths.h"

namespace tarvenza {

namespace {

// Lower case and without the dot, the form in which the extension is returned.
constexpr std::array<std::string_view, 5> PICTURES = {"png", "jpg", "jpeg", "webp", "svg"};
constexpr std::array<std::string_view, 2> SOUNDS = {"wav", "ogg"};

template <std::size_t N>
bool one_of(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

PackFileKind PackLimits::kind_of(std::string_view path) {
    const std::string ext = ContentPaths::extension(path);
    if (one_of(ext, PICTURES)) return PackFileKind::picture;
    if (one_of(ext, SOUNDS)) return PackFileKind::sound;
    // A file without an extension also ends up here, under the smallest of the three limits.
    return PackFileKind::record;
}

std::uintmax_t PackLimits::max_of(PackFileKind kind) {
    switch (kind) {
        case PackFileKind::picture:
            return PICTURE_MAX;
        case PackFileKind::sound:
            return SOUND_MAX;
        case PackFileKind::record:
            break;
    }
    return RECORD_MAX;
}

std::optional<std::string> PackLimits::refusal(std::span<const Vfs::Entry> files) {
    std::uintmax_t total = 0;
    for (const Vfs::Entry& file : files) {
        const std::uintmax_t max = max_of(file.path);
        if (file.size > max)
            return file.path + " declares " + std::to_string(file.size) + " bytes, more than " +
                   std::to_string(max);
        total += file.size;  // each term is capped above, so the sum cannot wrap
        // Reaching the limit exactly is allowed: eight sounds of 32 MiB make 256 MiB and pass, and
        // one more byte refuses the pack.
        if (total > PACK_MAX)
            return "its files declare more than " + std::to_string(PACK_MAX) + " bytes in all";
    }
    return std::nullopt;
}

}  // namespace tarvenza
