#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/io/atomic_file.h"

namespace tarvenza::test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvenza-io-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

    // Writes a file below the folder, creating its parents.
    std::filesystem::path write(const std::filesystem::path& rel, std::string_view data) const {
        const auto full = path_ / rel;
        write_file_atomic(full, data);
        return full;
    }
    // The same, plainly, without the atomic writer's sync: for the fuzzers, which write
    // thousands of inputs a second and need none of them to survive a crash.
    std::filesystem::path put(const std::filesystem::path& rel, std::string_view data) const {
        const auto full = path_ / rel;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
        return full;
    }

private:
    std::filesystem::path path_;
};

}  // namespace tarvenza::test
