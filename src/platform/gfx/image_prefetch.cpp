/*
 * Reads and decodes a list of pictures on one worker thread, then hands each out by path and
 * content. The worker uses its own copies of the arguments and returns its results through the
 * future, so no lock is needed.
 */
#include "platform/gfx/image_prefetch.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace tarvenza {

ImagePrefetch::ImagePrefetch(std::filesystem::path root, std::vector<std::string> paths)
    : worker_(std::async(std::launch::async, [root = std::move(root), paths = std::move(paths)] {
          return decode_all(root, paths);
      })) {}

ImagePrefetch::~ImagePrefetch() {
    // Unlike get(), wait() does not rethrow an exception from the worker, which would be fatal in
    // a destructor.
    if (worker_.valid()) worker_.wait();
}

std::vector<ImagePrefetch::Decoded> ImagePrefetch::decode_all(
    const std::filesystem::path& root, const std::vector<std::string>& paths) {
    std::vector<Decoded> out;
    for (const std::string& path : paths) {
        std::ifstream file(root / path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        std::string error;
        Image image = Image::decode(bytes, {}, error);
        // A file that cannot be read or decoded is left out, so take() finds nothing for it.
        if (!image.empty()) out.push_back({path, std::move(bytes), std::move(image)});
    }
    return out;
}

Image ImagePrefetch::take(std::string_view path, std::span<const std::uint8_t> bytes) {
    // get() leaves the future invalid, so later calls skip this and search what remains in
    // decoded_.
    if (worker_.valid()) decoded_ = worker_.get();
    const auto it = std::find_if(decoded_.begin(), decoded_.end(), [&](const Decoded& d) {
        return d.path == path && std::ranges::equal(d.bytes, bytes);
    });
    if (it == decoded_.end()) return {};
    Image image = std::move(it->image);
    decoded_.erase(it);
    return image;
}

}  // namespace tarvenza
