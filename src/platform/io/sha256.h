#pragma once
// SHA-256 digests as 64 lower-case hexadecimal digits, the form pack records store.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvenza {

class Sha256 {
public:
    Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    ~Sha256();

    void update(std::string_view bytes);
    // The digest of everything fed so far; the hasher then starts over, empty.
    std::string finish_hex();

    static std::string hex(std::string_view bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The digest of the file's contents, read in chunks; nullopt when it cannot be read whole.
std::optional<std::string> sha256_file_hex(const std::filesystem::path& path);

}  // namespace tarvenza
