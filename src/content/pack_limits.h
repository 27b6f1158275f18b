#pragma once
// How much a pack may make the game unpack: each file by what it holds, and the pack in all.
// Sizes are judged from what the archive's directory declares, which costs nothing to read,
// so a pack that would unpack to more than the game will hold is refused before any of its
// files is read, at every start alike.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/vfs.h"

namespace tarvenza {

enum class PackFileKind { record, picture, sound };

class PackLimits {
public:
    static constexpr std::uintmax_t MIB = std::uintmax_t{1} << 20;
    // A map, car, liveries or catalogue file: the largest hand-made map is a few hundred KiB.
    static constexpr std::uintmax_t RECORD_MAX = 4 * MIB;
    static constexpr std::uintmax_t PICTURE_MAX = 16 * MIB;
    // Three minutes of CD-quality wave.
    static constexpr std::uintmax_t SOUND_MAX = 32 * MIB;
    static constexpr std::uintmax_t PACK_MAX = 256 * MIB;

    // By extension; anything that is neither a picture nor a sound is read as a record.
    static PackFileKind kind_of(std::string_view path);
    static std::uintmax_t max_of(PackFileKind kind);
    static std::uintmax_t max_of(std::string_view path) { return max_of(kind_of(path)); }

    // Why a pack with these files is refused; nothing when it fits.
    static std::optional<std::string> refusal(std::span<const Vfs::Entry> files);
};

}  // namespace tarvenza
