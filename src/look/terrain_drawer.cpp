#include "look/terrain_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/font.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

namespace {

// The bands' rounded joints and feathered sides reach a little past the chunk's samples.
constexpr double GROUND_REACH = 64.0;
constexpr float BOLD = 0.75f;  // the interface font's bold emboldening

double fraction(double v) { return v - std::floor(v); }

// The tiling runs on in world coordinates, so neighbouring chunks' dirt meets without a seam,
// while the coordinates stored stay small however far along the track the chunk lies.
UvMap dirt_uv(Vec2 origin, Vec2 dirt_size, double density) {
    if (!(dirt_size.x > 0.0 && dirt_size.y > 0.0)) return {};
    const UvMap world = UvMap::tiled(dirt_size, density);
    return {world.scale, {fraction(origin.x * world.scale.x), fraction(origin.y * world.scale.y)}};
}

void moved(std::span<const Vec2> line, Vec2 by, std::vector<Vec2>& out) {
    out.clear();
    for (const Vec2 p : line) out.push_back(p + by);
}

// Bands of one kind in one layer share a mesh. A change of kind or layer starts the next
// pass: every chunk's fringe is drawn before any chunk's lines, since a fringe reaches back
// over the previous chunk's lines.
MeshData& pass_mesh(std::vector<TerrainDrawer::PassGeometry>& passes, const GroundBand& band) {
    TerrainDrawer::PassGeometry& last = passes.back();
    if (last.layer == band.layer && !last.textured && last.kind == band.kind) return last.mesh;
    return passes.emplace_back(TerrainDrawer::PassGeometry{band.layer, false, band.kind, {}}).mesh;
}

bool overlaps(double left, double right, const Rect& view) {
    return right >= view.x && left <= view.x + view.w;
}

}  // namespace

TerrainDrawer::ChunkGeometry TerrainDrawer::tessellate(const TerrainChunk& chunk,
                                                       const GroundLook& look, Vec2 dirt_size) {
    ChunkGeometry g;
    if (chunk.surface.empty()) return g;
    g.origin = chunk.surface.front();
    const Vec2 to_local = -g.origin;
    std::vector<Vec2> line;

    PassGeometry& fill = g.passes.emplace_back(PassGeometry{look.fill_layer, true, {}, {}});
    moved(chunk.fill, to_local, line);
    const UvMap uv = dirt_uv(g.origin, dirt_size, look.dirt_uv_scale);
    fill.textured = uv.scale.x != 0.0;
    fill.mesh.add_polygon(line, look.fill, uv);

    // The band line starts a sample before the chunk when there is one. A line band only aims
    // its start along that segment, and every band is cut upright at the chunk's ends, so each
    // continues the previous chunk's band edge to edge and no band reaches across a seam over
    // another: translucent bands never double there. The opaque fringe does overlap.
    const bool continues = chunk.band_line.size() > chunk.surface.size();
    std::vector<Vec2> surface;
    moved(chunk.band_line, to_local, surface);
    MeshData band_mesh;
    for (const GroundBand& band : look.bands) {
        MeshData& mesh = pass_mesh(g.passes, band);
        if (band.kind == BandKind::Fringe) {
            moved(chunk.fringe, to_local, line);
            mesh.add_polygon(line, band.color, {}, FRINGE_FEATHER);
            continue;
        }
        moved(chunk.band_line, to_local + Vec2{0.0, band.offset}, line);
        const PolylineStyle style{
            .width = band.width, .color = band.color, .lead_in = continues, .vertical_ends = true};
        // A band deeper than its half width belongs inside the ground; where the ground falls
        // steeply its width would reach out of the wall into the air, so it is cut there.
        if (band.offset <= band.width * 0.5) {
            mesh.add_polyline(line, style);
            continue;
        }
        band_mesh.clear();
        band_mesh.add_polyline(line, style);
        mesh.append_below(band_mesh, surface);
    }
    return g;
}

TerrainDrawer::TerrainDrawer(PictureSource pictures, Font& font)
    : pictures_(std::move(pictures)), font_(font) {}

std::size_t TerrainDrawer::mesh_count() const {
    std::size_t n = 0;
    for (const ChunkLook& c : chunks_)
        for (const PassGeometry& pass : c.ground.passes) n += pass.mesh.indices.empty() ? 0 : 1;
    return n;
}

void TerrainDrawer::sync_dirt(const GroundLook& look) {
    // A missing picture stays missing: the fill keeps its plain colour.
    if (dirt_tried_ && look.dirt == dirt_path_) return;
    dirt_tried_ = true;
    dirt_path_ = look.dirt;
    dirt_ = dirt_path_.empty() ? nullptr : pictures_(dirt_path_);
}

TerrainDrawer::ChunkLook TerrainDrawer::build(const TerrainChunk& chunk, const GroundLook& look) {
    ChunkLook c;
    c.id = chunk.id;
    c.ground = tessellate(chunk, look, dirt_ ? dirt_->size() : Vec2{});
    if (!chunk.band_line.empty()) {
        c.left = chunk.band_line.front().x - GROUND_REACH;
        c.right = chunk.band_line.back().x + GROUND_REACH;
    }
    ++chunks_built_;
    return c;
}

void TerrainDrawer::sync(const Terrain& terrain) {
    if (&terrain != terrain_) {  // another race's ground: its chunk ids start afresh
        chunks_.clear();
        view_passes_.clear();
        joined_ = {};
        loose_ = {};
        dirt_tried_ = false;
        terrain_ = &terrain;
    }
    sync_dirt(terrain.look());
    const auto& source = terrain.chunks();
    // Chunks are made and freed in x order and their ids grow, so both lists are sorted by id:
    // one walk finds the freed, the kept and the new.
    const bool unchanged = chunks_.size() == source.size() &&
                           (chunks_.empty() || (chunks_.front().id == source.front().id &&
                                                chunks_.back().id == source.back().id));
    if (!unchanged) {
        std::vector<ChunkLook> next;
        next.reserve(source.size());
        std::size_t mine = 0;
        for (const TerrainChunk& chunk : source) {
            while (mine < chunks_.size() && chunks_[mine].id < chunk.id) ++mine;  // freed
            if (mine < chunks_.size() && chunks_[mine].id == chunk.id)
                next.push_back(std::move(chunks_[mine++]));
            else
                next.push_back(build(chunk, terrain.look()));
        }
        chunks_ = std::move(next);
    }
    // Endless checkpoint flags join the newest chunk after it was built.
    for (std::size_t i = 0; i < chunks_.size(); ++i) sync_props(chunks_[i].props, source[i].props);
    sync_props(loose_, terrain.loose_props());
}

void TerrainDrawer::sync_props(Props& props, const std::vector<TerrainProp>& source) {
    if (props.source_count == source.size()) return;
    if (props.source_count > source.size()) props = {};
    for (std::size_t i = props.source_count; i < source.size(); ++i) {
        PropSprite s = resolve(source[i]);
        if (!s.texture) continue;  // a missing picture is left out
        const double reach = std::max(s.texture->size().x, s.texture->size().y) * s.sprite.scale.x;
        const double left = s.sprite.position.x - reach, right = s.sprite.position.x + reach;
        const bool first = props.sprites.empty();
        props.left = first ? left : std::min(props.left, left);
        props.right = first ? right : std::max(props.right, right);
        props.sprites.push_back(std::move(s));
    }
    props.source_count = source.size();
}

TerrainDrawer::PropSprite TerrainDrawer::resolve(const TerrainProp& prop) {
    PropSprite s;
    s.texture = pictures_(prop.picture);
    s.layer = prop.layer;
    s.sprite = {.texture = s.texture.get(),
                .position = prop.pos,
                .scale = {prop.scale, prop.scale},
                // Decorations stand on their foot; signs and flags hang on their centre.
                .anchor = prop.kind == PropKind::Decoration ? Vec2{0.5, 1.0} : Vec2{0.5, 0.5},
                .flip_x = prop.mirrored,
                .tint = prop.tint};
    if (!prop.text.empty()) {
        s.text = prop.text;
        s.text_pos = prop.pos + SIGN_TEXT_BOX.center() * prop.scale;
        s.text_style = {.size = static_cast<float>(SIGN_TEXT_SIZE * prop.scale), .embolden = BOLD};
    }
    return s;
}

void TerrainDrawer::draw_props(Renderer& r, const Props& props) const {
    for (const PropSprite& s : props.sprites) {
        r.draw_sprite(s.sprite, {.layer = s.layer});
        if (s.text.empty()) continue;
        r.draw_text(font_, s.text, s.text_pos, s.text_style, Color::white(), {0.5, 0.5},
                    {.layer = s.layer});
    }
}

// Pass by pass: every chunk has its meshes in the same passes, from the same look (a chunk
// without ground has none). The chunks are in x order, so those in view follow each other.
void TerrainDrawer::join_view(const Rect& view) {
    ViewSpan span;
    const ChunkLook* first = nullptr;
    for (const ChunkLook& c : chunks_) {
        if (!overlaps(c.left, c.right, view) || c.ground.passes.empty()) continue;
        if (!first) first = &c, span.first = c.id;
        span.last = c.id;
    }
    if (span == joined_) return;
    joined_ = span;
    view_passes_.clear();
    if (!first) return;
    joined_origin_ = first->ground.origin;
    for (std::size_t pass = 0;; ++pass) {
        joining_.clear();
        const PassGeometry* kind = nullptr;
        for (const ChunkLook& c : chunks_) {
            if (c.id < span.first || c.id > span.last || pass >= c.ground.passes.size()) continue;
            const PassGeometry& g = c.ground.passes[pass];
            if (!kind) kind = &g;
            joining_.append(g.mesh, c.ground.origin - joined_origin_);
        }
        if (!kind) break;
        view_passes_.push_back({kind->layer, kind->textured, Mesh(joining_)});
    }
}

void TerrainDrawer::draw(Renderer& r) {
    r.set_space(Space::World);
    const Rect view = r.world_view();
    join_view(view);
    for (const PassMesh& m : view_passes_) {
        const DrawState state{.layer = m.layer, .wrap = m.textured ? Wrap::Repeat : Wrap::Clamp};
        r.draw_mesh(m.mesh, Affine::translation(joined_origin_), m.textured ? dirt_.get() : nullptr,
                    state);
    }
    for (const ChunkLook& c : chunks_)
        if (!c.props.sprites.empty() && overlaps(c.props.left, c.props.right, view))
            draw_props(r, c.props);
    if (!loose_.sprites.empty() && overlaps(loose_.left, loose_.right, view)) draw_props(r, loose_);
}

}  // namespace tarvenza
