// The game's shipped pictures, sounds and legal texts: every file the data and the code name
// is there and decodes, the avatar pictures keep the colours the recolouring relies on, and
// the sounds are clean 16-bit files whose loops join without a jump.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarvenza {
namespace {

namespace fs = std::filesystem;
// Set at compile time, so the tests find the files whatever folder they are run from. The lists
// below hold paths relative to it.
const fs::path ROOT = TARVENZA_SOURCE_DIR;

// Opens in binary so that the bytes reach the decoders unchanged. A file that cannot be opened
// gives an empty string, which load_picture and read_wav turn into an empty result instead of an
// error.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The length check comes first because the subtraction is unsigned: a tail longer than s would
// wrap round to a huge offset.
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ------------------------------------------------------------------------------- pictures
struct Picture {
    // A size of 0 by 0 means the picture did not load; the tests look at w before they read
    // pixels.
    int w = 0, h = 0;
    // Rows follow each other without padding, four bytes a pixel in the order red, green, blue,
    // alpha.
    std::vector<std::uint8_t> rgba;
    // Gives the four channels as 0 to 1. There is no bounds check, so x and y must lie inside the
    // picture. In a picture 384 wide, pixel (10, 2) starts at byte (2 * 384 + 10) * 4 = 3112.
    std::array<double, 4> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return {rgba[i] / 255.0, rgba[i + 1] / 255.0, rgba[i + 2] / 255.0, rgba[i + 3] / 255.0};
    }
};

// Decodes with the same library the game uses; vector files at their own size.
Picture load_picture(const fs::path& p) {
    Picture out;
    const std::string bytes = read_text(p);
    if (bytes.empty()) return out;
    // SDL reads straight from this memory without copying it, so bytes has to outlive rw.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return out;
    // The kind is told from the content, not from the file's ending. A requested size of 0 by 0
    // keeps the drawing's own size, and the last 0 of IMG_Load_RW leaves the stream open for the
    // close below.
    SDL_Surface* s = IMG_isSVG(rw) ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) return out;
    // RGBA32 means this byte order in memory on any machine, which is what Picture::at counts on.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return out;
    out.w = c->w;
    out.h = c->h;
    out.rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
    // Copied row by row because a surface's pitch may be larger than w * 4, while rgba has no gap
    // between rows.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(
            &out.rgba[static_cast<std::size_t>(y) * c->w * 4],
            static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch,
            static_cast<std::size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return out;
}

// All three run from 0 to 1, hue included: a full turn is 1, not 360.
struct Hsv {
    double h, s, v;
};

// Hue is worked out in sixths of a turn from the strongest channel, then scaled to 0 to 1. Orange
// (1, 0.5, 0) has d = 1, so h = fmod(0.5 + 6, 6) = 0.5 and the hue is 0.5 / 6 = 0.083. Adding 6
// keeps reds that lean to blue from going negative. Greys keep hue 0 and saturation 0, and black
// skips the division by mx.
Hsv to_hsv(double r, double g, double b) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    if (d > 0) {
        if (mx == r)
            h = std::fmod((g - b) / d + 6.0, 6.0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
    }
    return {h / 6.0, mx > 0 ? d / mx : 0.0, mx};
}

// The weights add up to 1, so a grey pixel's luminance equals its channel value; the 0.12 expected
// of hair and beards can be read as a grey level.
double luminance(const std::array<double, 4>& c) {
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

// Where the recolouring's windows take a pixel fully.
bool in_skin(const std::array<double, 4>& c) {
    const Hsv x = to_hsv(c[0], c[1], c[2]);
    // The hue bands of skin and shirt overlap from 0.06 to 0.12, so there it is saturation that
    // separates them. (0.9, 0.6, 0.4) has hue 0.067 and saturation 0.56, which makes it skin.
    return x.h >= 0.025 && x.h <= 0.12 && x.s >= 0.48;
}
bool in_shirt(const std::array<double, 4>& c) {
    const Hsv x = to_hsv(c[0], c[1], c[2]);
    // (0.8, 0.65, 0.5) has hue 0.083, which would also do for skin, but its saturation of 0.375
    // puts it in the shirt.
    return x.h >= 0.06 && x.h <= 0.16 && x.s >= 0.12 && x.s <= 0.47;
}

// ------------------------------------------------------------------------------- names
// Files the code names by fixed path (the rest come from the data files below).
std::vector<std::string> code_named() {
    // Paths are relative to ROOT. The sound test below also walks this list, so a .wav added here
    // must pass the sample checks as well as exist.
    std::vector<std::string> v = {"assets/paint/dirt.jpg",           "assets/paint/douro_sky.jpg",
                                  "assets/paint/menu_bg.jpg",        "assets/paint/garage_bg.jpg",
                                  "assets/paint/tracks_bg.jpg",      "assets/paint/coin.webp",
                                  "assets/paint/fuel.webp",          "assets/paint/pedal.webp",
                                  "assets/paint/logo.webp",          "assets/paint/vines.webp",
                                  "assets/items/sign.svg",           "assets/items/checkpoint.svg",
                                  "assets/items/finish.svg",         "assets/car/rim.svg",
                                  "assets/car/rim_detail.svg",       "assets/brand/studio_mark.png",
                                  "assets/brand/studio_wordmark.png"};
    for (const char* theme : {"douro", "campo", "montanha", "noite"})
        v.push_back(std::string("assets/paint/card_") + theme + ".jpg");
    for (const char* deco :
         {"olive", "pine", "pine_snow", "granite", "granite_snow", "espigueiro", "quinta"})
        v.push_back(std::string("assets/paint/") + deco + ".webp");
    for (const char* tread : {"road", "sport", "offroad"})
        v.push_back(std::string("assets/car/tyre_") + tread + ".svg");
    // Two cars by ten layers give twenty files, such as assets/car/rally_exhaust1.svg. A new layer
    // name therefore needs a picture for both cars.
    for (const char* art : {"rally", "buggy"})
        for (const char* layer : {"exhaust1", "exhaust2", "paint", "stripe", "detail", "kit",
                                  "scoop", "turbo", "spoiler", "roof"})
            v.push_back(std::string("assets/car/") + art + "_" + layer + ".svg");
    for (const char* icon : {"ad",       "back_w",   "box_err",    "box_off", "box_on", "brake",
                             "check",    "calendar", "close",      "fuel",    "garage", "gas",
                             "gear",     "ic_beard", "ic_google",  "ic_hair", "ic_hat", "ic_person",
                             "ic_shirt", "ic_skin",  "lock",       "next_w",  "nitro",  "pause_w",
                             "plus",     "star",     "star_empty", "trophy",  "play",   "restart"})
        v.push_back(std::string("assets/ui/") + icon + ".svg");
    for (const char* cc : {"PT", "FR", "ES", "BR", "GB", "US", "DE", "IT", "CH", "LU", "BE", "NL",
                           "IE", "PL", "AO", "MZ", "CV", "CA"})
        v.push_back(std::string("assets/ui/flags/") + cc + ".svg");
    for (const char* s :
         {"click", "beep", "upgrade", "crash", "land", "trick", "fuel", "checkpoint", "finish",
          "boost", "music_menu", "engine_real_low", "engine_real_high"})
        v.push_back(std::string("audio/") + s + ".wav");
    // Both documents are needed in all four languages. Their .txt ending is what sends them to the
    // title check instead of the picture decoder.
    for (const char* doc : {"terms", "privacy"})
        for (const char* lang : {"pt", "en", "fr", "es"})
            v.push_back(std::string("legal/") + doc + "_" + lang + ".txt");
    return v;
}

// The ending alone decides whether a JSON string counts as a file path, and case matters: a name
// ending in .PNG is passed over.
bool is_media(const std::string& s) {
    for (const char* ext : {".png", ".jpg", ".jpeg", ".webp", ".svg", ".wav", ".ogg"})
        if (ends_with(s, ext)) return true;
    return false;
}

// Every picture or sound path in the JSON files of the packs, resolved as the registry does:
// application paths as they stand, anything else against the pack folder.
std::vector<std::string> data_named() {
    std::vector<std::string> out;
    // Without this the directory iterator would throw when there is no content folder.
    if (!fs::exists(ROOT / "content")) return out;
    for (const auto& e : fs::recursive_directory_iterator(ROOT / "content")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const fs::path rel = fs::relative(e.path(), ROOT);
        auto it = rel.begin();
        if (std::distance(rel.begin(), rel.end()) < 3) continue;
        const std::string pack = (ROOT / *it / *std::next(it)).string();  // content/<pack>
        // With exceptions turned off, malformed JSON gives a discarded value. That is neither a
        // container nor a string, so walk adds nothing for it.
        const auto j = nlohmann::json::parse(read_text(e.path()), nullptr, false);
        // Held in a std::function so that the lambda can call itself by name. Iterating an object
        // visits its values, so a key that looks like a path is not collected.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
            if (n.is_object() || n.is_array()) {
                for (const auto& c : n) walk(c);
            } else if (n.is_string()) {
                const std::string s = n.get<std::string>();
                if (!is_media(s)) return;
                // rfind with position 0 can match only at the start, which makes it a prefix test.
                const bool app = s.rfind("assets/", 0) == 0 || s.rfind("audio/", 0) == 0 ||
                                 s.rfind("content/", 0) == 0;
                // In pack content/vans, "art/t.webp" becomes content/vans/art/t.webp, relative to
                // ROOT like the paths from code_named.
                out.push_back(app ? s : fs::relative(fs::path(pack) / s, ROOT).string());
            }
        };
        walk(j);
    }
    return out;
}

class AssetFiles : public ::testing::Test {
protected:
    // Runs once before the first test of a suite. Avatar inherits it, so its pictures have the
    // decoders ready too.
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); }
};

TEST_F(AssetFiles, EveryNamedFileExistsAndDecodes) {
    // A set, so a file named both in code and in data is decoded once.
    std::set<std::string> paths;
    for (const auto& p : code_named()) paths.insert(p);
    for (const auto& p : data_named()) paths.insert(p);
    for (const auto& p : paths) {
        SCOPED_TRACE(p);
        // An assertion rather than an expectation: the first missing file ends the whole test,
        // because nothing after it could be read.
        ASSERT_TRUE(fs::exists(ROOT / p)) << "missing";
        if (ends_with(p, ".txt")) {
            const std::string t = read_text(ROOT / p);
            // The title must be the very first bytes of the file, and at least one section heading
            // must start a later line.
            EXPECT_EQ(t.rfind("# ", 0), 0u) << "a legal text opens with its title";
            EXPECT_NE(t.find("\n## "), std::string::npos);
        } else if (!ends_with(p, ".wav") && !ends_with(p, ".ogg")) {
            // Sounds get no further than the existence check here; the .wav files from code_named
            // have their contents examined in the Sounds tests.
            const Picture pic = load_picture(ROOT / p);
            EXPECT_GT(pic.w, 0);
            EXPECT_GT(pic.h, 0);
        }
    }
}

TEST_F(AssetFiles, PicturesHaveTheSizesTheGameLaysThemOutAt) {
    struct Case {
        const char* path;
        double aspect;  // width / height, 0 = not checked
        int w, h;       // 0 = not checked
    };
    // These sizes go with fixed drawing numbers. At half scale 480 by 280 covers 240 by 140, which
    // from (-120, -70) is centred on the origin; a wheel 96 across has a radius of 48, hence the
    // division by 48. Changing a picture's size means changing those numbers as well.
    const Case cases[] = {
        {"assets/paint/logo.webp", 420.0 / 353.0, 0, 0},
        {"assets/car/rally_paint.svg", 0, 480, 280},  // drawn at 0.5 from (-120, -70)
        {"assets/car/buggy_detail.svg", 0, 480, 280},
        {"assets/car/tyre_road.svg", 0, 96, 96},  // scaled by radius / 48
        {"assets/car/rim.svg", 0, 96, 96},
        {"assets/items/sign.svg", 0, 120, 136},  // text box (-44, -38) 88 x 36 around the centre
        {"assets/ui/flags/PT.svg", 1.5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Picture p = load_picture(ROOT / c.path);
        ASSERT_GT(p.w, 0);
        if (c.aspect > 0) {
            // The cast avoids integer division. The tolerance leaves room for whole-pixel rounding
            // of the sides, while 90 by 60 gives exactly 1.5.
            EXPECT_NEAR(static_cast<double>(p.w) / p.h, c.aspect, 0.01);
        }
        if (c.w) {
            EXPECT_EQ(p.w, c.w);
        }
        if (c.h) {
            EXPECT_EQ(p.h, c.h);
        }
    }
}

// The far and mid layers repeat sideways through the scroll shader and stand on the sky.
TEST_F(AssetFiles, LandscapeLayersTileAndLeaveTheSkyOpen) {
    for (const char* theme : {"douro", "campo", "montanha", "noite"})
        for (const char* layer : {"far", "mid"}) {
            const std::string path = std::string("assets/paint/") + theme + "_" + layer + ".webp";
            SCOPED_TRACE(path);
            const Picture p = load_picture(ROOT / path);
            ASSERT_GT(p.w, 0);
            // Alpha is sampled every 16 pixels along the third row. The top has to be almost clear
            // there, or a hard edge would show against the sky.
            for (int x = 0; x < p.w; x += 16)
                EXPECT_LT(p.at(x, 2)[3], 0.05) << "top row at x " << x;
            EXPECT_GT(p.at(p.w / 2, p.h - 2)[3], 0.95) << "the foot of the layer is solid";
            // When the picture repeats, its last column stands next to its first. A row counts as
            // broken when one side is mostly solid and the other mostly clear; colour is not
            // compared.
            int seam_off = 0;
            for (int y = 0; y < p.h; ++y) {
                const auto a = p.at(0, y), b = p.at(p.w - 1, y);
                if (std::fabs(a[3] - b[3]) > 0.5) ++seam_off;
            }
            // Fewer than one row in fifty may be broken. With integer division, a layer 1000 high
            // must have fewer than 20 such rows.
            EXPECT_LT(seam_off, p.h / 50) << "left and right edges meet";
        }
}

// ------------------------------------------------------------------------------- avatar
class Avatar : public AssetFiles {
protected:
    // Malformed JSON gives a discarded value rather than an exception. The tests hold the result
    // as const, and indexing a const object requires the key to exist, so the sections they name
    // must stay in the file.
    static nlohmann::json catalogue() {
        return nlohmann::json::parse(read_text(ROOT / "content/core/character.json"), nullptr,
                                     false);
    }
    // File names in the catalogue are relative to content/core. Optional keys are tested with
    // contains before they are passed here.
    static Picture item(const nlohmann::json& it, const char* key) {
        return load_picture(ROOT / "content/core" / it.value(key, std::string()));
    }
};

TEST_F(Avatar, CatalogueHasTheDefaultsAndPresets) {
    const auto cat = catalogue();
    ASSERT_TRUE(cat.is_object());
    // An entry without an id reads as an empty string and so matches none of the names looked up
    // below.
    auto has = [&](const char* kind, const char* id) {
        for (const auto& it : cat[kind])
            if (it.value("id", "") == id) return true;
        return false;
    };
    EXPECT_TRUE(has("bases", "m"));
    EXPECT_TRUE(has("bases", "f"));
    EXPECT_TRUE(has("hat", "straw"));
    EXPECT_TRUE(has("hair", "short"));
    EXPECT_TRUE(has("beard", "full"));
    EXPECT_TRUE(has("presets", "ze"));
    EXPECT_TRUE(has("presets", "maria"));
    // An entry without a rarity counts as common. Comparing whole sets demands that each of the
    // four tiers is used at least once and that no other word appears.
    std::set<std::string> rarities;
    for (const char* kind : {"hat", "hair", "beard"})
        for (const auto& it : cat[kind]) rarities.insert(it.value("rarity", "common"));
    EXPECT_EQ(rarities, (std::set<std::string>{"common", "rare", "epic", "legendary"}));
    // Every look a preset names exists, and its colour indexes fall in the lists.
    for (const auto& p : cat["presets"]) {
        SCOPED_TRACE(p.value("id", ""));
        EXPECT_TRUE(has("bases", p.value("base", "").c_str()));
        for (const char* kind : {"hat", "hair", "beard"}) {
            // A preset that leaves out a kind is treated as wearing none, which needs no entry in
            // the catalogue.
            const std::string id = p.value(kind, "none");
            if (id != "none") {
                EXPECT_TRUE(has(kind, id.c_str())) << kind << " " << id;
            }
        }
        // A missing index counts as 0, so even a preset that names no colour needs a list with at
        // least one entry.
        EXPECT_LT(p.value("skin", 0), static_cast<int>(cat["skin"].size()));
        EXPECT_LT(p.value("hair_color", 0), static_cast<int>(cat["hair_color"].size()));
        // The shirt index runs over both lists together: with 6 colours in one and 4 in the other,
        // 0 to 9 are accepted.
        EXPECT_LT(p.value("shirt", 0),
                  static_cast<int>(cat["shirt"].size() + cat["shirt_extra"].size()));
    }
}

TEST_F(Avatar, HeadPicturesFillTheSharedCanvas) {
    const auto cat = catalogue();
    // The canvas is square, so one number is checked against both width and height.
    const int canvas = cat.value("canvas", 384);
    for (const char* kind : {"bases", "hair", "beard", "hat"})
        for (const auto& it : cat[kind])
            for (const char* key : {"file", "back_file", "hat_file", "clip_file"}) {
                // An item carries only the pictures it needs; a key it lacks is no error.
                if (!it.contains(key)) continue;
                SCOPED_TRACE(it.value(key, ""));
                const Picture p = item(it, key);
                EXPECT_EQ(p.w, canvas);
                EXPECT_EQ(p.h, canvas);
            }
}

TEST_F(Avatar, BaseHeadsArePaintedInTheSkinWindow) {
    const auto cat = catalogue();
    // Centre and radius are in picture pixels, with y growing downwards. At radius 94 the cheek
    // spot lies about 42 left of and 28 below the centre, the forehead spot about 19 left and 47
    // above.
    const double cx = cat["head_center"][0], cy = cat["head_center"][1],
                 r = cat.value("head_radius", 94.0);
    for (const auto& base : cat["bases"]) {
        SCOPED_TRACE(base.value("file", ""));
        const Picture p = item(base, "file");
        ASSERT_GT(p.w, 0);
        // cheek and forehead, and the neck just above its point
        const std::array<std::array<double, 2>, 3> spots = {
            {{cx - 0.45 * r, cy + 0.3 * r},
             {cx - 0.2 * r, cy - 0.5 * r},
             {cat["neck"][0], cat["neck"][1].get<double>() - 40}}};
        for (const auto& s : spots) {
            const auto c = p.at(static_cast<int>(s[0]), static_cast<int>(s[1]));
            // Above 0.99 means an alpha byte of at least 253, so the spot is solid paint and not a
            // soft edge.
            EXPECT_GT(c[3], 0.99);
            EXPECT_TRUE(in_skin(c)) << "at " << s[0] << "," << s[1];
        }
        // most coloured pixels are skin (eyes, brows and lips are the exceptions)
        int coloured = 0, skin = 0;
        // Stepping by two both ways looks at a quarter of the pixels, enough for a proportion.
        for (int y = 0; y < p.h; y += 2)
            for (int x = 0; x < p.w; x += 2) {
                const auto c = p.at(x, y);
                // Soft edges and dark pixels are left out of the count, since neither shows the
                // colour of the skin.
                if (c[3] < 0.99 || to_hsv(c[0], c[1], c[2]).v < 0.3) continue;
                ++coloured;
                skin += in_skin(c);
            }
        // Of 1000 coloured pixels at least 801 must be skin. The strict comparison also fails a
        // picture with no coloured pixels, where both sides are 0.
        EXPECT_GT(skin, coloured * 8 / 10);
    }
}

// Hair and beards are recoloured whole around luminance 0.12: grey pictures at that level.
TEST_F(Avatar, HairAndBeardsAreGreyAtTheReferenceLuminance) {
    const auto cat = catalogue();
    for (const char* kind : {"hair", "beard"})
        for (const auto& it : cat[kind])
            for (const char* key : {"file", "back_file", "hat_file"}) {
                if (!it.contains(key)) continue;
                SCOPED_TRACE(it.value(key, ""));
                const Picture p = item(it, key);
                std::vector<double> lums;
                for (int y = 0; y < p.h; ++y)
                    for (int x = 0; x < p.w; ++x) {
                        const auto c = p.at(x, y);
                        // Half-transparent edges are skipped, so the greyness and luminance are
                        // those of solid hair.
                        if (c[3] < 0.99) continue;
                        EXPECT_LT(to_hsv(c[0], c[1], c[2]).s, 0.12) << x << "," << y;
                        lums.push_back(luminance(c));
                    }
                // Guards the median below, which would otherwise index an empty list.
                ASSERT_FALSE(lums.empty());
                // Puts the median in its place without sorting the rest. The median is used so
                // that a few bright strands or deep shadows do not shift the result; it may lie
                // from 0.08 to 0.16.
                std::nth_element(lums.begin(), lums.begin() + lums.size() / 2, lums.end());
                EXPECT_NEAR(lums[lums.size() / 2], 0.12, 0.04);
            }
}

TEST_F(Avatar, TorsoKeepsSkinAndShirtApart) {
    const auto cat = catalogue();
    const Picture p = item(cat["body"], "file");
    ASSERT_GT(p.w, 0);
    // The anchor is in the torso picture's own pixels. The three spots below are offsets from it,
    // so moving the anchor in the catalogue moves them too.
    const double ax = cat["body"]["anchor"][0], ay = cat["body"]["anchor"][1];
    EXPECT_TRUE(in_skin(p.at(static_cast<int>(ax), static_cast<int>(ay + 5)))) << "neck";
    EXPECT_TRUE(in_shirt(p.at(static_cast<int>(ax - 25), static_cast<int>(ay + 60)))) << "chest";
    EXPECT_TRUE(in_shirt(p.at(static_cast<int>(ax + 20), static_cast<int>(ay + 100))))
        << "shaded side";
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const auto c = p.at(x, y);
            if (c[3] > 0.99) {
                EXPECT_FALSE(in_skin(c) && in_shirt(c)) << x << "," << y;
            }
        }
}

// ------------------------------------------------------------------------------- sound
struct Wav {
    // These stay 0 when the file is missing or is not a RIFF WAVE file, and the tests then fail on
    // the format or the sample count.
    int bits = 0, format = 0, channels = 0, rate = 0;
    std::vector<int> samples;  // first channel
};

Wav read_wav(const fs::path& p) {
    Wav w;
    const std::string b = read_text(p);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    // Reads two bytes, low byte first: 0x44 0xAC gives 0xAC44 = 44100. The casts to unsigned stop
    // a byte of 0x80 or more from being sign-extended over the other one.
    auto u16 = [&](std::size_t o) {
        return static_cast<int>(static_cast<std::uint8_t>(b[o]) |
                                (static_cast<std::uint8_t>(b[o + 1]) << 8));
    };
    auto u32 = [&](std::size_t o) {
        return static_cast<std::uint32_t>(u16(o)) | (static_cast<std::uint32_t>(u16(o + 2)) << 16);
    };
    // After the 12-byte header come chunks, each with a four-letter name and a 32-bit length
    // before its body. Unknown chunks are stepped over.
    for (std::size_t o = 12; o + 8 <= b.size();) {
        const std::string id = b.substr(o, 4);
        const std::uint32_t len = u32(o + 4);
        // This chunk has to come before the data, because the samples are read only once the bit
        // depth and channel count are known. The offsets include the 8 bytes of name and length.
        if (id == "fmt ") {
            w.format = u16(o + 8);
            w.channels = u16(o + 10);
            w.rate = static_cast<int>(u32(o + 12));
            w.bits = u16(o + 22);
        } else if (id == "data" && w.bits == 16 && w.channels > 0) {
            // Steps over whole frames, 4 bytes in a stereo file, so only the first channel is
            // kept. The loop stops at the declared length or the file's end, whichever comes
            // first, and the cast to 16 bits restores the sign: 0xFFFF becomes -1.
            for (std::size_t i = o + 8; i + 1 < o + 8 + len && i + 1 < b.size();
                 i += 2 * w.channels)
                w.samples.push_back(static_cast<std::int16_t>(u16(i)));
        }
        // Chunk bodies are padded to an even length, and the stored length leaves the padding out:
        // a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        o += 8 + len + (len & 1);
    }
    return w;
}

TEST(Sounds, AreCleanSixteenBitPcm) {
    for (const auto& p : code_named()) {
        if (!ends_with(p, ".wav")) continue;
        SCOPED_TRACE(p);
        const Wav w = read_wav(ROOT / p);
        // Format 1 is plain uncompressed PCM.
        EXPECT_EQ(w.format, 1);
        ASSERT_EQ(w.bits, 16);
        ASSERT_GT(w.samples.size(), 100u);
        int peak = 0;
        double sum = 0;
        for (int s : w.samples) {
            peak = std::max(peak, std::abs(s));
            sum += s;
        }
        // A single sample at full scale in either direction fails, as that is where clipping
        // shows.
        EXPECT_LT(peak, 32767) << "below full scale";
        EXPECT_GT(peak, 3000) << "not silent";
        // The mean may stray by less than about 164 of 32768. An offset makes a click whenever the
        // sound starts or stops.
        EXPECT_LT(std::fabs(sum / w.samples.size()), 0.005 * 32768) << "no DC offset";
    }
}

// A loop's last sample runs into its first: that step, and the change of slope there, must look
// like any other step of the file.
TEST(Sounds, LoopsJoinWithoutAJump) {
    for (const char* name : {"music_menu", "engine_real_low", "engine_real_high"}) {
        SCOPED_TRACE(name);
        const Wav w = read_wav(ROOT / "audio" / (std::string(name) + ".wav"));
        const auto& s = w.samples;
        // Also makes the indexes around the seam, down to n - 2, valid.
        ASSERT_GT(s.size(), 1000u);
        const std::size_t n = s.size();
        std::vector<int> steps, bends;
        // A step is the difference between neighbours, a bend the change from one step to the
        // next. Samples 10, 14, 12 have a first step of 4 and a bend of |12 - 28 + 10| = 6.
        for (std::size_t i = 1; i + 1 < n; ++i) {
            steps.push_back(std::abs(s[i] - s[i - 1]));
            bends.push_back(std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
        }
        // Takes its list by value because nth_element reorders it. Using the 99th percentile
        // instead of the maximum keeps a few sharp attacks in the file from excusing a jump at the
        // seam.
        auto p99 = [](std::vector<int> v) {
            std::nth_element(v.begin(), v.begin() + v.size() * 99 / 100, v.end());
            return v[v.size() * 99 / 100];
        };
        const int seam_step = std::abs(s[0] - s[n - 1]);
        // Two bends span the seam, one centred on the last sample and one on the first; the worse
        // of them counts.
        const int seam_bend = std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]),
                                       std::abs(s[1] - 2 * s[0] + s[n - 1]));
        // The extra 8 sample units keep a very smooth file from failing over a difference nobody
        // could hear.
        EXPECT_LE(seam_step, p99(steps) + 8);
        EXPECT_LE(seam_bend, p99(bends) + 8);
    }
}

}  // namespace
}  // namespace tarvenza
