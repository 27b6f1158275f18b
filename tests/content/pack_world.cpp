/*
 * Lays out pack files and their registry in a temporary data directory and runs Content over them.
 * The install functions write a zip and then list it in installed.json; start() opens the
 * application folder and builds Content on top of it. Calling start() again over the same data
 * directory acts as a restart of the game.
 */
#include "pack_world.h"

#include <gtest/gtest.h>

#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"

namespace tarvenza::test {

namespace fs = std::filesystem;

fs::path PackWorld::install(const std::string& pack_id, const ZipEntries& entries,
                            std::optional<std::string> digest, int version,
                            const DeclaredSizes& declared) {
    const std::string name = pack_id + "-" + std::to_string(version) + ".pck";
    const fs::path file = packs_dir() / name;
    fs::create_directories(packs_dir());
    // The archive must be complete before its digest is taken below. A digest passed in replaces
    // the real one, which lets a test list a pack whose record does not match its file.
    EXPECT_TRUE(write_zip(file, entries, declared));
    list_installed(pack_id, {{"version", version},
                             {"sha256", digest.value_or(sha256_file_hex(file).value_or(""))},
                             {"file", "user://packs/" + name},
                             {"type", "map"}});
    return file;
}

fs::path PackWorld::install_folder(const std::string& pack_id, const fs::path& folder) {
    ZipEntries entries;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        const std::string rel = fs::relative(item.path(), folder).generic_string();
        entries.emplace_back("content/" + pack_id + "/" + rel, read_file(item.path()).value_or(""));
    }
    return install(pack_id, entries);
}

void PackWorld::list_installed(const std::string& pack_id, nlohmann::ordered_json record) {
    // A second record for the same id replaces the first. The whole file is then written from this
    // copy, so changes that Content made to installed.json are lost.
    installed_[pack_id] = std::move(record);
    EXPECT_TRUE(write_file_atomic(packs_dir() / "installed.json", installed_.dump(1)));
}

Content& PackWorld::start(const fs::path& app_dir) {
    // Content was built on the Vfs, so it has to go first. References handed out by an earlier
    // start() are dead after this.
    content_.reset();
    vfs_.reset();
    vfs_ = Vfs::open(app_dir);
    EXPECT_TRUE(vfs_.has_value()) << app_dir;
    content_ = std::make_unique<Content>(*vfs_, decoders.setup(data_.path()));
    content_->start();
    return *content_;
}

}  // namespace tarvenza::test
