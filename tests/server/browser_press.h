#pragma once
// Pressing a page's button in headless Chromium (press_button.py beside this file), as a
// player would in the browser the game opens.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvenza::server::test {

// What a browser shows after pressing a page's button.
struct Pressed {
    int exit_code = -1;  // 2: no browser to press with
    std::string page;
};

inline std::string shell_quoted(const std::string& arg) {
    std::string out = "'";
    for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Loads url in headless Chromium, types into the fields ("#selector=text"), clicks the button.
inline Pressed press_in_browser(const std::string& url, const std::string& button,
                                const std::vector<std::string>& fields = {}) {
    std::string command =
        "python3 " +
        shell_quoted(std::string(TARVENZA_SOURCE_DIR) + "/tests/server/press_button.py") + " " +
        shell_quoted(url) + " " + shell_quoted(button);
    for (const std::string& field : fields) command += " " + shell_quoted(field);
    Pressed pressed;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return pressed;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
        pressed.page.append(chunk, n);
    const int status = pclose(out);
    pressed.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return pressed;
}

inline bool have_chromium() {
    return std::system("command -v chromium >/dev/null 2>&1") == 0 ||
           std::getenv("CHROMIUM") != nullptr;
}

}  // namespace tarvenza::server::test
