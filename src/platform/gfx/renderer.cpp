/*
 * Records a frame's draws as commands, then sorts, merges and issues them together. A draw call
 * copies its geometry and notes the view, clip and state of that moment, so later camera or clip
 * changes leave it alone. end_frame orders the commands by layer, joins streamed ones into
 * batches, uploads their geometry and walks the batches, skipping bindings that already hold.
 * Textures, masks and meshes are kept as pointers and must live until end_frame returns.
 */
#include "platform/gfx/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/gl_object.h"
#include "platform/gfx/glyph_atlas.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/shader_library.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/utf8.h"
#include "platform/gfx/vertex_layout.h"

namespace tarvenza {

namespace {

// Starting capacities, not limits: the vectors grow past them and keep what they have grown to.
constexpr std::size_t RESERVED_COMMANDS = 4096;
constexpr std::size_t RESERVED_VERTICES = 65536;
constexpr std::size_t RESERVED_CLIPS = 32;
// Ends a batch's chain of commands; 0 would not do, as it is the index of a real command.
constexpr std::uint32_t NO_COMMAND = ~0u;
// How many batches back a streamed draw may look for one it can join. Draws move earlier only
// past batches they do not touch, so the picture stays the same; the bound keeps a frame of
// thousands of draws linear.
constexpr std::size_t BATCH_LOOKBACK = 24;
// Added around every footprint, so that edge pixels shared by neighbours count as touching.
constexpr double FOOTPRINT_MARGIN = 1.0;

// Commands refer to views by index. A view is not altered once pushed, so a camera or tint change
// adds a new one and the draws before it keep theirs.
struct View {
    Affine matrix;  // to normalised device coordinates
    Color tint;
};

// A scissor box in framebuffer pixels, GL's way up (row 0 at the bottom of a window).
struct PixelBox {
    // x1 and y1 lie just outside the box.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

// Boxes that do not meet give crossed edges, which count as empty: 0..10 with 20..30 becomes
// 20..10. Cutting that further keeps it empty.
PixelBox intersection(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A pixel is inside an edge when its centre is, as the rasteriser decides for a quad with the
// same edges: a clip and a rectangle drawn over the same box cover the same pixels.
int pixel_edge(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

// Where a draw can touch the framebuffer, in framebuffer pixels; a static mesh is taken to
// cover everything.
struct Footprint {
    // The default is endless, which is what a mesh command keeps. A box to be grown with add must
    // start inside out instead, with its low edges at +infinity.
    double x0 = -INFINITY, y0 = -INFINITY, x1 = INFINITY, y1 = INFINITY;

    bool overlaps(const Footprint& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    void add(const Footprint& o) {
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
};

// One recorded draw. A streamed one leaves `model` and `tint` at their defaults, its tint being in
// the vertices already; a mesh one leaves the vertex and index ranges at zero.
struct Command {
    int layer = 0;
    std::uint32_t view = 0;
    PixelBox clip{};
    Blend blend = Blend::Alpha;
    Wrap wrap = Wrap::Clamp;
    const Texture* texture = nullptr;
    Material material{};
    Color tint = Color::white();
    const Mesh* mesh = nullptr;  // null: the geometry is in the frame's stream
    Affine model{};
    std::uint32_t first_vertex = 0, vertex_count = 0;
    // The indices in this range count from the command's own first vertex, not from the start of
    // the stream.
    std::uint32_t first_index = 0, index_count = 0;
    Footprint footprint{};
    std::uint32_t next = NO_COMMAND;  // the next command of its batch
};

// Two stream draws can share a GL draw call when nothing but their geometry differs.
bool same_state(const Command& a, const Command& b) {
    // Meshes never share, as each is drawn from its own vertex array. Views are compared by index,
    // so setting the same camera twice still parts the draws on either side.
    return !a.mesh && !b.mesh && a.view == b.view && a.clip == b.clip && a.blend == b.blend &&
           a.wrap == b.wrap && a.texture == b.texture && a.tint == b.tint &&
           a.material == b.material;
}

// A chain of commands drawn by one GL call, linked through Command::next from `command` to `last`.
// The index range is known only after every command has found its batch.
struct Batch {
    std::uint32_t command = 0;      // the first command: its state is the batch's
    std::uint32_t last = 0;         // the command the next joiner follows
    Footprint footprint{};          // of all its commands
    std::uint32_t first_index = 0;  // into the upload stream (stream batches)
    std::uint32_t index_count = 0;
};

// Blending takes the source colour at full weight, so colours handed to GL must have their alpha
// multiplied in: red at alpha 0.5 becomes (0.5, 0, 0, 0.5).
Color premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
Color modulate(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void to_mat3(const Affine& m, float out[9]) {
    // Column-major, as GL reads mat3 uniforms.
    out[0] = static_cast<float>(m.a), out[1] = static_cast<float>(m.b), out[2] = 0.0f;
    // The three columns are where the x axis, the y axis and the origin go.
    out[3] = static_cast<float>(m.c), out[4] = static_cast<float>(m.d), out[5] = 0.0f;
    out[6] = static_cast<float>(m.tx), out[7] = static_cast<float>(m.ty), out[8] = 1.0f;
}

}  // namespace

// The GL objects are made by the member initialisers, so a context must be current before a
// Renderer is constructed.
struct Renderer::Impl {
    ShaderLibrary shaders;
    std::unique_ptr<Texture> white;
    GlSampler clamp_sampler{gl_gen(glGenSamplers)};
    GlSampler repeat_sampler{gl_gen(glGenSamplers)};
    GlVertexArray stream_vao{gl_gen(glGenVertexArrays)};
    GlBuffer stream_vbo{gl_gen(glGenBuffers)};
    GlBuffer stream_ibo{gl_gen(glGenBuffers)};
    // In bytes; they only grow, to the largest frame so far.
    std::size_t stream_vbo_capacity = 0, stream_ibo_capacity = 0;

    // Per-frame records; cleared each frame, their capacity kept.
    std::vector<View> views;
    std::vector<Command> commands;
    // Geometry in the order it was recorded; the upload arrays hold the same geometry regrouped by
    // batch.
    std::vector<Vertex> frame_vertices;
    std::vector<std::uint32_t> frame_indices;
    // Sort keys: the layer in the high half, the command's index in the low half.
    std::vector<std::uint64_t> order;
    std::vector<Vertex> upload_vertices;
    std::vector<std::uint32_t> upload_indices;
    std::vector<Batch> batches;
    std::vector<PixelBox> clips;  // the pushed clips, each already cut by the one below it
    MeshData scratch;

    // Null while drawing to the window; capture uses it to tell which way up the rows are.
    const RenderTarget* target = nullptr;
    int viewport_w = 0, viewport_h = 0;
    Affine canvas_to_ndc{};
    Camera2D camera{};
    Color canvas_tint = Color::white();
    Space space = Space::Screen;
    // Indices into `views`. The screen's stays at 0 all frame; the world's moves to the newest
    // view at each camera or tint change.
    std::uint32_t screen_view = 0, world_view = 0;

    Impl() {
        // Used wherever a draw has no texture or mask. At 1×1, level 0 is the whole mipmap chain,
        // so the texture is complete even under the mipmap filter below.
        white = Texture::from_image(Image(1, 1, Color::white()), {.mipmaps = false});
        // A bound sampler overrides the texture's own filter and wrap settings, so one texture can
        // be clamped in one draw and repeated in the next.
        for (GLuint s : {clamp_sampler.get(), repeat_sampler.get()}) {
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glSamplerParameteri(clamp_sampler.get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(clamp_sampler.get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(repeat_sampler.get(), GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(repeat_sampler.get(), GL_TEXTURE_WRAP_T, GL_REPEAT);
        // The vertex array remembers the index buffer and the attribute layout, and the layout
        // refers to whichever array buffer is bound when it is set. Both buffers must therefore be
        // bound before the layout call.
        glBindVertexArray(stream_vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, stream_vbo.get());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_ibo.get());
        configure_vertex_layout();
        glBindVertexArray(0);
        views.reserve(64);
        commands.reserve(RESERVED_COMMANDS);
        order.reserve(RESERVED_COMMANDS);
        batches.reserve(RESERVED_COMMANDS);
        clips.reserve(RESERVED_CLIPS);
        frame_vertices.reserve(RESERVED_VERTICES);
        upload_vertices.reserve(RESERVED_VERTICES);
        // Quads use six indices for every four vertices, hence 3/2.
        frame_indices.reserve(RESERVED_VERTICES * 3 / 2);
        upload_indices.reserve(RESERVED_VERTICES * 3 / 2);
    }

    Affine camera_matrix(Vec2 canvas) const {
        // Puts the camera's centre at the middle of the canvas. On a canvas 800 wide with zoom 2
        // and centre 100, the shift is 400 − 200 = 200, and world x 100 lands at 2 · 100 + 200 =
        // 400.
        const double z = camera.zoom;
        return canvas_to_ndc * Affine{z,
                                      0,
                                      0,
                                      z,
                                      canvas.x * 0.5 - camera.center.x * z,
                                      canvas.y * 0.5 - camera.center.y * z};
    }

    void start(Vec2 canvas, Affine to_ndc) {
        // Set before the views are made, since camera_matrix multiplies by it. The callers must
        // have set the viewport size and bound the framebuffer already.
        canvas_to_ndc = to_ndc;
        views.clear();
        commands.clear();
        frame_vertices.clear();
        frame_indices.clear();
        clips.clear();
        camera = {};
        canvas_tint = Color::white();
        space = Space::Screen;
        // The screen view is always untinted: the canvas tint reaches only what is drawn in world
        // space.
        views.push_back({to_ndc, Color::white()});
        screen_view = 0;
        views.push_back({camera_matrix(canvas), canvas_tint});
        world_view = 1;
        glViewport(0, 0, viewport_w, viewport_h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // glClear obeys the scissor box, and both forms of begin_frame clear right after this, so
        // the test has to be off for the whole surface to be cleared.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
    }

    std::uint32_t current_view() const { return space == Space::World ? world_view : screen_view; }

    PixelBox current_clip() const {
        // The first clip pushed is cut by the full viewport, so no clip reaches outside it.
        return clips.empty() ? PixelBox{0, 0, viewport_w, viewport_h} : clips.back();
    }
    bool clipped_out() const { return current_clip().empty(); }

    // The rectangle through the current view into framebuffer pixels.
    PixelBox to_pixels(const Rect& rect) const {
        // Put as a negation so that a NaN size counts as empty too. An empty box then hides
        // everything drawn under it.
        if (!(rect.w > 0.0 && rect.h > 0.0)) return {};
        const Affine& to_ndc = views[current_view()].matrix;
        // The window's matrix turns y over, so the rectangle's top has the larger pixel y there,
        // but the smaller one in a render target. Taking the least and greatest of the corners
        // covers both.
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Vec2 corner : {rect.position(), Vec2{rect.x + rect.w, rect.y},
                                  Vec2{rect.x, rect.y + rect.h}, rect.position() + rect.size()}) {
            const Vec2 ndc = to_ndc.apply(corner);
            const double px = (ndc.x + 1.0) * 0.5 * viewport_w;
            const double py = (ndc.y + 1.0) * 0.5 * viewport_h;
            x0 = std::min(x0, px), x1 = std::max(x1, px);
            y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
        // A left edge at 10.4 gives 10, as pixel 10 has its centre at 10.5, inside; one at 10.6
        // gives 11.
        return {pixel_edge(x0), pixel_edge(y0), pixel_edge(x1), pixel_edge(y1)};
    }

    Command& record(const DrawState& state, const Texture* texture) {
        // The reference returned is good only until the next record, which may move the vector's
        // contents.
        Command& c = commands.emplace_back();
        c.layer = state.layer;
        c.view = current_view();
        c.clip = current_clip();
        c.blend = state.blend;
        c.wrap = state.wrap;
        c.texture = texture ? texture : white.get();
        c.material = state.material;
        return c;
    }

    // Streamed geometry: the draw's tint is baked into the vertex colours so that draws with
    // different tints still batch together.
    void stream(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                const Texture* texture, const DrawState& state) {
        // Nothing is recorded for a draw that cannot show. This also means the bounds below are
        // always taken over at least one vertex.
        if (vertices.empty() || indices.empty() || clipped_out()) return;
        Command& c = record(state, texture);
        c.first_vertex = static_cast<std::uint32_t>(frame_vertices.size());
        c.vertex_count = static_cast<std::uint32_t>(vertices.size());
        c.first_index = static_cast<std::uint32_t>(frame_indices.size());
        c.index_count = static_cast<std::uint32_t>(indices.size());
        // White would leave every colour as it is, so the unpacking and repacking is skipped.
        const bool tinted = state.tint != Color::white();
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (Vertex v : vertices) {
            if (tinted) v.rgba = pack_color(modulate(unpack_color(v.rgba), state.tint));
            x0 = std::min(x0, double{v.x}), x1 = std::max(x1, double{v.x});
            y0 = std::min(y0, double{v.y}), y1 = std::max(y1, double{v.y});
            frame_vertices.push_back(v);
        }
        // Copied unchanged; build_batches shifts them once it knows where the vertices end up.
        frame_indices.insert(frame_indices.end(), indices.begin(), indices.end());
        c.footprint = footprint({x0, y0, x1 - x0, y1 - y0});
    }

    // The box through the current view into framebuffer pixels, with the margin.
    Footprint footprint(const Rect& box) const {
        const Affine& to_ndc = views[current_view()].matrix;
        // Inside out, so that the first corner added sets all four edges.
        Footprint f{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const Vec2 corner : {box.position(), Vec2{box.x + box.w, box.y},
                                  Vec2{box.x, box.y + box.h}, box.position() + box.size()}) {
            const Vec2 ndc = to_ndc.apply(corner);
            const Vec2 px{(ndc.x + 1.0) * 0.5 * viewport_w, (ndc.y + 1.0) * 0.5 * viewport_h};
            f.add({px.x, px.y, px.x, px.y});
        }
        return {f.x0 - FOOTPRINT_MARGIN, f.y0 - FOOTPRINT_MARGIN, f.x1 + FOOTPRINT_MARGIN,
                f.y1 + FOOTPRINT_MARGIN};
    }

    void upload_stream() {
        // Bound first, because the index buffer binding below is stored in whichever vertex array
        // is current.
        glBindVertexArray(stream_vao.get());
        const std::size_t vbytes = upload_vertices.size() * sizeof(Vertex);
        const std::size_t ibytes = upload_indices.size() * sizeof(std::uint32_t);
        // Orphan and refill: the driver hands back fresh storage instead of waiting on the GPU.
        glBindBuffer(GL_ARRAY_BUFFER, stream_vbo.get());
        // Storage is always asked for at the largest size so far, and only the part in use is
        // filled.
        stream_vbo_capacity = std::max(stream_vbo_capacity, vbytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_vbo_capacity), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes),
                        upload_vertices.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_ibo.get());
        stream_ibo_capacity = std::max(stream_ibo_capacity, ibytes);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_ibo_capacity), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes),
                        upload_indices.data());
    }

    // The batch a streamed draw can join: the latest one with its state that no batch after it
    // overlaps the draw; null when a batch in the way touches it first.
    Batch* joinable(const Command& c) {
        const std::size_t stop =
            batches.size() > BATCH_LOOKBACK ? batches.size() - BATCH_LOOKBACK : 0;
        for (std::size_t i = batches.size(); i-- > stop;) {
            Batch& b = batches[i];
            // Tested before the overlap: joining is right even when the draw covers this batch,
            // since commands are laid out in joining order and the newcomer still paints on top.
            if (same_state(commands[b.command], c)) return &b;
            // A mesh's endless footprint always stops the search here, so a streamed draw never
            // moves ahead of a mesh.
            if (b.footprint.overlaps(c.footprint)) return nullptr;
        }
        return nullptr;
    }

    // Works in three passes: order the commands, chain them into batches, then copy each chain's
    // geometry side by side. Draws with textures A, B, A make two batches if the second A does not
    // touch B, and three if it does. A batch may span layers on the same terms.
    void build_batches() {
        order.clear();
        for (std::uint32_t i = 0; i < commands.size(); ++i) {
            // Flipping the sign bit makes unsigned order match signed order: layer −1 becomes
            // 0x7fffffff, 0 becomes 0x80000000 and 1 becomes 0x80000001.
            const auto layer = static_cast<std::uint32_t>(commands[i].layer) ^ 0x80000000u;
            order.push_back((static_cast<std::uint64_t>(layer) << 32) | i);
        }
        std::sort(order.begin(), order.end());  // the index in the low bits keeps it stable
        batches.clear();
        for (const std::uint64_t key : order) {
            const auto index = static_cast<std::uint32_t>(key & 0xffffffffu);
            Command& c = commands[index];
            Batch* batch = c.mesh ? nullptr : joinable(c);
            if (!batch) {
                batches.push_back({index, index, c.footprint});
                continue;
            }
            // The old tail must point to the newcomer before `last` moves on.
            commands[batch->last].next = index;
            batch->last = index;
            batch->footprint.add(c.footprint);
        }
        upload_vertices.clear();
        upload_indices.clear();
        // Done only now that the chains are complete, so that one unbroken range of indices covers
        // each batch.
        for (Batch& b : batches) {
            if (commands[b.command].mesh) continue;
            b.first_index = static_cast<std::uint32_t>(upload_indices.size());
            for (std::uint32_t i = b.command; i != NO_COMMAND; i = commands[i].next) {
                const Command& c = commands[i];
                // Shifts the command's own indices to where its vertices now sit. For a second
                // quad the base is 4, and 0 1 2 0 2 3 becomes 4 5 6 4 6 7.
                const auto base = static_cast<std::uint32_t>(upload_vertices.size());
                upload_vertices.insert(upload_vertices.end(),
                                       frame_vertices.begin() + c.first_vertex,
                                       frame_vertices.begin() + c.first_vertex + c.vertex_count);
                for (std::uint32_t k = 0; k < c.index_count; ++k)
                    upload_indices.push_back(base + frame_indices[c.first_index + k]);
            }
            b.index_count = static_cast<std::uint32_t>(upload_indices.size()) - b.first_index;
        }
    }

    FrameStats draw_batches() {
        FrameStats stats;
        if (batches.empty()) return stats;
        upload_stream();
        // Starting values that no real binding matches, so the first batch sets everything it
        // uses. The clip works likewise: empty boxes are never recorded, so none can equal this
        // one.
        unsigned bound_program = ~0u, bound_texture = ~0u, bound_mask = ~0u, bound_vao = ~0u;
        GLuint bound_sampler = ~0u;
        int bound_blend = -1;
        PixelBox bound_clip{0, 0, -1, -1};
        glEnable(GL_SCISSOR_TEST);
        for (const Batch& b : batches) {
            const Command& c = commands[b.command];
            if (c.clip != bound_clip) {
                bound_clip = c.clip;
                glScissor(c.clip.x0, c.clip.y0, c.clip.x1 - c.clip.x0, c.clip.y1 - c.clip.y0);
            }
            const ShaderLibrary::Program& p = shaders.program(c.material.effect);
            if (p.name != bound_program) glUseProgram(bound_program = p.name);
            const View& view = views[c.view];
            float m[9];
            // A mesh's vertices are in its own space and go through its model matrix first;
            // streamed ones are already in the view's space.
            to_mat3(c.mesh ? view.matrix * c.model : view.matrix, m);
            // Uniforms go to the program in use, so these calls must follow glUseProgram. They are
            // sent for every batch, as view and tint may differ even when the program does not.
            glUniformMatrix3fv(p.matrix, 1, GL_FALSE, m);
            const Color tint = premultiplied(modulate(view.tint, c.tint));
            glUniform4f(p.tint, tint.r, tint.g, tint.b, tint.a);
            // GL gives location −1 for a uniform the program does not have.
            if (p.params >= 0)
                glUniform4fv(p.params, MATERIAL_PARAMS / 4, c.material.params.data());
            const unsigned mask = (c.material.mask ? c.material.mask : white.get())->gl_name();
            // An effect that reads no mask leaves unit 1 and `bound_mask` as they were, so the
            // record stays true for the next one that does.
            if (mask != bound_mask && reads_mask(c.material.effect)) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, bound_mask = mask);
                // Back to unit 0, where the colour texture below is bound.
                glActiveTexture(GL_TEXTURE0);
                ++stats.texture_binds;
            }
            // The GL name is asked for now, at the end of the frame, not when the draw was
            // recorded.
            if (c.texture->gl_name() != bound_texture) {
                glBindTexture(GL_TEXTURE_2D, bound_texture = c.texture->gl_name());
                ++stats.texture_binds;
            }
            const GLuint sampler =
                c.wrap == Wrap::Repeat ? repeat_sampler.get() : clamp_sampler.get();
            if (sampler != bound_sampler) glBindSampler(0, bound_sampler = sampler);
            if (static_cast<int>(c.blend) != bound_blend) {
                bound_blend = static_cast<int>(c.blend);
                // Additive light adds to the colour but keeps the alpha already there, so a glow
                // does not make a transparent target more opaque.
                if (c.blend == Blend::Additive)
                    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            const unsigned vao = c.mesh ? c.mesh->vertex_array() : stream_vao.get();
            if (vao != bound_vao) glBindVertexArray(bound_vao = vao);
            if (c.mesh) {
                glDrawElements(GL_TRIANGLES, c.mesh->index_count(), GL_UNSIGNED_INT, nullptr);
                stats.vertices += c.mesh->vertex_count();
            } else {
                // The last argument is an offset in bytes: a batch starting at index 6 begins at
                // byte 24.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(std::uintptr_t{b.first_index} *
                                                             sizeof(std::uint32_t)));
            }
            ++stats.draw_calls;
        }
        stats.vertices += static_cast<int>(upload_vertices.size());
        // Left on, the scissor would cut a later glClear to the last batch's clip.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        // Without a sampler on the unit, textures go by their own settings again.
        glBindSampler(0, 0);
        glUseProgram(0);
        return stats;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

const Texture& Renderer::white() const { return *impl_->white; }

void Renderer::begin_frame(int drawable_width, int drawable_height, Color clear) {
    fit_ = CanvasFit::expand(drawable_width, drawable_height);
    impl_->target = nullptr;
    // A minimised window may report a size of 0; one pixel keeps the viewport, and so the default
    // clip, from being empty.
    impl_->viewport_w = std::max(drawable_width, 1);
    impl_->viewport_h = std::max(drawable_height, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Canvas y runs down and GL's runs up, so y = 0 goes to +1, the top, and y = height to −1.
    impl_->start(fit_.size, Affine{2.0 / fit_.size.x, 0, 0, -2.0 / fit_.size.y, -1.0, 1.0});
    // The framebuffer holds premultiplied colours, so the clear colour must be one too.
    const Color c = premultiplied(clear);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::begin_frame(RenderTarget& target, Color clear) {
    // One canvas unit is one pixel of the target, with no fitting to a window.
    fit_ = {1.0, {static_cast<double>(target.width()), static_cast<double>(target.height())}};
    impl_->target = &target;
    impl_->viewport_w = target.width();
    impl_->viewport_h = target.height();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    // Canvas row 0 goes to texture row 0, so the target samples upright like a loaded picture.
    impl_->start(fit_.size, Affine{2.0 / fit_.size.x, 0, 0, 2.0 / fit_.size.y, -1.0, -1.0});
    const Color c = premultiplied(clear);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The framebuffer stays bound afterwards, and capture reads from it.
void Renderer::end_frame() {
    impl_->build_batches();
    stats_ = impl_->draw_batches();
}

void Renderer::set_camera(const Camera2D& camera) {
    impl_->camera = camera;
    // Draws recorded before this keep the view they were given. The canvas tint carries over to
    // the new one.
    impl_->views.push_back({impl_->camera_matrix(fit_.size), impl_->canvas_tint});
    impl_->world_view = static_cast<std::uint32_t>(impl_->views.size() - 1);
    // Setting a camera also switches to world space; screen drawing has to be asked for again.
    impl_->space = Space::World;
}

const Camera2D& Renderer::camera() const { return impl_->camera; }

Rect Renderer::world_view() const {
    const Camera2D& cam = impl_->camera;
    // The inverse of camera_matrix: a canvas 800 wide at zoom 2 shows 400 world units, 200 to each
    // side. The floor avoids dividing by a zero zoom.
    const Vec2 half = fit_.size / (2.0 * std::max(cam.zoom, 1e-6));
    return {cam.center.x - half.x, cam.center.y - half.y, 2.0 * half.x, 2.0 * half.y};
}

void Renderer::set_space(Space space) { impl_->space = space; }

void Renderer::set_canvas_tint(Color tint) {
    impl_->canvas_tint = tint;
    // Views carry the tint, so a new one is pushed and only later world draws take it. The current
    // space is left as it was.
    impl_->views.push_back({impl_->camera_matrix(fit_.size), tint});
    impl_->world_view = static_cast<std::uint32_t>(impl_->views.size() - 1);
}

void Renderer::push_clip(const Rect& rect) {
    // The rectangle is read in the space and camera current now and kept as pixels, so a later
    // camera change does not move the clip.
    impl_->clips.push_back(intersection(impl_->current_clip(), impl_->to_pixels(rect)));
}

void Renderer::pop_clip() {
    // One pop too many is ignored.
    if (!impl_->clips.empty()) impl_->clips.pop_back();
}

void Renderer::draw_sprite(const Sprite& s, const DrawState& state) {
    const Texture* tex = s.texture ? s.texture : impl_->white.get();
    const Vec2 tex_size = tex->size();
    // A region without area means the whole texture, and a size without area means the region's
    // own size in pixels.
    const Rect region =
        s.region.w > 0 && s.region.h > 0 ? s.region : Rect{0, 0, tex_size.x, tex_size.y};
    const Vec2 size = s.size.x > 0 && s.size.y > 0 ? s.size : region.size();
    // Mirroring flips the placed picture about its anchor point.
    const Vec2 scale{s.scale.x * (s.flip_x ? -1.0 : 1.0), s.scale.y * (s.flip_y ? -1.0 : 1.0)};
    const Affine place = Affine::place(s.position, s.rotation, scale);
    // The top-left corner relative to the anchor: an anchor of 0.5 on a width of 64 starts at −32,
    // so `position` falls in the middle. The offset is added before the placing, so it is turned,
    // scaled and mirrored with the sprite.
    const Vec2 origin{-s.anchor.x * size.x + s.offset.x, -s.anchor.y * size.y + s.offset.y};
    const Vec2 uv0{region.x / tex_size.x, region.y / tex_size.y};
    const Vec2 uv1{(region.x + region.w) / tex_size.x, (region.y + region.h) / tex_size.y};
    // A mirrored sprite winds the other way round, which does no harm as face culling is off.
    const Vertex quad[4] = {
        Vertex::at(place.apply(origin), uv0, s.tint),
        Vertex::at(place.apply(origin + Vec2{size.x, 0}), {uv1.x, uv0.y}, s.tint),
        Vertex::at(place.apply(origin + size), uv1, s.tint),
        Vertex::at(place.apply(origin + Vec2{0, size.y}), {uv0.x, uv1.y}, s.tint),
    };
    static constexpr std::uint32_t QUAD[6] = {0, 1, 2, 0, 2, 3};
    impl_->stream(quad, QUAD, tex, state);
}

void Renderer::draw_rect(const Rect& rect, Color color, const DrawState& state,
                         const Texture* texture) {
    // The texture coordinates run 0 to 1 over the rectangle, so a texture is stretched to fill it.
    const Vertex quad[4] = {
        Vertex::at({rect.x, rect.y}, {0, 0}, color),
        Vertex::at({rect.x + rect.w, rect.y}, {1, 0}, color),
        Vertex::at({rect.x + rect.w, rect.y + rect.h}, {1, 1}, color),
        Vertex::at({rect.x, rect.y + rect.h}, {0, 1}, color),
    };
    static constexpr std::uint32_t QUAD[6] = {0, 1, 2, 0, 2, 3};
    impl_->stream(quad, QUAD, texture, state);
}

void Renderer::draw_triangles(std::span<const Vertex> vertices,
                              std::span<const std::uint32_t> indices, const Texture* texture,
                              const DrawState& state) {
    // The geometry is copied, so the caller may reuse its arrays as soon as this returns.
    impl_->stream(vertices, indices, texture, state);
}

void Renderer::draw_mesh(const Mesh& mesh, const Affine& transform, const Texture* texture,
                         const DrawState& state) {
    if (mesh.index_count() == 0 || impl_->clipped_out()) return;
    Command& c = impl_->record(state, texture);
    // Only the address is kept, so the mesh must neither move nor be destroyed before end_frame.
    c.mesh = &mesh;
    c.model = transform;
    // The mesh's own vertices cannot be changed per draw, so its tint goes to the shader as a
    // uniform instead of into the colours.
    c.tint = state.tint;
}

void Renderer::draw_mesh(const Mesh& mesh, const Transform& t, const Texture* texture,
                         const DrawState& state) {
    draw_mesh(mesh, Affine::place(t.position, t.rotation, t.scale), texture, state);
}

void Renderer::draw_polyline(std::span<const Vec2> points, const PolylineStyle& style,
                             const DrawState& state) {
    // One scratch mesh serves all such draws, as stream copies out of it before returning.
    impl_->scratch.clear();
    impl_->scratch.add_polyline(points, style);
    impl_->stream(impl_->scratch.vertices, impl_->scratch.indices, nullptr, state);
}

void Renderer::draw_polygon(std::span<const Vec2> outline, Color color, const DrawState& state,
                            const Texture* texture, UvMap uv, double feather) {
    impl_->scratch.clear();
    impl_->scratch.add_polygon(outline, color, uv, feather);
    impl_->stream(impl_->scratch.vertices, impl_->scratch.indices, texture, state);
}

namespace {

// Screen text is rasterised at the drawable's own resolution, so a canvas scaled up to a large
// or high-density window keeps glyph edges sharp. The scale is held to quarter steps so that
// dragging a window's edge makes a handful of atlases, not one per size.
double text_raster_scale(double canvas_scale) {
    // A scale of 1.3 gives 5.2, rounded to 5, so 1.25. Anything below 1 is raised to 1 and
    // anything above 4 held at 4.
    return std::clamp(std::round(canvas_scale * 4.0) / 4.0, 1.0, 4.0);
}

TextStyle scaled(const TextStyle& style, double k) {
    TextStyle out = style;
    // Size and outline grow together, so the outline keeps its proportion to the letters.
    out.size = static_cast<float>(style.size * k);
    out.outline = static_cast<float>(style.outline * k);
    return out;
}

}  // namespace

void Renderer::draw_text(Font& font, std::string_view text, Vec2 position, const TextStyle& style,
                         Color color, Vec2 align, const DrawState& state) {
    lay_out_text(font, text, position, nullptr, style, color, align, state);
}

void Renderer::draw_text_placed(Font& font, std::string_view text, const Affine& place,
                                const TextStyle& style, Color color, Vec2 align,
                                const DrawState& state) {
    // With the position at zero, the text is aligned about the origin of `place`.
    lay_out_text(font, text, {}, &place, style, color, align, state);
}

void Renderer::lay_out_text(Font& font, std::string_view text, Vec2 position, const Affine* place,
                            const TextStyle& style, Color color, Vec2 align,
                            const DrawState& state) {
    // World text is always rasterised at its nominal size, whatever the camera's zoom.
    const double k = impl_->space == Space::Screen ? text_raster_scale(fit_.scale) : 1.0;
    const TextStyle raster = k == 1.0 ? style : scaled(style, k);
    GlyphAtlas& atlas = font.atlas(raster);
    if (!atlas.valid() || text.empty() || impl_->clipped_out()) return;
    // Layout in raster pixels, drawn at 1/k: measuring rasterised every glyph of the text, so
    // the upload below holds them all.
    const Vec2 box = font.measure(text, raster) / k;
    const Texture& tex = atlas.texture();
    // Alignment is the share of the box lying before the position: at x = 100 with a box 40 wide,
    // 0.5 starts the text at 80.
    Vec2 top_left{position.x - box.x * align.x, position.y - box.y * align.y};
    // On screen, whole drawable pixels keep glyph edges crisp.
    const auto snap = [&](double v) {
        // With k = 2, 10.3 becomes 20.6, then 21, then 10.5. Placed text is left alone, as its
        // transform may turn or scale it.
        return impl_->space == Space::Screen && !place ? std::round(v * k) / k : v;
    };
    const Affine to_space = place ? *place : Affine::identity();
    top_left = {snap(top_left.x), snap(top_left.y)};
    const double inv = 1.0 / k;

    // One pass of quads over every glyph. Outlined text takes two: all the outlines first, then
    // all the fills, so a glyph's outline never covers the fill of the glyph before it.
    DrawState text_state = state;
    text_state.material = Material::text();
    const auto pass = [&](Color vertex_color, bool outline) {
        // Outline quads differ from fill quads only in colour and in the sign of their sheet
        // coordinates. The state is the same, so both passes can join one batch.
        const double side = outline ? -1.0 : 1.0;
        static constexpr std::uint32_t QUAD[6] = {0, 1, 2, 0, 2, 3};
        double baseline = top_left.y + atlas.ascent() * inv;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\n', start);
            // On the last line `end` is npos, and substr cuts the overlong count to what is left.
            const std::string_view line = text.substr(start, end - start);
            // Each line is aligned within the box of the whole text: a line of 60 in a box of 100
            // at 0.5 starts 20 in.
            double pen = top_left.x + snap((box.x - font.line_width(line, raster) * inv) * align.x);
            // Zero means no glyph yet; resetting it for each line keeps kerning from reaching
            // across a line break.
            char32_t previous = 0;
            for (std::size_t pos = 0; pos < line.size();) {
                const char32_t cp = next_code_point(line, pos);
                if (previous) pen += atlas.kerning(previous, cp) * inv;
                previous = cp;
                const Glyph& g = atlas.glyph(cp);
                // A glyph without a picture, such as a space, draws nothing but still moves the
                // pen below.
                if (g.w > 0) {
                    const Vec2 p{pen + g.offset.x * inv, baseline + g.offset.y * inv};
                    const Vec2 size{g.w * inv, g.h * inv};
                    // Sheet pixels: the text shader normalises them, so a sheet that grows
                    // later in the frame leaves these coordinates right.
                    const Vec2 uv0 = Vec2{double(g.x), double(g.y)} * side;
                    const Vec2 uv1 = Vec2{double(g.x + g.w), double(g.y + g.h)} * side;
                    const Vertex quad[4] = {
                        Vertex::at(to_space.apply(p), uv0, vertex_color),
                        Vertex::at(to_space.apply(p + Vec2{size.x, 0}), {uv1.x, uv0.y},
                                   vertex_color),
                        Vertex::at(to_space.apply(p + size), uv1, vertex_color),
                        Vertex::at(to_space.apply(p + Vec2{0, size.y}), {uv0.x, uv1.y},
                                   vertex_color),
                    };
                    impl_->stream(quad, QUAD, &tex, text_state);
                }
                pen += g.advance * inv;
            }
            if (end == std::string_view::npos) break;
            // Text ending in a line break comes round once more with an empty line; a start equal
            // to the length is still valid for substr.
            start = end + 1;
            baseline += atlas.line_height() * inv;
        }
    };
    if (style.outline > 0.0f) pass(style.outline_color, true);
    pass(color, false);
}

// Call it after end_frame: until then the draws are only recorded, and the framebuffer holds just
// the clear colour.
Image Renderer::capture() const {
    Image image(impl_->viewport_w, impl_->viewport_h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels().data());
    // GL reads rows from the bottom up. A window's picture has to be turned over, while a target
    // was drawn with its top row first and is right as it is.
    if (!impl_->target) {
        image.flip_vertically();
        auto px = image.pixels();
        // The alpha that blending left in the window is replaced by full opacity; a target keeps
        // its alpha.
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    }
    return image;
}

}  // namespace tarvenza
