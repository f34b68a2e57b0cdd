/*
 * Copies a mesh into GL buffers under one vertex array, then aims its matrix attributes at a
 * shared instance buffer before a draw. Every method needs a current GL context.
 */
#include "platform/render/GlMesh.h"

#include <cstddef>

#include "platform/render/RenderMath.h"

namespace engine {

GlMesh GlMesh::Upload(const Mesh& mesh) {
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint slot, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    // A matrix fills four vec4 slots, and the divisor moves them on once per instance, not per
    // vertex. Their pointers are left to Bind, which knows the instance buffer.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribDivisor(3 + column, 1);
    }
    glGenBuffers(1, &m.indices);
    // The vertex array records this binding, so it must still be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh.indices().size());
    glBindVertexArray(0);
    return m;
}

// GL ignores the name 0, so releasing an empty or already released mesh does nothing.
void GlMesh::Release() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
    *this = {};
}

void GlMesh::Bind(GLuint instanceBuffer, std::uint32_t first) const {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The batch's start becomes a byte offset: with 64-byte matrices, first = 10 starts at 640,
    // and column 2 at 672.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Matrix4);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
}

}  // namespace engine
