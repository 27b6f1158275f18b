/*
 * Builds the long-lived services and joins them with callbacks: content decodes its pictures and
 * sounds through here, the ads ask Game about consent, and the online services switch the ads.
 * Going online is left to a timer, so it happens in the first update and not during construction.
 * After that, each frame calls tick for the times and then update with them.
 */
#include "app/services.h"

#include <cstdint>
#include <span>

#include "app/sound_device.h"
#include "platform/gfx/texture_cache.h"

namespace tarvenza {

// Members are built in the order the class declares them, and the setup functions count on it:
// remote_setup already asks Game for its address, so core_ must be declared before remote_.
Services::Services(Vfs vfs, const ServicesSetup& setup, TextureCache& textures)
    : audio_(setup.silent ? Audio::silent() : Audio::open()),
      core_(std::move(vfs), core_setup(setup, textures)),
      remote_(core_.content(), core_.game(), http_, timers_, remote_setup(setup)),
      ads_(ads_setup(setup), timers_),
      race_ads_(ads_, Device::is_debug_build() || setup.data_dir.empty()),
      online_(http_, core_.game(), core_.content(), online_setup()) {
    // Game is built before the race's ads, so it can learn of them only here.
    core_.game().set_ads(&race_ads_);
    http_.set_ca_file(setup.ca_file.value_or(core_.game().setting("ca_file", "")));
    // The connection is the last member and so is destroyed first, before the online_ its handler
    // uses.
    focus_regained_ = device_.focus_regained.connect([this] { online_.on_focus_regained(); });
    // The first frame's timers run once every start-up step is done.
    if (setup.online) timers_.after(0.0, [this] { start_online(); });
}

Services::~Services() = default;

CoreSetup Services::core_setup(const ServicesSetup& setup, TextureCache& textures) {
    CoreSetup core;
    core.data_dir = setup.data_dir;
    core.content.load_texture = [&textures](const AssetFile& file) {
        // Only a view of the file's bytes under another type, with nothing copied; it is good only
        // while the file's bytes are.
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                              file.bytes.size());
        return textures.load_texture_from_memory(bytes, file.path);
    };
    // The loop flag is dropped on purpose, so both kinds of request for a path share one decoded
    // sound.
    core.content.load_sound = [this](const AssetFile& file, bool) { return decode_sound(file); };
    core.game.keys = &keys_;
    core.game.service_url = setup.service_url;
    core.game.system_locale = Device::system_locale();
    if (Device::is_phone()) core.game.vibrator = [](int ms) { Device::vibrate(ms); };
    core.make_sound = [this](const Content& content) {
        return std::make_unique<SoundDevice>(*audio_, content);
    };
    return core;
}

RemoteSetup Services::remote_setup(const ServicesSetup& setup) {
    const std::string service = core_.game().service_url();
    // A content_url given for this run wins even when empty, which turns the manifest off.
    // Otherwise the path is appended to the service's address, or left empty when there is no
    // service.
    const std::string manifest =
        setup.content_url.value_or(service.empty() ? "" : service + "/content/manifest.json");
    return {.manifest_url = manifest, .accept_gzip = true, .version_code = Game::VERSION_CODE};
}

OnlineSetup Services::online_setup() {
    return {.open_url = [](std::string_view url) { return Device::open_url(url); },
            .set_ads_remote = [this](bool allowed) { ads_.set_remote(allowed); },
            .secure_random = [] { return Device::secure_random(); }};
}

void Services::start_online() {
    // The manifest is checked from the callback given to start, and not at all when it has no
    // address.
    online_.start([this] {
        if (!remote_.manifest_url().empty()) remote_.check_remote();
    });
}

AdsSetup Services::ads_setup(const ServicesSetup& setup) {
    return {.plugin = nullptr,
            .debug_build = Device::is_debug_build(),
            .test_modes = setup.data_dir.empty(),
            .data_dir = setup.data_dir,
            .units = {},
            .personalised =
                [this] {
                    // Read anew at each call, so a changed choice counts at once. Without a stored
                    // answer the ads are not personalised.
                    const Json consent = core_.game().setting<Json>("consent", Json());
                    return jget<bool>(consent, "ads_personalised", false);
                },
            .terms_accepted = [this] { return !core_.game().needs_consent(); },
            .now_ms = [this] { return clock_.real_elapsed() * 1000.0; }};
}

std::shared_ptr<const Sound> Services::decode_sound(const AssetFile& file) {
    // A reference into the map: a first request inserts a null entry, and the decoded sound is
    // stored straight into it. If decoding gives null, the next request tries again.
    std::shared_ptr<const Sound>& decoded = decoded_sounds_[std::string(file.path)];
    if (!decoded)
        decoded = Sound::decode(std::as_bytes(std::span(file.bytes.data(), file.bytes.size())));
    return decoded;
}

void Services::handle_event(const SDL_Event& event) {
    input_.handle_event(event);
    device_.handle_event(event);
}

void Services::update(const FrameTime& frame) {
    timers_.update(frame);
    tweens_.update(frame);
    // Takes real time, so the offers do not depend on the speed of the game clock.
    race_ads_.update(frame.real);
    audio_->update();
    http_.poll();
}

SceneContext Services::scene_context(Renderer& renderer, TextureCache& textures, Font& font,
                                     ScreenStack& screens, SceneRoutes& routes) {
    // Filled by position, so the order must follow the members of SceneContext.
    return {renderer, textures, font,      *audio_, input_,  device_, clock_,
            timers_,  tweens_,  content(), game(),  screens, routes};
}

}  // namespace tarvenza
