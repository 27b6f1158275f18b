#pragma once
// The long-lived objects of the running game, made once before any scene and handed to every
// scene by reference: the sound mixer, input, the device, the HTTP client, the clocks with
// their timers and tweens, and the rules' objects (the file tree, Content and Game) on them.
//
// The devices are made before the rules' objects, which play and bind on them, and destroyed
// after. The textures Content decodes come from the renderer's cache, which must outlive
// Services.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "ads/ads.h"
#include "ads/race_ads.h"
#include "app/key_device.h"
#include "core/core_services.h"
#include "online/online_services.h"
#include "packs/remote_content.h"
#include "platform/audio/audio.h"
#include "platform/base/game_clock.h"
#include "platform/base/timers.h"
#include "platform/base/tweens.h"
#include "platform/input/input.h"
#include "platform/io/vfs.h"
#include "platform/net/curl_http_client.h"
#include "platform/sys/device.h"
#include "ui/kit/scene.h"

union SDL_Event;

namespace tarvenza {

class Font;
class Renderer;
class TextureCache;

struct ServicesSetup {
    // The per-user data directory; empty for a test mode, which loads and writes nothing.
    std::filesystem::path data_dir;
    bool silent = false;  // no sound device (headless runs)
    // Once start-up is over the game speaks to its service: the release check, the pack
    // manifest, the shop's switches and the owned items. Off, nothing is sent unasked (the
    // test modes, and tests that make their own Services).
    bool online = false;
    // For this run, in place of the profile's settings: the service's address ("" goes
    // without it), the manifest's address ("" fetches none; else the service's), and a
    // certificate authority to trust (else the setting "ca_file").
    std::optional<std::string> service_url{};
    std::optional<std::string> content_url{};
    std::optional<std::string> ca_file{};
};

class Services {
public:
    Services(Vfs vfs, const ServicesSetup& setup, TextureCache& textures);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services();

    Vfs& vfs() { return core_.vfs(); }
    Audio& audio() { return *audio_; }
    Input& input() { return input_; }
    Device& device() { return device_; }
    HttpClient& http() { return http_; }
    GameClock& clock() { return clock_; }
    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }
    Content& content() { return core_.content(); }
    Game& game() { return core_.game(); }
    RemoteContent& remote() { return remote_; }
    OnlineServices& online() { return online_; }
    Ads& ads() { return ads_; }
    // The race's rewarded offers; the ad overlay draws the simulated ad and the notice from it.
    const RaceAds& race_ads() const { return race_ads_; }

    // What the scenes see of the running game, beside the drawing the application owns.
    SceneContext scene_context(Renderer& renderer, TextureCache& textures, Font& font,
                               ScreenStack& screens, SceneRoutes& routes);

    // Every event of the window, before the scene sees it.
    void handle_event(const SDL_Event& event);
    // The frame's times on both clocks, from its real length.
    FrameTime tick(double real_seconds) { return clock_.tick(real_seconds); }
    // Once per frame: timers and tweens run, finished sounds are freed, replies are delivered.
    void update(const FrameTime& frame);

private:
    CoreSetup core_setup(const ServicesSetup& setup, TextureCache& textures);
    RemoteSetup remote_setup(const ServicesSetup& setup);
    AdsSetup ads_setup(const ServicesSetup& setup);
    OnlineSetup online_setup();
    // The calls of a launch, in the order it makes them.
    void start_online();
    std::shared_ptr<const Sound> decode_sound(const AssetFile& file);

    std::unique_ptr<Audio> audio_;
    Input input_;
    Device device_;
    CurlHttpClient http_;
    GameClock clock_;
    Timers timers_;
    Tweens tweens_;
    // A sound asked for looping and unlooped is decoded once: voices loop on request, so the
    // looping entry of the registry shares the plain one's samples.
    std::unordered_map<std::string, std::shared_ptr<const Sound>> decoded_sounds_;
    KeyDevice keys_{input_};
    CoreServices core_;
    RemoteContent remote_;
    // No advertising plugin exists on desktops: the ads stay off, and the race's offers are the
    // simulated ad of development builds.
    Ads ads_;
    RaceAds race_ads_;
    OnlineServices online_;
    Connection focus_regained_;
};

}  // namespace tarvenza
