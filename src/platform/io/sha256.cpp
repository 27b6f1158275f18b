/*
 * Computes SHA-256 through OpenSSL's EVP interface, for bytes in memory or a file. The constructor
 * starts a digest, update feeds it, and finish_hex closes it and starts the next. Files go through
 * one hasher in pieces, so memory use does not grow with their size.
 */
#include "platform/io/sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tarvenza {

namespace {

constexpr std::size_t FILE_CHUNK = std::size_t{1} << 20;

// Closes the descriptor on every return path; a copy would close it twice, hence none.
struct FileHandle {
    explicit FileHandle(int descriptor) : fd(descriptor) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
    const int fd;
};

std::string to_hex(const unsigned char* bytes, unsigned size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned i = 0; i < size; ++i) {
        // High four bits first: 0xa3 gives 'a' (10), then '3'.
        out += DIGITS[bytes[i] >> 4];
        out += DIGITS[bytes[i] & 0x0f];
    }
    return out;
}

}  // namespace

struct Sha256::Impl {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    void start() { EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr); }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) { impl_->start(); }
// A moved-from hasher has no Impl, so it must be assigned again before update or finish_hex.
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) {
    EVP_DigestUpdate(impl_->ctx.get(), bytes.data(), bytes.size());
}

std::string Sha256::finish_hex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned size = 0;
    EVP_DigestFinal_ex(impl_->ctx.get(), digest.data(), &size);
    impl_->start();
    return to_hex(digest.data(), size);
}

std::string Sha256::hex(std::string_view bytes) {
    Sha256 hasher;
    hasher.update(bytes);
    return hasher.finish_hex();
}

std::optional<std::string> sha256_file_hex(const std::filesystem::path& path) {
    const FileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    const int fd = file.fd;
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Tested on the open descriptor, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    Sha256 hasher;
    std::string chunk(FILE_CHUNK, '\0');
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // A signal came before any byte was read; trying again loses nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        // Only the first n bytes are fresh; after a short read the rest is left over from earlier.
        hasher.update(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
    return hasher.finish_hex();
}

}  // namespace tarvenza
