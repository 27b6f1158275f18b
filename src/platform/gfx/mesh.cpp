/*
 * Uploads vertices and indices once into static GPU buffers and ties them to one vertex array,
 * which is what a draw binds.
 */
#include "platform/gfx/mesh.h"

#include "platform/gfx/mesh_data.h"
#include "platform/gfx/vertex_layout.h"

namespace tarvenza {

struct Mesh::Gl {
    GlVertexArray vao{gl_gen(glGenVertexArrays)};
    GlBuffer vbo{gl_gen(glGenBuffers)};
    GlBuffer ibo{gl_gen(glGenBuffers)};
};

Mesh::Mesh(const MeshData& data)
    : gl_(std::make_unique<Gl>()),
      index_count_(static_cast<int>(data.indices.size())),
      vertex_count_(static_cast<int>(data.vertices.size())) {
    // Bound before the buffers because the index buffer binding is recorded in the vertex array.
    glBindVertexArray(gl_->vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->ibo.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    configure_vertex_layout();
    // Unbound so that later index buffer bindings do not alter this mesh.
    glBindVertexArray(0);
}

// Defined here, where Gl is complete. A moved-from mesh has no gl_, so vertex_array() must not be
// called on it.
Mesh::Mesh(Mesh&&) noexcept = default;
Mesh& Mesh::operator=(Mesh&&) noexcept = default;
Mesh::~Mesh() = default;

unsigned Mesh::vertex_array() const { return gl_->vao.get(); }

}  // namespace tarvenza
