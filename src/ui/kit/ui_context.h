#pragma once
// What the interface kit needs to build and animate controls, handed over once by the screen
// that builds them: the typeface, the picture caches, Game (sounds, language, numbers) and
// the tweens. The screen keeps it for as long as its controls live.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/prng.h"
#include "platform/base/tweens.h"

namespace tarvenza {

class Content;
class Font;
class Game;
class TextureCache;
struct SceneContext;

struct UIContext {
    Font& font;
    TextureCache& textures;  // vector icons
    Content& content;        // the coin and the logo
    Game& game;
    Tweens& tweens;
    // Asks the device for typed text (and the phone's keyboard) while a text field has focus.
    std::function<void(bool)> text_input{};
    // Opens a web address in the system browser (the legal texts' web versions); false when it
    // could not. Unset: nothing opens.
    std::function<bool(std::string_view)> open_url{};
    // Puts a text on the system clipboard (an invitation link); false when it could not.
    // Unset: nothing is copied.
    std::function<bool(std::string_view)> copy_text{};
    // The effects' own random numbers (where each flying coin turns), apart from the game's
    // seeded streams.
    mutable Prng random{};

    static UIContext from(SceneContext& scene);

    // Interface animations run in real time: a pause or a slow motion never stalls a menu.
    TweenId play(Tween tween) const;
    void sfx(std::string_view name, double level_db, double pitch = 1.0) const;
    std::string tr(std::string_view key) const;
    bool open(std::string_view url) const { return open_url && open_url(url); }
    bool copy(std::string_view text) const { return copy_text && copy_text(text); }
};

}  // namespace tarvenza
