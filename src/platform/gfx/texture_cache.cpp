/*
 * Turns picture names or encoded bytes into shared textures, held in one map under a key made of
 * the name and the size hint. Both loaders look in the map first, decode on a miss and finish in
 * the same step, which uploads the pixels and records the result, failures included.
 */
#include "platform/gfx/texture_cache.h"

#include <cstdio>

#include "platform/gfx/image_prefetch.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

TextureCache::TextureCache(std::string root, ImagePrefetch* prefetch)
    : root_(std::move(root)), prefetch_(prefetch) {}
TextureCache::~TextureCache() = default;

// One picture at two sizes is two entries: "a.png" with width 64 and height 0 becomes
// "a.png@64x0", and without a hint the name stands alone.
std::string TextureCache::key_of(std::string_view name, SizeHint hint) {
    std::string key(name);
    if (hint.width > 0 || hint.height > 0)
        key.append("@")
            .append(std::to_string(hint.width))
            .append("x")
            .append(std::to_string(hint.height));
    return key;
}

TextureCache::Handle TextureCache::load_texture(std::string_view path, SizeHint hint) {
    std::string key = key_of(path, hint);
    if (const auto it = entries_.find(key); it != entries_.end()) return it->second;
    std::string full(path);
    if (!root_.empty() && !full.starts_with('/')) full.insert(0, root_ + '/');
    std::string error;
    Image image = Image::load(full, hint, error);
    return remember(std::move(key), path, std::move(image), error);
}

TextureCache::Handle TextureCache::load_texture_from_memory(std::span<const std::uint8_t> bytes,
                                                            std::string_view name, SizeHint hint) {
    std::string key = key_of(name, hint);
    if (const auto it = entries_.find(key); it != entries_.end()) return it->second;
    std::string error;
    // The prefetch is asked only when no size is wanted; an empty result falls through to decoding
    // here.
    Image image = prefetch_ && hint == SizeHint{} ? prefetch_->take(name, bytes) : Image{};
    if (image.empty()) image = Image::decode(bytes, hint, error);
    return remember(std::move(key), name, std::move(image), error);
}

TextureCache::Handle TextureCache::remember(std::string key, std::string_view name, Image image,
                                            const std::string& error) {
    Handle handle;
    if (image.empty()) {
        std::printf("GFX cannot load picture %.*s: %s\n", static_cast<int>(name.size()),
                    name.data(), error.c_str());
        std::fflush(stdout);
    } else {
        handle = Texture::from_image(std::move(image));
    }
    // Both callers have just missed on this key, so the insertion takes effect.
    entries_.emplace(std::move(key), handle);
    return handle;
}

}  // namespace tarvenza
