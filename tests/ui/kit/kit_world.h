#pragma once
// What the kit's tests build controls with: a headless GL context (pictures are textures), the
// game's typeface, a Game in test mode over the game's own translations, a content registry
// over the game's own pictures, the tweens and a recording of the sounds played and of the
// requests for typed text.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/content.h"
#include "core/game.h"
#include "core/sound_out.h"
#include "platform/base/tweens.h"
#include "platform/gfx/font.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"
#include "support/temp_dir.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/ui_context.h"

namespace tarvenza::test {

inline const std::filesystem::path SOURCE_DIR = TARVENZA_SOURCE_DIR;

class SoundLog final : public SoundOut {
public:
    struct Played {
        std::string path;
        double level_db, pitch;
    };
    void set_bus_volume_db(std::string_view, double) override {}
    Voice play(std::string_view path, std::string_view, double level_db, double pitch,
               bool) override {
        played.push_back({std::string(path), level_db, pitch});
        return played.size();
    }
    void stop(Voice) override {}
    bool playing(Voice) const override { return false; }

    std::vector<Played> played;
};

class KitWorld : public ::testing::Test {
protected:
    // A Game as the command-line test modes make it (no file read or written, no service
    // spoken to), or as the game plays.
    explicit KitWorld(bool test_mode = true) {
        window_ = Window::create({.width = 64, .height = 64, .headless = true, .hidden = true});
        vfs_ = Vfs::open(SOURCE_DIR);
        ContentSetup pictures;
        // Where tests install packs of their own (see data_dir()).
        pictures.data_dir = data_.path();
        pictures.load_texture = [this](const AssetFile& file) {
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                  file.bytes.size());
            return textures_.load_texture_from_memory(bytes, file.path);
        };
        // Names from packs in the player's language, as the game has them.
        pictures.locale = [this] {
            return game_ ? game_->translations().active_locale() : std::string("en");
        };
        content_ = std::make_unique<Content>(*vfs_, std::move(pictures));
        GameSetup setup;
        setup.data_dir = data_.path();
        setup.locale_dir = SOURCE_DIR / "locale";
        setup.test_mode = test_mode;
        setup.sound = &sound;
        setup.system_locale = "en_US";
        game_ = std::make_unique<Game>(*content_, setup);
        game_->start();
        font_ = Font::open((SOURCE_DIR / "assets/fonts/Fredoka.ttf").string());
    }

    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(font_, nullptr);
    }

    UIContext& ui() {
        if (!ui_) {
            ui_.emplace(UIContext{*font_, textures_, *content_, *game_, tweens,
                                  [this](bool on) { text_input.push_back(on); }});
        }
        return *ui_;
    }
    Game& game() { return *game_; }
    Content& content() { return *content_; }
    Font& font() { return *font_; }
    // The per-user data directory of Game and Content: a pack file listed in its
    // packs/installed.json shows after content().start().
    const std::filesystem::path& data_dir() const { return data_.path(); }

    // Lets `seconds` of real time pass in frames of `step`, laying the tree out each frame.
    void run(double seconds, double step = 1.0 / 60.0) {
        for (double t = 0.0; t < seconds - 1e-9; t += step) {
            tweens.update({step, step});
            tree.update(CANVAS);
        }
    }
    // A pointer press and release at canvas points.
    static UiEvent pointer(UiEventType type, Vec2 at, std::int64_t id = UiEvent::MOUSE) {
        UiEvent e;
        e.type = type;
        e.position = at;
        e.pointer = id;
        return e;
    }
    static UiEvent key(UiKey k, bool shift = false) {
        UiEvent e;
        e.type = UiEventType::Key;
        e.key = k;
        e.shift = shift;
        return e;
    }
    void click(Vec2 at) {
        tree.handle(pointer(UiEventType::PointerDown, at));
        tree.handle(pointer(UiEventType::PointerUp, at));
    }

    static constexpr Vec2 CANVAS{1280, 720};
    SoundLog sound;
    Tweens tweens;
    std::vector<bool> text_input;

private:
    std::unique_ptr<Window> window_;
    TextureCache textures_{SOURCE_DIR.string()};
    TempDir data_;
    std::optional<Vfs> vfs_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Font> font_;
    std::optional<UIContext> ui_;

protected:
    // Last, so that the controls go before everything they use.
    ControlTree tree;
};

}  // namespace tarvenza::test
