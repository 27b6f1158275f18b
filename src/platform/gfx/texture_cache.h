#pragma once
// Pictures by name, each loaded once and shared. A picture that fails to load is reported once
// (one "GFX" line) and from then on gives nothing, silently, for as long as the cache lives.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gfx/image.h"

namespace tarvenza {

class ImagePrefetch;
class Texture;

class TextureCache {
public:
    using Handle = std::shared_ptr<const Texture>;

    // Relative paths are taken from `root` (the application directory). Pictures found in
    // `prefetch` are not decoded again.
    explicit TextureCache(std::string root = "", ImagePrefetch* prefetch = nullptr);
    ~TextureCache();

    // Null when the picture is missing or unreadable.
    Handle load_texture(std::string_view path, SizeHint hint = {});
    // For pictures that come out of pack archives: `name` is the cache key and the name reported.
    Handle load_texture_from_memory(std::span<const std::uint8_t> bytes, std::string_view name,
                                    SizeHint hint = {});

    // Forgets every picture (after a pack rescan); textures still held elsewhere stay valid.
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    static std::string key_of(std::string_view name, SizeHint hint);
    Handle remember(std::string key, std::string_view name, Image image, const std::string& error);

    std::string root_;
    ImagePrefetch* prefetch_;
    std::unordered_map<std::string, Handle> entries_;  // a null handle remembers a failure
};

}  // namespace tarvenza
