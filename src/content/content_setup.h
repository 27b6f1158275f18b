#pragma once
// What the application hands the content registry: where the player's files are, how to
// decode pictures and sounds, and the two facts of the moment it needs (language and date).
// Decoders are injected so that the registry stays free of GL and audio devices: the game
// wires the renderer and the sound decoder, tests and tools wire their own or none.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarvenza {

class Texture;
class Sound;

// A file found in the game's file tree, handed to a decoder.
struct AssetFile {
    std::string_view path;
    std::string_view extension;  // lower-cased, without the dot
    std::string_view bytes;
};

using TextureLoader = std::function<std::shared_ptr<const Texture>(const AssetFile& file)>;
// A looping sound loops over the whole sound (a wave from its first frame to its last).
using SoundLoader = std::function<std::shared_ptr<const Sound>(const AssetFile& file, bool loop)>;

struct ContentSetup {
    std::filesystem::path data_dir;  // the per-user data directory; empty: no installed packs
    TextureLoader load_texture;      // unset: every picture is absent
    SoundLoader load_sound;          // unset: every sound is absent
    // The active locale, such as "pt_PT" or "fr"; unset means English.
    std::function<std::string()> locale;
    // Today's UTC date as "YYYY-MM-DD"; unset means the system clock's.
    std::function<std::string()> today;
};

}  // namespace tarvenza
