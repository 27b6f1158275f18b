#pragma once
// Geometry that lives on the GPU: uploaded once, drawn many times with a transform.
#include <memory>

namespace tarvenza {

class MeshData;

class Mesh {
public:
    // Needs a current GL context.
    explicit Mesh(const MeshData& data);
    Mesh(Mesh&&) noexcept;
    Mesh& operator=(Mesh&&) noexcept;
    ~Mesh();

    int index_count() const { return index_count_; }
    int vertex_count() const { return vertex_count_; }
    unsigned vertex_array() const;

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    int index_count_ = 0;
    int vertex_count_ = 0;
};

}  // namespace tarvenza
