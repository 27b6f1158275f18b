// The avatar over the game's own core pack, drawn offscreen and read back.
#include "look/character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "content/content.h"
#include "look/portrait_cache.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/texture_cache.h"
#include "platform/io/vfs.h"
#include "support/offscreen_canvas.h"

namespace tarvenza {
namespace {

constexpr Color CLEAR{0, 0, 0, 0};

::testing::AssertionResult near(Color got, Color want, float tolerance = 0.02f) {
    // Compares each channel on its own, alpha included, so a pixel of the right colour but the
    // wrong opacity fails. The default tolerance is about five steps of an 8-bit channel.
    const auto close = [&](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) &&
        close(got.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << "), wanted ("
           << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

// A colour of the given hue and saturation whose luminance is `lum`.
Color with_luminance(float hue, float saturation, float lum) {
    // The usual conversion from hue, saturation and value, with the value fixed at 1.
    const auto channel = [&](float n) {
        const float k = std::fmod(n + hue * 6.0f, 6.0f);
        return 1.0f - saturation * std::clamp(std::min(k, 4.0f - k), 0.0f, 1.0f);
    };
    const Color unit{channel(5), channel(3), channel(1), 1};
    // Luminance grows in proportion to the value, so one division finds the value needed. For hue
    // 0.6 and saturation 0.6 the unit colour is (0.4, 0.64, 1) with luminance 0.609; asking for
    // 0.5 gives v = 0.82. A `lum` above the unit colour's own luminance would push a channel past
    // 1.
    const float v = lum / (0.299f * unit.r + 0.587f * unit.g + 0.114f * unit.b);
    return {unit.r * v, unit.g * v, unit.b * v, 1};
}

// Loads the real content from the source tree once per test, so expected layers and colours come
// from the same catalogue the avatar code reads. Tests either inspect the layers of a Figure
// directly or render to a 64 x 64 canvas and sample pixels.
class CharacterLook : public OffscreenCanvasTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open(64, 64));
        vfs_ = Vfs::open(TARVENZA_SOURCE_DIR);
        ASSERT_TRUE(vfs_.has_value());
        ContentSetup setup;
        setup.load_texture = [this](const AssetFile& file) {
            // Views the file's bytes without copying them, so the span is valid only as long as
            // the file is, which covers this call.
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                  file.bytes.size());
            return textures_.load_texture_from_memory(bytes, file.path);
        };
        content_ = std::make_unique<Content>(*vfs_, std::move(setup));
        content_->start();
    }
    const CharacterCatalog& catalog() const { return content_->characters(); }
    Content::TexturePtr picture(const char* kind, const char* id, const char* key) const {
        // A catalogue entry without the key yields an empty path, so callers that rely on a real
        // picture check the result for null.
        return content_->tex(jget(catalog().find(kind, id), key, ""));
    }
    // One cell of `color` drawn with `material` over a 16 x 16 box, read back at its middle.
    Color recoloured(Color color, const Material& material) {
        // The texture is one flat colour, so filtering between its texels cannot alter the sample,
        // and the white tint leaves the material as the only thing that changes it.
        const auto texture = Texture::from_image(Image(2, 2, color), {.mipmaps = false});
        const Image image = render([&](Renderer& r) {
            r.draw_rect({0, 0, 16, 16}, Color::white(), {.material = material}, texture.get());
        });
        return image.pixel(8, 8);
    }

    // Content reads through vfs_ and its loader callback uses textures_, so both are declared
    // before it and outlive it.
    TextureCache textures_;
    std::optional<Vfs> vfs_;
    std::unique_ptr<Content> content_;
};

// Straw hat (with a clip mask) over long hair (with a back part and a version for hats).
const Json HAT_AND_LONG_HAIR = {{"base", "f"},     {"hat", "straw"}, {"hair", "long"},
                                {"beard", "full"}, {"skin", 2},      {"hair_color", 1},
                                {"shirt", 0}};

// Layers are listed from back to front. Hair contributes two of them, one behind the head and one
// in front, which is why five layers come from four chosen parts.
TEST_F(CharacterLook, TheHeadLayersBackHairHeadBeardHairAndHatUnderTheHatsMask) {
    const Figure head = Character::make_head(*content_, HAT_AND_LONG_HAIR);
    ASSERT_EQ(head.layers().size(), 5u);
    const auto& layers = head.layers();
    EXPECT_EQ(layers[0].texture, picture("hair", "long", "back_path"));
    EXPECT_EQ(layers[1].texture, picture("bases", "f", "path"));
    EXPECT_EQ(layers[2].texture, picture("beard", "full", "path"));
    // Under this hat the front hair uses its separate hat picture instead of the usual one.
    EXPECT_EQ(layers[3].texture, picture("hair", "long", "hat_path"));
    EXPECT_EQ(layers[4].texture, picture("hat", "straw", "path"));

    const CharacterConfig look = catalog().read_config(HAT_AND_LONG_HAIR);
    const Material hair = Character::hair_material(catalog(), look);
    EXPECT_EQ(layers[0].material, hair);
    EXPECT_EQ(layers[1].material, Character::skin_material(catalog(), look));
    EXPECT_EQ(layers[2].material, hair);
    EXPECT_EQ(layers[3].material, hair);
    // The hat keeps the colours of its picture, while hair and beard share a single material and
    // so a single colour.
    EXPECT_EQ(layers[4].material.effect, Effect::None);
    const auto clip = picture("hat", "straw", "clip_path");
    // Without this check, a mask picture that failed to load would compare equal to layers with no
    // mask, and the loop below would pass for nothing.
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layers[static_cast<std::size_t>(i)].mask, clip) << i;
    EXPECT_EQ(layers[4].mask, nullptr);

    // Each picture fills the 384 px canvas, whose neck point (180, 300) is the origin.
    EXPECT_EQ(layers[1].center, (Vec2{12.0, -108.0}));
    // The size is the whole canvas, and the centre checked above is the canvas middle less the
    // neck point: 192 - 180 = 12 and 192 - 300 = -108.
    EXPECT_EQ(layers[1].size, (Vec2{384.0, 384.0}));
}

TEST_F(CharacterLook, WithoutAHatTheHairIsItsOwnPictureAndNothingIsMasked) {
    Json config = HAT_AND_LONG_HAIR;
    config["hat"] = "none";
    config["beard"] = "none";
    const Figure head = Character::make_head(*content_, config);
    // Back hair, head and front hair remain: a part set to "none" adds no layer, not an empty one.
    ASSERT_EQ(head.layers().size(), 3u);
    EXPECT_EQ(head.layers()[2].texture, picture("hair", "long", "path"));
    for (const FigureLayer& layer : head.layers()) EXPECT_EQ(layer.mask, nullptr);
}

// Recolouring scales the target by the source's luminance over a fixed reference, so a source at
// exactly that reference must come out as the target itself. That gives an expected value without
// repeating the shader's arithmetic.
TEST_F(CharacterLook, APixelAtTheReferenceLuminanceTakesExactlyTheTargetColour) {
    const CharacterConfig look = catalog().read_config(HAT_AND_LONG_HAIR);
    const Color skin = *catalog().skin_color(look);
    const Color hair = *catalog().hair_color(look);
    const Color shirt = *catalog().shirt_color(look);
    const Color skin_tone = with_luminance(0.07f, 0.6f, Character::SKIN_REFERENCE);
    const Color shirt_tone = with_luminance(0.11f, 0.3f, Character::SHIRT_REFERENCE);
    // A blue of about (0.33, 0.53, 0.82), far from skin hues, which the skin material has to hand
    // back unchanged.
    const Color sky = with_luminance(0.6f, 0.6f, 0.5f);
    struct Case {
        const char* what;
        Material material;
        Color source;
        Color want;
    };
    // The hair source is a neutral grey, whose luminance equals its channels, 0.12. The torso
    // material appears twice because it recolours skin and shirt in one picture and has to tell
    // them apart by the source colour.
    const Case cases[] = {
        {"skin on the head", Character::skin_material(catalog(), look), skin_tone, skin},
        {"a blue the skin window leaves", Character::skin_material(catalog(), look), sky, sky},
        {"dark hair", Character::hair_material(catalog(), look), {0.12f, 0.12f, 0.12f, 1}, hair},
        {"skin on the torso", Character::torso_material(catalog(), look), skin_tone, skin},
        {"the shirt", Character::torso_material(catalog(), look), shirt_tone, shirt},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(recoloured(c.source, c.material), c.want)) << c.what;
}

TEST_F(CharacterLook, TheClipMaskHidesWhereItIsDark) {
    const std::shared_ptr<const Texture> black =
        Texture::from_image(Image(2, 2, Color::black()), {.mipmaps = false});
    const Color skin_tone = with_luminance(0.07f, 0.6f, Character::SKIN_REFERENCE);
    const std::shared_ptr<const Texture> texture =
        Texture::from_image(Image(2, 2, skin_tone), {.mipmaps = false});
    Figure figure;
    // The layer covers canvas pixels 0 to 16 both ways, so the sampled point lies well inside it
    // and only the mask can make it empty.
    figure.add(
        {.texture = texture,
         .center = {8, 8},
         .size = {16, 16},
         .material = Character::skin_material(catalog(), catalog().read_config(Json::object())),
         .mask = black});
    const Image image = render([&](Renderer& r) { figure.draw(r, Affine::identity()); });
    EXPECT_TRUE(near(image.pixel(8, 8), CLEAR));
}

TEST_F(CharacterLook, ThePortraitShowsOnlyInsideItsBox) {
    constexpr Rect BOX{16, 8, 40, 40};
    const Json config = catalog().default_cfg();
    const Image portrait =
        render([&](Renderer& r) { Character::portrait(r, *content_, config, BOX); });
    const Figure head = Character::make_head(*content_, config);
    const double scale = BOX.w / Character::PORTRAIT_HEAD;
    // The same head at the same scale but with no clipping. Its neck point goes to x = 16 + 0.47 *
    // 40 = 34.8 and y = 8 + 0.98 * 40 = 47.2, near the bottom edge of the box.
    const Image bare = render([&](Renderer& r) {
        head.draw(r,
                  Affine::place({BOX.x + 0.47 * BOX.w, BOX.y + 0.98 * BOX.w}, 0, {scale, scale}));
    });
    int outside_bare = 0, outside_portrait = 0, inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Tests pixel centres, so each pixel falls clearly on one side: the box holds columns
            // 16 to 55 and rows 8 to 47.
            const bool in_box = BOX.contains({x + 0.5, y + 0.5});
            if (in_box) inside += portrait.pixel(x, y).a > 0.5f;
            if (!in_box) outside_bare += bare.pixel(x, y).a > 0.0f;
            if (!in_box) outside_portrait += portrait.pixel(x, y).a > 0.0f;
        }
    // The unclipped head has to spill over the box, or an empty surround in the portrait would
    // prove no clipping. The last check wants more than 400 of the box's 1600 pixels filled, so
    // that a blank portrait fails as well.
    EXPECT_GT(outside_bare, 0) << "the hat's brim reaches past the box";
    EXPECT_EQ(outside_portrait, 0);
    EXPECT_GT(inside, 40 * 40 / 4);
}

TEST_F(CharacterLook, ACachedPortraitLooksLikeTheLiveOne) {
    constexpr Rect BOX{8, 8, 48, 48};
    PortraitCache cache(*content_);
    const PortraitCache::Look config(HAT_AND_LONG_HAIR);
    // With no picture ready, the first draw shows the live avatar and queues the look.
    const Image live = render([&](Renderer& r) { cache.draw(r, config, BOX); });
    EXPECT_EQ(cache.pending(), 1u);
    // Turns queued looks into pictures; it is called between frames, not from inside a render
    // callback.
    cache.render_pending(*renderer_);
    EXPECT_EQ(cache.size(), 1u);
    const Image cached = render([&](Renderer& r) { cache.draw(r, config, BOX); });
    // Nothing new was queued, which shows that the second draw found the stored picture and did
    // not fall back to the live one.
    EXPECT_EQ(cache.pending(), 0u);
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3)
            ASSERT_TRUE(near(cached.pixel(x, y), live.pixel(x, y), 0.03f)) << x << ", " << y;
    // Written out for a look by eye when asked for.
    if (const char* folder = std::getenv("TARVENZA_PORTRAITS")) {
        // The folder has to exist already; a failed save goes unnoticed and does not fail the
        // test.
        cached.save_png(std::string(folder) + "/cached.png");
    }
}

// The creator makes a new look at every press: the pictures drawn longest ago give way.
TEST_F(CharacterLook, PortraitPicturesStayFewAndKeepTheOnesInUse) {
    PortraitCache cache(*content_);
    const auto look = [](int shirt) {
        return PortraitCache::Look(Json{{"hat", "none"}, {"shirt", shirt}});
    };
    constexpr Rect BOX{0, 0, 8, 8};
    render([&](Renderer& r) { cache.draw(r, look(0), BOX); });
    cache.render_pending(*renderer_);
    // Together with look 0 this makes MAX_PICTURES + 5 different looks, five more than the cache
    // may hold, so it has to drop some. Look 0 is drawn again in every round, while each of the
    // others is drawn in one round only.
    for (int i = 1; i <= static_cast<int>(PortraitCache::MAX_PICTURES) + 4; ++i) {
        render([&](Renderer& r) {
            cache.draw(r, look(0), BOX);  // on screen all along
            cache.draw(r, look(i), BOX);
        });
        // Rendering in each round stores the new look before the next one arrives, so the limit is
        // tested as pictures build up one by one.
        cache.render_pending(*renderer_);
    }
    EXPECT_EQ(cache.size(), PortraitCache::MAX_PICTURES);
    // Look 0 is checked before look 1, because a miss adds to the pending count: it must still be
    // 0 here and become 1 only with the dropped look.
    render([&](Renderer& r) { cache.draw(r, look(0), BOX); });
    EXPECT_EQ(cache.pending(), 0u) << "the portrait in use was dropped";
    render([&](Renderer& r) { cache.draw(r, look(1), BOX); });
    EXPECT_EQ(cache.pending(), 1u) << "the oldest look was kept";
}

}  // namespace
}  // namespace tarvenza
