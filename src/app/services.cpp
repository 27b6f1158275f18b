#include "app/services.h"

#include <cstdint>
#include <span>

#include "platform/gfx/texture_cache.h"

namespace tarvenza {

Services::Services(Vfs vfs, const ServicesSetup& setup, TextureCache& textures)
    : vfs_(std::move(vfs)),
      audio_(setup.silent ? Audio::silent() : Audio::open()),
      content_(vfs_, content_setup(setup.data_dir, textures)),
      game_(content_, game_setup(setup.data_dir)) {
    game_.start();
    content_.start();
}

Services::~Services() = default;

ContentSetup Services::content_setup(const std::filesystem::path& data_dir, TextureCache& textures) {
    ContentSetup setup;
    setup.data_dir = data_dir;
    setup.load_texture = [&textures](const AssetFile& file) {
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size());
        return textures.load_texture_from_memory(bytes, file.path);
    };
    setup.load_sound = [this](const AssetFile& file, bool) { return decode_sound(file); };
    // Both are asked only after start-up, when game_ exists.
    setup.locale = [this] { return game_.translations().active_locale(); };
    setup.today = [this] { return game_.today(); };
    return setup;
}

GameSetup Services::game_setup(const std::filesystem::path& data_dir) {
    GameSetup setup;
    setup.data_dir = data_dir;
    setup.locale_dir = vfs_.app_dir() / "locale";
    setup.test_mode = data_dir.empty();
    setup.sound = &sound_;
    setup.keys = &keys_;
    setup.system_locale = Device::system_locale();
    if (Device::is_phone()) setup.vibrator = [](int ms) { Device::vibrate(ms); };
    return setup;
}

std::shared_ptr<const Sound> Services::decode_sound(const AssetFile& file) {
    std::shared_ptr<const Sound>& decoded = decoded_sounds_[std::string(file.path)];
    if (!decoded) decoded = Sound::decode(std::as_bytes(std::span(file.bytes.data(), file.bytes.size())));
    return decoded;
}

void Services::handle_event(const SDL_Event& event) {
    input_.handle_event(event);
    device_.handle_event(event);
}

void Services::update(const FrameTime& frame) {
    timers_.update(frame);
    tweens_.update(frame);
    audio_->update();
    http_.poll();
}

}  // namespace tarvenza
