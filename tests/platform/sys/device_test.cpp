/*
 * Checks the parts of Device that work without a window: locale parsing, the filter for web
 * addresses, focus tracking from SDL events, and what a desktop build answers for phone features
 * and the clipboard. Most calls are static and get plain values; the focus test feeds hand-made
 * events to an instance.
 */
#include "platform/sys/device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tarvenza {
namespace {

TEST(DeviceLocale, NormalisesWhatSystemsWrite) {
    // The encoding after a dot and the modifier after an at sign are cut off, and a hyphen becomes
    // an underscore. C and POSIX name no language, so they give an empty string, as does text with
    // a space or line break, which is refused and not trimmed.
    const struct {
        const char* raw;
        const char* expected;
    } cases[] = {
        {"pt_BR.UTF-8", "pt_BR"},
        {"de_DE@euro", "de_DE"},
        {"fr_FR.UTF-8@latin", "fr_FR"},
        {"en-US", "en_US"},
        {"es", "es"},
        {"zh_Hans_CN", "zh_Hans_CN"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        // Stray bytes (a locale variable that is not UTF-8) make no locale at all.
        {"pt_\xff\xfe.UTF-8", ""},
        {"\xc3\xa9s_ES", ""},
        {"en US", ""},
        {"en_US\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Device::normalize_locale(c.raw), c.expected) << c.raw;
}

TEST(DeviceLocale, TheFirstVariableSetDecides) {
    std::map<std::string, std::string> env;
    // Behaves like getenv: null for a variable that is not set, which differs from one set to an
    // empty string.
    const auto lookup = [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(Device::locale_from_environment(lookup), "");
    env["LANG"] = "es_ES.UTF-8";
    EXPECT_EQ(Device::locale_from_environment(lookup), "es_ES");
    // Each variable added from here on outranks the ones before it: LC_MESSAGES beats LANG, and
    // LC_ALL beats both.
    env["LC_MESSAGES"] = "fr_FR.UTF-8";
    EXPECT_EQ(Device::locale_from_environment(lookup), "fr_FR");
    env["LC_ALL"] = "";  // set but empty: does not count
    EXPECT_EQ(Device::locale_from_environment(lookup), "fr_FR");
    env["LC_ALL"] = "pt_BR.UTF-8";
    EXPECT_EQ(Device::locale_from_environment(lookup), "pt_BR");
}

TEST(DeviceUrl, OpensOnlyWebAddresses) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://tarvenza.example/download", true},
        {"HTTP://tarvenza.example", true},
        {"http://tarvenza.example/terms?lang=pt&x=%20", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://tarvenza.example", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"--help", false},
        {"https://a.example/ spaced", false},
        {"https://a.example/\nline", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Device::is_openable_url(c.url), c.openable) << c.url;
    // Well formed but 3018 characters long, so it is refused for its length alone.
    EXPECT_FALSE(Device::is_openable_url("https://a.example/" + std::string(3000, 'x')));
    EXPECT_FALSE(Device::open_url("file:///etc/passwd"));  // refused before anything starts
}

SDL_Event window_event(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

TEST(DeviceFocus, RegainedOnlyAfterALoss) {
    Device device;
    int regained = 0;
    auto connection = device.focus_regained.connect([&] { ++regained; });
    device.handle_event(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));  // first focus at start-up
    // A gain without an earlier loss does not count; neither does the repeated gain below, so the
    // total ends at 1.
    EXPECT_EQ(regained, 0);
    device.handle_event(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    device.handle_event(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    device.handle_event(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(regained, 1);
}

TEST(DeviceKind, DesktopBuildHasNoPhoneFeatures) {
    EXPECT_EQ(Device::platform(), Platform::Desktop);
    EXPECT_FALSE(Device::is_phone());
    Device::vibrate(200);  // nothing happens, and nothing fails
#ifdef NDEBUG
    // The answer follows NDEBUG, so the expected value flips with the build type.
    EXPECT_FALSE(Device::is_debug_build());
#else
    EXPECT_TRUE(Device::is_debug_build());
#endif
}

TEST(DeviceClipboard, WithoutVideoItIsEmptyAndRefuses) {
    // With video running, the calls below could reach the user's real clipboard and overwrite it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already up";
    EXPECT_EQ(Device::clipboard_text(), "");
    EXPECT_FALSE(Device::set_clipboard_text("code"));
}

}  // namespace
}  // namespace tarvenza
