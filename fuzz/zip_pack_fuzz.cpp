// A downloaded pack file mounted into the game's file tree, every file of it then listed
// and read through the tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_bytes.h"
#include "platform/io/vfs.h"
#include "support/temp_dir.h"

namespace {

constexpr std::string_view PACK_ID = "fuzz";
// Folder depth a walk follows; a pack's own files sit a level or two deep.
constexpr int MAX_DEPTH = 8;

void walk(const tarvenza::Vfs& vfs, const std::string& dir, int depth) {
    for (const std::string& name : vfs.list(dir)) {
        const std::string path = dir + "/" + name;
        if (vfs.is_directory(path)) {
            if (depth < MAX_DEPTH) walk(vfs, path, depth + 1);
        } else if (vfs.exists(path)) {
            vfs.read(path);
        }
    }
}

struct Tree {
    tarvenza::test::TempDir app;
    tarvenza::test::TempDir packs;
    tarvenza::Vfs vfs;

    Tree() : vfs(open(app)) {}

    static tarvenza::Vfs open(const tarvenza::test::TempDir& app) {
        for (const char* folder : {"content/core", "assets", "audio"})
            std::filesystem::create_directories(app.path() / folder);
        app.put("content/core/pack.json", R"({"schema": 2, "id": "core"})");
        auto vfs = tarvenza::Vfs::open(app.path());
        if (!vfs) abort();
        return std::move(*vfs);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tree tree;
    const auto archive = tree.packs.put("fuzz-1.pck", tarvenza::fuzz::as_text(data, size));
    if (!tree.vfs.mount_pack(archive, PACK_ID)) return 0;
    walk(tree.vfs, "content", 0);
    tree.vfs.unmount(archive);
    return 0;
}
