#pragma once
// Where the looks take their pictures from. In the game it is the content registry, which reads
// the application directory and the mounted packs alike (a downloaded map's own sky lives in
// its pack); tools and tests may hand a plain texture cache over a folder instead.
#include <functional>
#include <memory>
#include <string_view>

#include "content/content.h"
#include "platform/gfx/texture_cache.h"

namespace tarvenza {

class Texture;

// Null when the picture is missing or unreadable.
using PictureSource = std::function<std::shared_ptr<const Texture>(std::string_view path)>;

inline PictureSource pictures_of(const Content& content) {
    return [&content](std::string_view path) { return content.tex(path); };
}

inline PictureSource pictures_of(TextureCache& textures) {
    return [&textures](std::string_view path) { return textures.load_texture(path); };
}

}  // namespace tarvenza
