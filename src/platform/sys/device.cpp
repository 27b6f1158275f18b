/*
 * Wraps the system services the game needs behind small, mostly static calls over SDL and POSIX.
 * The locale comes from the environment first and from SDL second, and both answers go through the
 * same normalizing step. Opening an address passes a filter before a separate process is started
 * for it. The one piece of state kept in an object is the focus flag, which handle_event uses to
 * pair each regained focus with an earlier loss.
 */
#include "platform/sys/device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

extern char** environ;

namespace tarvenza {

namespace {

constexpr std::size_t MAX_URL_LENGTH = 2048;

// Only the text is folded to lower case, so the prefix has to be given in lower case already.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

std::string preferred_sdl_locale() {
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales(SDL_GetPreferredLocales(),
                                                                   SDL_free);
    // SDL ends its list with an entry whose language is null, so this covers an empty list as well
    // as a failed call. Only the first entry, the most preferred one, is used.
    if (!locales || !locales->language) return "";
    std::string out = locales->language;
    if (locales->country) out += std::string("_") + locales->country;
    return Device::normalize_locale(out);
}

}  // namespace

void Device::handle_event(const SDL_Event& event) {
    const bool lost =
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
        event.type == SDL_APP_DIDENTERBACKGROUND;
    const bool gained =
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ||
        event.type == SDL_APP_DIDENTERFOREGROUND;
    if (lost) lost_focus_ = true;
    // A phone may report both a window event and an app event for one return; the flag lets only
    // the first of them through. A gain with no loss before it, as at start-up, sends nothing.
    if (gained && lost_focus_) {
        lost_focus_ = false;
        focus_regained.emit();
    }
}

std::string Device::normalize_locale(std::string_view raw) {
    raw = raw.substr(0, raw.find_first_of(".@"));
    if (raw.empty() || raw == "C" || raw == "POSIX") return "";
    // Locale names are plain ASCII; anything else is not a locale, whatever the variable says.
    const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
    if (!plain) return "";
    std::string out(raw);
    std::replace(out.begin(), out.end(), '-', '_');
    return out;
}

std::string Device::locale_from_environment(const EnvLookup& getenv) {
    // POSIX precedence for message language; the first variable set decides, even to "C".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to the empty string counts as unset and the next one is tried.
        const char* value = getenv(name);
        if (value && *value) return normalize_locale(value);
    }
    return "";
}

std::string Device::system_locale() {
    const std::string from_env =
        locale_from_environment([](const char* name) { return std::getenv(name); });
    // "C" in the environment also normalizes to "", so SDL is asked then too.
    return from_env.empty() ? preferred_sdl_locale() : from_env;
}

bool Device::is_openable_url(std::string_view url) {
    if (url.size() > MAX_URL_LENGTH) return false;
    std::string_view rest;
    if (starts_with_nocase(url, "https://"))
        rest = url.substr(8);
    else if (starts_with_nocase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Device::open_url(std::string_view url) {
    if (!is_openable_url(url)) {
        std::printf("DEVICE refused to open a non-web address\n");
        return false;
    }
    std::string program = "xdg-open";
    // The spawn call wants writable, null-terminated strings; a string_view promises neither,
    // hence the copies.
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The result is an error number, with 0 for success. Success means the opener was started, not
    // that a page has appeared.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::printf("DEVICE could not start the browser opener\n");
        return false;
    }
    // Reap the opener when it ends so it does not linger as a zombie; the game does not wait.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string Device::clipboard_text() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return "";
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? std::string(text.get()) : std::string();
}

bool Device::set_clipboard_text(std::string_view text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // The copy supplies the terminating null that SDL needs.
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

Platform Device::platform() {
#if defined(__ANDROID__)
    return Platform::Phone;
#elif defined(__EMSCRIPTEN__)
    return Platform::Web;
#else
    return Platform::Desktop;
#endif
}

bool Device::is_debug_build() {
#if !defined(NDEBUG) || defined(TARVENZA_DEBUG_FEATURES)
    return true;
#else
    return false;
#endif
}

std::uint32_t Device::secure_random() {
    std::uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t got = 0;
    // getrandom blocks only until the pool is first seeded; a signal may cut a call short.
    while (got < sizeof value) {
        // A call may deliver fewer bytes than asked, so each round requests only the rest. An
        // interrupted call is repeated; another error drops what was gathered and takes the value
        // from std::random_device.
        const ssize_t n = ::getrandom(bytes + got, sizeof value - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            return static_cast<std::uint32_t>(std::random_device()());
    }
    return value;
}

void Device::vibrate(int milliseconds) {
    // Zero and negative lengths must stop here: cast to Uint32 below, -1 would become 4294967295
    // ms.
    if (!is_phone() || milliseconds <= 0) return;
    // Phones drive their motor through SDL's rumble on the first haptic device, opened once:
    // closing it would cut the buzz short.
    static const std::unique_ptr<SDL_Haptic, decltype(&SDL_HapticClose)> haptic(SDL_HapticOpen(0),
                                                                                SDL_HapticClose);
    // The device is opened on the first call that gets this far; if that fails, the null pointer
    // stays and later calls do nothing.
    if (haptic && SDL_HapticRumbleInit(haptic.get()) == 0)
        SDL_HapticRumblePlay(haptic.get(), 0.6f, static_cast<Uint32>(milliseconds));
}

}  // namespace tarvenza
