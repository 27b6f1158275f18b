#pragma once
// A scratch folder for the harnesses that read files rather than bytes. Inputs are written
// plainly, without the atomic writer's sync: a fuzzer writes thousands of files a second
// and none of them has to survive a crash.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tarvenza::fuzz {

class FuzzDir {
public:
    FuzzDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvenza-fuzz-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    FuzzDir(const FuzzDir&) = delete;
    FuzzDir& operator=(const FuzzDir&) = delete;
    ~FuzzDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    const std::filesystem::path& path() const { return path_; }

    // Writes a file below the folder, creating its parents, and gives its path.
    std::filesystem::path put(const std::filesystem::path& rel, std::string_view bytes) const {
        const std::filesystem::path full = path_ / rel;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

private:
    std::filesystem::path path_;
};

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tarvenza::fuzz
