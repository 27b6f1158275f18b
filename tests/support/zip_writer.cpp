/*
 * Builds a whole zip archive in memory and hands it to write_file_atomic in one call. For an
 * entry, one string receives the local header, name and contents while a second gathers the
 * matching central directory record; the second is appended after the last entry, and the end
 * record follows it. Offsets are the length of the first string at the moment they are taken, so
 * the order of the appends decides them.
 */
#include "support/zip_writer.h"

#include <array>
#include <cstdint>

#include "platform/io/atomic_file.h"

namespace tarvenza::test {

namespace {

// CRC-32 by table, in the bit-reversed form zip uses. The register starts as all ones and is
// inverted at the end, so empty data gives 0.
std::uint32_t crc32(std::string_view data) {
    static const std::array<std::uint32_t, 256> TABLE = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const unsigned char b : data) c = TABLE[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Low byte first whatever the host's byte order; with put32 writing the low half first, 0x04034b50
// comes out as the bytes 50 4b 03 04.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

constexpr std::uint32_t VERSION = 20;
constexpr std::uint32_t DOS_DATE = (1 << 5) | 1;  // 1980-01-01

// The fields local and central headers share, from "version needed" to the extra length.
void put_common(std::string& out, const std::string& name, const std::string& data,
                std::uint32_t size) {
    put16(out, VERSION);
    put16(out, 0);  // flags
    put16(out, 0);  // stored
    put16(out, 0);  // time
    put16(out, DOS_DATE);
    // The checksum is of the real contents even when `size` is a declared one. The two size fields
    // are equal because nothing is compressed.
    put32(out, crc32(data));
    put32(out, size);
    put32(out, size);
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0);  // extra
}

}  // namespace

bool write_zip(const std::filesystem::path& path, const ZipEntries& entries,
               const DeclaredSizes& declared) {
    std::string out;
    std::string central;
    for (const auto& [name, data] : entries) {
        const auto lie = declared.find(name);
        const std::uint32_t size =
            lie == declared.end() ? static_cast<std::uint32_t>(data.size()) : lie->second;
        // Taken before the local header is appended, since the central record has to point at that
        // header's first byte; for the first entry it is 0.
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put_common(out, name, data, size);
        out += name;
        out += data;

        put32(central, 0x02014b50);
        put16(central, VERSION);  // made by
        put_common(central, name, data, size);
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central += name;
    }
    const auto central_offset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, central_offset);
    put16(out, 0);
    return write_file_atomic(path, out);
}

}  // namespace tarvenza::test
