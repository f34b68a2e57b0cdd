/*
 * Builds a GL program from two GLSL sources and owns it through its program id, where 0 means
 * none. Build compiles both stages, links them and keeps the program only if every step succeeded;
 * Use, Uniform and Attribute then work on that id. Building, using and releasing a program need
 * its GL context to be current.
 */
#include "platform/window/GlShader.h"

#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so 1 still means an empty log.
    if (length <= 1) return "(the driver gave no log)";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string log(text.data());
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == ' ')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const std::string full = std::string(GlShader::VersionLine()) + source;
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    if (error)
        *error = name + ": the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader does not compile: " + InfoLog(shader, false);
    // A failed shader is deleted here, after its log was read; a shader that is returned belongs
    // to the caller.
    glDeleteShader(shader);
    return 0;
}

}  // namespace

const char* GlShader::VersionLine() {
    return "#version 330 core\n";
}

GlShader::~GlShader() {
    Release();
}

GlShader::GlShader(GlShader&& other) noexcept : program_(other.program_) {
    // Zeroing the source leaves one owner, so the program is not deleted twice.
    other.program_ = 0;
}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
    if (this != &other) {
        Release();
        program_ = other.program_;
        other.program_ = 0;
    }
    return *this;
}

void GlShader::Release() {
    if (program_ != 0) glDeleteProgram(program_);
    program_ = 0;
}

bool GlShader::Build(const std::string& name, const std::string& vertexSource,
                     const std::string& fragmentSource, std::string* error) {
    // The old program goes first, so a failed rebuild leaves none rather than the previous one.
    Release();
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (vertex == 0) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The linked program keeps its own executable. Without the detach, the deleted shaders would
    // live on until the program goes.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = name + ": the program does not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void GlShader::Use() const {
    glUseProgram(program_);
}

GLint GlShader::Uniform(const char* name) const {
    return program_ != 0 ? glGetUniformLocation(program_, name) : -1;
}

// GL ignores a uniform set at location -1, but not a vertex attribute at that index, so callers
// must check this result before using it.
GLint GlShader::Attribute(const char* name) const {
    return program_ != 0 ? glGetAttribLocation(program_, name) : -1;
}

}  // namespace engine
