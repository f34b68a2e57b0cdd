/*
 * Draws the triangle list of the interface with one shader program, one vertex buffer and one GL
 * draw per batch. Draw creates the GL objects on first need through Prepare, rebuilds the list,
 * uploads all vertices at once and then binds a texture for each batch through TextureFor. That
 * method keeps GL copies of atlas pages and sprites, comparing version numbers to decide when to
 * upload again. The list has to be built before the textures are visited, since building it places
 * glyphs and loads sprites.
 */
#include "platform/uidraw/UiPass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <map>
#include <string>

#include "platform/services/Log.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/uidraw/UiSprites.h"
#include "platform/window/GlShader.h"

namespace engine {
namespace {

// Window pixels (y down) to clip space; the colour is straight alpha.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uDrawable;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uDrawable.x * 2.0 - 1.0, 1.0 - aPosition.y / uDrawable.y * 2.0, 0.0, 1.0);
}
)";

// Atlas pages read as white with their coverage as alpha (swizzled), sprites as they are, so one
// program draws rectangles, text and pictures alike.
const char* kFragmentShader = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Version 0 stands for content not yet uploaded; Draw also sets it to force a fresh upload.
struct UploadedTexture {
    GLuint name = 0;
    std::uint64_t version = 0;
};

GLuint NewTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is ever uploaded, and the default minifying filter expects mipmaps, without
    // which the texture would be incomplete. The new texture stays bound on return.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

}  // namespace

struct UiPass::Gl {
    GlShader shader;
    GLint drawableUniform = -1;
    GLint textureUniform = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    std::vector<UploadedTexture> pages;
    std::map<int, UploadedTexture> sprites;
    std::uint64_t atlasGeneration = 0;

    // Deleting GL names needs the context that created them to be current.
    ~Gl() {
        for (const UploadedTexture& t : pages) glDeleteTextures(1, &t.name);
        for (const auto& [index, t] : sprites) glDeleteTextures(1, &t.name);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

// The pointer sees through the transparent pixels of the pictures this pass draws.
UiPass::UiPass() {
    // This is a plain function address with no pointer to the pass, so it does not dangle once the
    // pass is gone.
    Image::SetSpriteAlphaSource(&UiSprites::LoadedAlphaAt);
}
// Defined here because unique_ptr needs the complete Gl type to delete it, and the header only
// declares it.
UiPass::~UiPass() = default;

// gl_ is set as the last step, so a non-null value means everything is ready. A failed build is
// remembered in failed_, which stops later frames from compiling and logging again.
bool UiPass::Prepare() {
    if (gl_) return true;
    if (failed_) return false;
    auto gl = std::make_unique<Gl>();
    std::string error;
    if (!gl->shader.Build("UI", kVertexShader, kFragmentShader, &error)) {
        Log::Error("The interface cannot be drawn: " + error);
        failed_ = true;
        return false;
    }
    gl->drawableUniform = gl->shader.Uniform("uDrawable");
    gl->textureUniform = gl->shader.Uniform("uTexture");
    glGenVertexArrays(1, &gl->vao);
    glGenBuffers(1, &gl->vbo);
    glBindVertexArray(gl->vao);
    // The buffer has to be bound before the attribute pointers are set, because each pointer call
    // records the buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes from 0..255 to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    gl_ = std::move(gl);
    return true;
}

// Leaves the returned texture bound for the draw that follows. A result of 0 tells Draw to skip
// the batch.
unsigned UiPass::TextureFor(const UiTexture& texture) {
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel row of 5
    // pixels would be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.kind == UiTexture::Kind::Atlas) {
        const GlyphAtlas& atlas = GlyphAtlas::Instance();
        const auto index = static_cast<std::size_t>(texture.index);
        // Textures are created for every page up to this one, so a vector index is always the page
        // number. If page 2 comes first, pages 0 and 1 get names too and are filled when a batch
        // uses them.
        if (index >= atlas.pages().size()) return 0;
        while (gl_->pages.size() <= index) gl_->pages.push_back(UploadedTexture{NewTexture(), 0});
        UploadedTexture& uploaded = gl_->pages[index];
        const AtlasPage& page = atlas.pages()[index];
        glBindTexture(GL_TEXTURE_2D, uploaded.name);
        if (uploaded.version != page.version) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.size, page.size, 0, GL_RED, GL_UNSIGNED_BYTE,
                         page.coverage.data());
            const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
            uploaded.version = page.version;
        }
        return uploaded.name;
    }
    const Texture& picture = UiSprites::TextureAt(texture.index);
    // A fresh entry has version 0 while sprite versions start at 1, so its first use uploads the
    // picture.
    auto [it, fresh] = gl_->sprites.try_emplace(texture.index);
    if (fresh) it->second.name = NewTexture();
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    const std::uint64_t version = UiSprites::VersionAt(texture.index);
    if (it->second.version != version) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.rgba.data());
        it->second.version = version;
    }
    return it->second.name;
}

bool UiPass::Draw(Runtime& runtime, int drawableWidth, int drawableHeight) {
    // Reset before the early returns, so a frame that draws nothing reports zero calls.
    lastDrawCalls_ = 0;
    if (drawableWidth <= 0 || drawableHeight <= 0) return true;
    if (!Prepare()) return false;
    list_.Build(runtime, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    if (list_.vertices().empty()) return true;
    // A fresh atlas reuses page numbers for other glyphs: upload every page again.
    if (GlyphAtlas::Instance().generation() != gl_->atlasGeneration) {
        for (UploadedTexture& t : gl_->pages) t.version = 0;
        gl_->atlasGeneration = GlyphAtlas::Instance().generation();
    }

    // These three switches are put back at the end. The blend function, viewport, array buffer and
    // texture bindings stay as this pass leaves them, so later drawing must set its own.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Clockwise radial fills wind their triangles the opposite way to quads, so culling would drop
    // one kind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives 0.5
    // + 1 × 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, drawableWidth, drawableHeight);

    gl_->shader.Use();
    glUniform2f(gl_->drawableUniform, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    glUniform1i(gl_->textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    // The whole list goes into one buffer, which is why each batch's first can be used as a vertex
    // offset directly.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.vertices().size() * sizeof(UiVertex)),
                 list_.vertices().data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : list_.batches()) {
        if (!TextureFor(batch.texture)) continue;
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++lastDrawCalls_;
    }
    glBindVertexArray(0);
    glUseProgram(0);

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    return true;
}

}  // namespace engine
