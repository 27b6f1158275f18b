#pragma once
// The few things the game asks of the device: its language, a browser, the clipboard, a
// focus-regained notice, the kind of build and vibration.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/signal.h"

union SDL_Event;

namespace tarvenza {

enum class Platform { Desktop, Phone, Web };

class Device {
public:
    // Sent when the window or app gets focus back after losing it (data may have changed
    // meanwhile, e.g. a purchase finished in the browser).
    Signal<> focus_regained;
    void handle_event(const SDL_Event& event);

    // The user's locale as language and region, "pt_BR" or "en"; "" when the system does
    // not say. Read from LC_ALL, LC_MESSAGES, LANG (the first one set), then from SDL.
    static std::string system_locale();
    using EnvLookup = std::function<const char*(const char*)>;
    static std::string locale_from_environment(const EnvLookup& getenv);
    // "pt_BR.UTF-8" → "pt_BR", "de_DE@euro" → "de_DE", "en-US" → "en_US"; "C", "POSIX" and
    // names with anything but ASCII letters, digits, "_" and "-" → "".
    static std::string normalize_locale(std::string_view raw);

    // Only http and https addresses, without spaces or control characters, are opened; the
    // address is handed to xdg-open as one argument, never through a shell.
    static bool is_openable_url(std::string_view url);
    static bool open_url(std::string_view url);

    // Needs SDL's video subsystem; "" and false without it.
    static std::string clipboard_text();
    static bool set_clipboard_text(std::string_view text);

    static Platform platform();
    static bool is_phone() { return platform() == Platform::Phone; }
    // Built without NDEBUG, or with TARVENZA_DEBUG_FEATURES on.
    static bool is_debug_build();

    // 32 bits from the kernel's secure random source, for nonces that must not be guessed.
    static std::uint32_t secure_random();

    // A short buzz on phones; nothing elsewhere.
    static void vibrate(int milliseconds);

private:
    bool lost_focus_ = false;
};

}  // namespace tarvenza
