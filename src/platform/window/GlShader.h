#pragma once
#include <epoxy/gl.h>

#include <string>

namespace engine {

// A linked GL program. Sources are GLSL without the #version line: it is added here ("#version
// 330 core" on the desktop), so the same source serves GL 3.3 core and, later, GLSL ES 3.00.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(GlShader&& other) noexcept;
    GlShader& operator=(GlShader&& other) noexcept;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; on failure returns false, leaves no program and puts the stage and the
    // driver's info log into *error, prefixed with name.
    bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
               std::string* error);

    bool Valid() const { return program_ != 0; }
    GLuint Program() const { return program_; }
    void Use() const;
    // -1 when the program has no active uniform of that name (the driver may drop unused ones).
    GLint Uniform(const char* name) const;
    GLint Attribute(const char* name) const;

    static const char* VersionLine();

private:
    void Release();
    GLuint program_ = 0;
};

}  // namespace engine
