#pragma once
// A game file tree for registry tests: an application folder (a fixture or a fresh temp one),
// a temp per-user data directory, pack files installed into it the way a download leaves
// them, and a Content started over all of that with counting stand-in decoders.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/content.h"
#include "platform/io/atomic_file.h"
#include "platform/io/vfs.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace tarvenza::test {

inline const std::filesystem::path FIXTURES =
    std::filesystem::path(TARVENZA_SOURCE_DIR) / "tests/content/fixtures";

inline std::string read_fixture(const std::filesystem::path& rel) {
    return read_file(FIXTURES / rel).value_or("");
}

// The registry keeps decoded assets and hands them out; it never looks inside them, so tests
// give it distinct tokens that stand for a texture or a sound.
template <class T>
std::shared_ptr<const T> asset_token() {
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<const T>(owner, reinterpret_cast<const T*>(owner.get()));
}

struct FakeDecoders {
    std::map<std::string, int> loads;  // by path, "#loop" added for looping sounds
    bool fail = false;

    ContentSetup setup(const std::filesystem::path& data_dir) {
        ContentSetup s;
        s.data_dir = data_dir;
        s.load_texture = [this](const AssetFile& file) -> std::shared_ptr<const Texture> {
            ++loads[std::string(file.path)];
            return fail ? nullptr : asset_token<Texture>();
        };
        s.load_sound = [this](const AssetFile& file, bool loop) -> std::shared_ptr<const Sound> {
            ++loads[std::string(file.path) + (loop ? "#loop" : "")];
            return fail ? nullptr : asset_token<Sound>();
        };
        s.today = [this] { return today; };
        s.locale = [this] { return locale; };
        return s;
    }
    std::string today = "2025-06-15";
    std::string locale = "en_GB";
};

class PackWorld {
public:
    // Packs folder of the data directory, where installed pack files live.
    std::filesystem::path packs_dir() const { return data_ / "packs"; }
    const std::filesystem::path& data_dir() const { return data_.path(); }

    // Writes a pack file holding entries and lists it in installed.json with its real digest
    // (or the digest given).
    std::filesystem::path install(const std::string& pack_id, const ZipEntries& entries,
                                  std::optional<std::string> digest = std::nullopt, int version = 1,
                                  const DeclaredSizes& declared = {});
    // The same with every file of a fixture folder as content/<pack_id>/...
    std::filesystem::path install_folder(const std::string& pack_id,
                                         const std::filesystem::path& folder);
    // Lists a record in installed.json as it stands.
    void list_installed(const std::string& pack_id, nlohmann::ordered_json record);

    Content& start(const std::filesystem::path& app_dir);
    Content& content() { return *content_; }
    Vfs& vfs() { return *vfs_; }
    FakeDecoders decoders;

private:
    TempDir data_;
    nlohmann::ordered_json installed_ = nlohmann::ordered_json::object();
    std::optional<Vfs> vfs_;
    std::unique_ptr<Content> content_;
};

}  // namespace tarvenza::test
