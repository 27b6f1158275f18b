#pragma once
// Draws the race's ground: per chunk, the dirt fill, the shade bands and the grass with its
// surface lines, each tessellated once when the chunk appears and dropped when the terrain
// recycles it; the chunks in view are joined pass by pass into one GPU mesh each, uploaded
// again only when a chunk comes into or leaves the view, so the ground costs a draw per pass
// however many chunks it spans. The pictures standing on the ground (decoration, distance
// signs, flags) are drawn as sprites that batch.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "look/picture_source.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/text_style.h"
#include "platform/gfx/texture_cache.h"
#include "world/terrain.h"

namespace tarvenza {

class Font;

class TerrainDrawer {
public:
    // A sign's "%d m" is set in the bold interface font at this size in the sign's own frame,
    // centred in SIGN_TEXT_BOX there.
    static constexpr double SIGN_TEXT_SIZE = 26.0;
    static constexpr Rect SIGN_TEXT_BOX{-44.0, -38.0, 88.0, 36.0};
    static constexpr double FRINGE_FEATHER = 1.0;  // px of soft edge around the grass fringe

    // The triangles of one chunk's ground, in chunk coordinates (world minus `origin`), in
    // drawing passes: the fill, textured by `dirt_size` (none: a plain colour), then the
    // look's bands, one pass for each run of bands of one kind in one layer.
    struct PassGeometry {
        int layer = 0;
        bool textured = false;
        BandKind kind = BandKind::Line;
        MeshData mesh;
    };
    struct ChunkGeometry {
        Vec2 origin;
        std::vector<PassGeometry> passes;
    };
    static ChunkGeometry tessellate(const TerrainChunk& chunk, const GroundLook& look,
                                    Vec2 dirt_size);

    TerrainDrawer(PictureSource pictures, Font& font);

    // Once per frame: builds the meshes and pictures of chunks it has not seen and drops those
    // of chunks the terrain has freed. A drawer follows one terrain; given another, it starts
    // afresh.
    void sync(const Terrain& terrain);
    // Under the renderer's current camera, in world space; chunks off the view are skipped.
    void draw(Renderer& r);

    std::size_t chunk_count() const { return chunks_.size(); }
    // Pass meshes holding geometry, over all chunks.
    std::size_t mesh_count() const;
    // Chunks tessellated since the drawer was made: each chunk once, however many frames.
    std::uint64_t chunks_built() const { return chunks_built_; }

private:
    struct PassMesh {
        int layer = 0;
        bool textured = false;
        Mesh mesh;
    };
    // A prop ready to draw: its picture held, its placement worked out.
    struct PropSprite {
        TextureCache::Handle texture;
        Sprite sprite;
        int layer = -1;
        std::string text;
        Vec2 text_pos;
        TextStyle text_style;  // the sign's frame scales the text with it
    };
    struct Props {
        std::vector<PropSprite> sprites;
        std::size_t source_count = 0;    // props of the terrain already resolved
        double left = 0.0, right = 0.0;  // x extent of the pictures
    };
    struct ChunkLook {
        std::uint64_t id = 0;
        double left = 0.0, right = 0.0;  // x extent of the ground drawn
        ChunkGeometry ground;
        Props props;
    };
    // The ids of the first and last chunk in view; 0 for none (ids start at 1).
    struct ViewSpan {
        std::uint64_t first = 0, last = 0;
        bool operator==(const ViewSpan&) const = default;
    };

    ChunkLook build(const TerrainChunk& chunk, const GroundLook& look);
    void sync_dirt(const GroundLook& look);
    void sync_props(Props& props, const std::vector<TerrainProp>& source);
    PropSprite resolve(const TerrainProp& prop);
    void draw_props(Renderer& r, const Props& props) const;
    void join_view(const Rect& view);

    PictureSource pictures_;
    Font& font_;
    const Terrain* terrain_ = nullptr;  // the one synced with; only compared, never read
    std::string dirt_path_;
    bool dirt_tried_ = false;
    TextureCache::Handle dirt_;
    std::vector<ChunkLook> chunks_;  // in the terrain's order, which is the order of their ids
    ViewSpan joined_{};              // the chunks view_passes_ holds
    Vec2 joined_origin_{};           // world position of view_passes_' coordinates' origin
    std::vector<PassMesh> view_passes_;
    MeshData joining_;  // scratch of the join; its capacity is kept
    Props loose_;
    std::uint64_t chunks_built_ = 0;
};

}  // namespace tarvenza
