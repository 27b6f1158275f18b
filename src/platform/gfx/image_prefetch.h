#pragma once
// Pictures decoded on a worker thread while the window opens, so that the first screen finds
// its pictures ready. A picture is handed over only for the very bytes it was decoded from: a
// pack that replaces the file gets its own picture, decoded as usual.
#include <cstdint>
#include <filesystem>
#include <future>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/image.h"

namespace tarvenza {

class ImagePrefetch {
public:
    // Decodes root/path for each path, in order, on one worker thread.
    ImagePrefetch(std::filesystem::path root, std::vector<std::string> paths);
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // The picture decoded for path from exactly these bytes, once; empty otherwise. The first
    // call waits for the worker.
    Image take(std::string_view path, std::span<const std::uint8_t> bytes);

private:
    struct Decoded {
        std::string path;
        std::vector<std::uint8_t> bytes;
        Image image;
    };
    static std::vector<Decoded> decode_all(const std::filesystem::path& root,
                                           const std::vector<std::string>& paths);

    std::future<std::vector<Decoded>> worker_;
    std::vector<Decoded> decoded_;
};

}  // namespace tarvenza
