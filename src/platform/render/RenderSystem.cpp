/*
 * Draws a planned frame with OpenGL. Draw has the plan made from the running scene, and Submit
 * carries it out: it uploads the instance matrices in one go, renders the shadow map, draws sky,
 * opaque and translucent batches, and copies the image to the window if it was drawn offscreen. Gl
 * holds what lasts between frames, such as programs, cached meshes and textures, the instance
 * buffer and the render targets, and fills it on demand. The GL context must be current for
 * drawing and for destruction.
 */
#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>

#include "platform/core/Runtime.h"
#include "platform/render/GlMesh.h"
#include "platform/render/GlShadowMap.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderShaders.h"
#include "platform/services/Log.h"
#include "platform/window/GlShader.h"

namespace engine {
namespace {

// A shader program with its uniform locations, looked up once after the build. GL ignores a value
// set on location -1, so an unfilled slot does no harm.
struct ProgramSlots {
    GlShader shader;
    GLint viewProjection = -1, lightViewProjection = -1, color = -1, textured = -1, texture = -1,
          shadows = -1, shadowMap = -1, shadowTexel = -1, lightDirection = -1, lightColor = -1, ambient = -1,
          reflection = -1, reflectionStrength = -1, unlit = -1, eyePosition = -1, fog = -1, fogColor = -1,
          fogRange = -1;
    bool Build(const char* name, const char* vertex, const char* fragment, std::string* error) {
        if (!shader.Build(name, vertex, fragment, error)) return false;
        const auto at = [this](const char* uniform) { return shader.Uniform(uniform); };
        viewProjection = at("uViewProjection");
        lightViewProjection = at("uLightViewProjection");
        color = at("uColor");
        textured = at("uTextured");
        texture = at("uTexture");
        shadows = at("uShadows");
        shadowMap = at("uShadowMap");
        shadowTexel = at("uShadowTexel");
        lightDirection = at("uLightDirection");
        lightColor = at("uLightColor");
        ambient = at("uAmbient");
        reflection = at("uReflection");
        reflectionStrength = at("uReflectionStrength");
        unlit = at("uUnlit");
        eyePosition = at("uEyePosition");
        fog = at("uFog");
        fogColor = at("uFogColor");
        fogRange = at("uFogRange");
        return true;
    }
};

// An offscreen image: colour and depth, multisampled or not.
struct Target {
    // Renderbuffers, since these images are only drawn to and blitted, not sampled.
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    // Resetting to zero names and sizes makes a second call harmless and the next Ensure build
    // afresh.
    void Release() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }
    // Rebuilds only when size or sample count changes. withDepth is not compared, so a target must
    // be asked for with the same value each time. A fresh framebuffer is left bound but a reused
    // one is not, so callers bind it themselves.
    void Ensure(int w, int h, int s, bool withDepth) {
        if (framebuffer && width == w && height == h && samples == s) return;
        Release();
        width = w;
        height = h;
        samples = s;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        const auto attach = [&](GLuint& buffer, GLenum format, GLenum attachment) {
            glGenRenderbuffers(1, &buffer);
            glBindRenderbuffer(GL_RENDERBUFFER, buffer);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
        };
        attach(color, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        if (withDepth) attach(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    }
};

void SetColor(GLint slot, const Color& c) {
    glUniform3f(slot, c.r, c.g, c.b);
}

}  // namespace

struct RenderSystem::Gl {
    // A failed build is remembered, so the shaders are not compiled again every frame, and
    // reported keeps the log to one message.
    bool ready = false;
    bool failed = false;
    bool reported = false;
    ProgramSlots scene, depth;
    // Entries stay until Gl is destroyed and carry no version, unlike the textures below: the
    // first upload under an id is the one that is drawn.
    std::map<std::uint32_t, GlMesh> meshes;  // by mesh id
    struct GlTexture {
        GLuint name = 0;
        std::uint32_t version = 0;  // the material's texture version it was made from
    };
    std::map<std::uint32_t, GlTexture> textures;  // by material id
    GLuint instances = 0;
    std::size_t instanceCapacity = 0;  // matrices
    GlShadowMap shadowMap;
    Target sceneTarget, resolveTarget;

    ~Gl() {
        for (auto& [id, m] : meshes) m.Release();
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
        if (instances) glDeleteBuffers(1, &instances);
        shadowMap.Release();
        sceneTarget.Release();
        resolveTarget.Release();
    }

    // Runs at the first frame rather than in the constructor. Later calls after a failure leave
    // the error text as it was.
    bool Setup(std::string* error) {
        if (ready) return true;
        if (failed) return false;
        using namespace render_shaders;
        if (!scene.Build("scene", kSceneVertex, kSceneFragment, error) ||
            !depth.Build("shadow depth", kDepthVertex, kDepthFragment, error)) {
            failed = true;
            return false;
        }
        glGenBuffers(1, &instances);
        ready = true;
        return true;
    }

    const GlMesh& MeshFor(const Mesh& mesh) {
        auto it = meshes.find(mesh.id());
        if (it == meshes.end()) it = meshes.emplace(mesh.id(), GlMesh::Upload(mesh)).first;
        return it->second;
    }

    // Makes the texture on first use and again when the material's version moves on: an entry made
    // from version 3 is deleted once the material says 4. Returns 0 for a material without a
    // picture.
    GLuint TextureFor(const Material& material) {
        auto it = textures.find(material.id());
        if (it != textures.end() && it->second.version != material.textureVersion()) {
            glDeleteTextures(1, &it->second.name);
            textures.erase(it);
            it = textures.end();
        }
        if (it != textures.end()) return it->second.name;
        const Texture* picture = material.texture();
        if (!picture) return 0;
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->rgba.data());
        // The minifying filter below reads mip levels; without them the texture would be
        // incomplete and could not be sampled properly.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        textures[material.id()] = {t, material.textureVersion()};
        return t;
    }

    // Puts the matrices of all batches into one buffer, which each batch then reads from its own
    // offset. Capacity at least doubles when it grows, so 101 matrices in a buffer for 100 make
    // room for 200, and it does not shrink.
    void UploadInstances(const std::vector<Matrix4>& matrices) {
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        if (matrices.size() > instanceCapacity) {
            instanceCapacity = std::max<std::size_t>(matrices.size(), instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Matrix4)),
                         nullptr, GL_DYNAMIC_DRAW);
        }
        if (!matrices.empty())
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(matrices.size() * sizeof(Matrix4)),
                            matrices.data());
    }

    // Binds the mesh with its instance matrices starting at `first`; returns its index count.
    GLsizei BindBatch(const Mesh& mesh, std::uint32_t first) {
        const GlMesh& m = MeshFor(mesh);
        // glDrawElementsInstanced has no argument for a first instance, so the offset goes into
        // the binding.
        m.Bind(instances, first);
        return m.indexCount;
    }
};

RenderSystem::RenderSystem() : gl_(std::make_unique<Gl>()) {}
// Defined here, where Gl is a complete type, as unique_ptr needs to delete it.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::Draw(Runtime& runtime, int drawableWidth, int drawableHeight,
                        const RenderQuality& quality) {
    return Submit(PlanFrame(runtime, drawableWidth, drawableHeight, quality), drawableWidth, drawableHeight,
                  quality);
}

// Takes no Runtime: the scene reaches it through the plan, whose meshes and materials must stay
// alive until it returns. False means that the window was only cleared.
bool RenderSystem::Submit(const FramePlan& plan, int drawableWidth, int drawableHeight,
                          const RenderQuality& asked) {
    // Only the sample count is read from this below; image and shadow map sizes come from the
    // plan.
    const RenderQuality quality = ClampQuality(asked);
    stats_ = {};
    stats_.culled = plan.culled;
    Gl& gl = *gl_;
    if (!gl.Setup(&error_)) {
        if (!gl.reported) Log::Error("The renderer cannot draw: " + error_);
        gl.reported = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(plan.clearColor.r, plan.clearColor.g, plan.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return false;
    }
    gl.UploadInstances(plan.instances);
    // The null pointer is offset 0 in the bound index buffer, so BindBatch must come first.
    const auto draw = [this](GLsizei indexCount, std::uint32_t count) {
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats_.drawCalls;
    };

    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask too, so it has to be on before the clears below.
    glDepthMask(GL_TRUE);

    if (plan.shadows) {
        gl.shadowMap.Ensure(plan.shadowMapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.shadowMap.framebuffer);
        glViewport(0, 0, plan.shadowMapSize, plan.shadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the light, more on steep faces, so that lit surfaces
        // do not shadow themselves. It must be off again before the scene pass.
        glPolygonOffset(2.0f, 4.0f);
        gl.depth.shader.Use();
        glUniformMatrix4fv(gl.depth.viewProjection, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
        for (const DrawBatch& batch : plan.shadowBatches)
            draw(gl.BindBatch(*batch.mesh, batch.first), batch.count);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Nothing has been drawn before the shadow pass, so the total so far is its share.
        stats_.shadowDrawCalls = stats_.drawCalls;
    }

    // Straight into the window unless the image is scaled or multisampled.
    const bool offscreen =
        plan.width != drawableWidth || plan.height != drawableHeight || quality.antiAliasing > 0;
    // A 640x360 plan for a 1280x720 window goes offscreen, and so does a full-size one with 4
    // samples.
    if (offscreen) {
        gl.sceneTarget.Ensure(plan.width, plan.height, quality.antiAliasing, true);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.sceneTarget.framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, plan.width, plan.height);
    glClearColor(plan.clearColor.r, plan.clearColor.g, plan.clearColor.b, 1.0f);
    // Clears the whole image, as glClear ignores the viewport. Areas outside the camera's
    // rectangle, or everything without a camera, keep this colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (plan.camera) {
        glViewport(plan.viewportX, plan.viewportY, plan.viewportWidth, plan.viewportHeight);
        const Matrix4 viewProjection = plan.projection * plan.view;
        const auto bindMaterial = [&gl](const ProgramSlots& p, const Material& material) {
            glUniform4f(p.color, material.color.r, material.color.g, material.color.b, material.color.a);
            const GLuint texture = gl.TextureFor(material);
            glUniform1i(p.textured, texture != 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
        };
        const ProgramSlots& s = gl.scene;
        s.shader.Use();
        glUniformMatrix4fv(s.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniformMatrix4fv(s.lightViewProjection, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
        glUniform3f(s.lightDirection, plan.lightDirection.x, plan.lightDirection.y, plan.lightDirection.z);
        SetColor(s.lightColor, plan.lightColor);
        SetColor(s.ambient, plan.ambientColor);
        SetColor(s.reflection, plan.reflectionColor);
        glUniform1f(s.reflectionStrength, plan.reflectionStrength);
        glUniform3f(s.eyePosition, plan.eyePosition.x, plan.eyePosition.y, plan.eyePosition.z);
        glUniform1i(s.fog, plan.fog);
        SetColor(s.fogColor, plan.fogColor);
        glUniform2f(s.fogRange, plan.fogStartM, plan.fogEndM);
        glUniform1i(s.texture, 0);
        // A sampler takes a unit number, not a texture name. The two must differ even without
        // shadows, as GL refuses to draw when samplers of different types share a unit.
        glUniform1i(s.shadowMap, 1);
        glUniform1i(s.shadows, plan.shadows);
        if (plan.shadows) {
            glUniform1f(s.shadowTexel, 1.0f / static_cast<float>(plan.shadowMapSize));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, gl.shadowMap.texture);
        }
        if (plan.sky) {
            // Seen from inside, behind everything, and no light falls on it.
            glUniform1i(s.unlit, 1);
            bindMaterial(s, *plan.sky);
            // Depth stays at its cleared value, so the scene covers the sky whatever the size of
            // the sphere. Culling is still off here, or its inside would vanish.
            glDepthMask(GL_FALSE);
            draw(gl.BindBatch(*PrimitiveMesh(PrimitiveType::Sphere), plan.skyInstance), 1);
            glDepthMask(GL_TRUE);
            glUniform1i(s.unlit, 0);
        }

        // Triangles wind counter-clockwise seen from outside; the view's z flip makes that clockwise
        // on screen. Culling the far side keeps a see-through box one layer thick.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        // Null at first, so the first batch binds its material even if the sky just used it.
        // Batches in a row with the same material bind it once: A, A, B takes two binds.
        const Material* bound = nullptr;
        const auto drawBatches = [&](const std::vector<DrawBatch>& batches) {
            for (const DrawBatch& batch : batches) {
                if (batch.material != bound) bindMaterial(s, *batch.material);
                bound = batch.material;
                draw(gl.BindBatch(*batch.mesh, batch.first), batch.count);
                stats_.instances += static_cast<int>(batch.count);
            }
        };
        drawBatches(plan.opaque);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent surfaces still test against the opaque depth but write none, so they do not
        // hide each other. Blending depends on order, and they are drawn in the plan's.
        glDepthMask(GL_FALSE);
        drawBatches(plan.translucent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Keeps later buffer bindings from changing the last mesh's vertex array.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);

    if (offscreen) {
        GLuint source = gl.sceneTarget.framebuffer;
        // A multisampled image resolves at its own size before it is scaled to the window.
        if (quality.antiAliasing > 0 && (plan.width != drawableWidth || plan.height != drawableHeight)) {
            // GL allows no scaling in a blit from a multisampled image, hence this step between.
            // At equal sizes the blit to the window resolves by itself.
            gl.resolveTarget.Ensure(plan.width, plan.height, 0, false);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.resolveTarget.framebuffer);
            glBlitFramebuffer(0, 0, plan.width, plan.height, 0, 0, plan.width, plan.height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = gl.resolveTarget.framebuffer;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(
            0, 0, plan.width, plan.height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
            plan.width == drawableWidth && plan.height == drawableHeight ? GL_NEAREST : GL_LINEAR);
    }
    // Leaves the window bound at full size without depth test or culling for what is drawn next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    return true;
}

}  // namespace engine
