// A pack's pack.json as the content registry scans it, beside the core pack's own maps,
// cars, liveries and avatar files, followed by the lookups a menu makes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/content.h"
#include "fuzz_bytes.h"
#include "platform/io/vfs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The core pack's data files (not its pictures) under a scratch application folder whose
// core pack.json is the input.
struct Registry {
    tarvenza::test::TempDir app;
    tarvenza::Vfs vfs;
    tarvenza::Content content;

    Registry() : vfs(open(app)), content(vfs, setup()) {}

    static tarvenza::Vfs open(const tarvenza::test::TempDir& app) {
        const fs::path core = "content/core";
        const fs::path source = fs::path(TARVENZA_SOURCE_DIR) / core;
        for (const char* folder : {"assets", "audio"}) fs::create_directories(app.path() / folder);
        for (const char* folder : {"maps", "cars"}) {
            fs::create_directories(app.path() / core / folder);
            fs::copy(source / folder, app.path() / core / folder, fs::copy_options::recursive);
        }
        for (const char* file : {"liveries.json", "character.json"})
            fs::copy_file(source / file, app.path() / core / file);
        auto vfs = tarvenza::Vfs::open(app.path());
        if (!vfs) abort();
        return std::move(*vfs);
    }

    static tarvenza::ContentSetup setup() {
        tarvenza::ContentSetup s;
        s.locale = [] { return std::string("pt_PT"); };
        s.today = [] { return std::string("2026-06-15"); };
        return s;
    }

    void look_up() const {
        for (const std::string& id : content.car_ids()) content.car_def(id);
        for (const auto& ids : {content.tracks(), content.extra_maps(), content.events()}) {
            for (const std::string& id : ids) {
                content.map_data(id);
                content.map_name(id);
            }
        }
        content.theme_art("douro");
        content.car_def("missing");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Registry registry;
    registry.app.put("content/core/pack.json", tarvenza::fuzz::as_text(data, size));
    registry.content.rescan();
    registry.look_up();
    return 0;
}
