/*
 * Turns a pair of shader bodies into a linked program and writes its uniforms. Build compiles both
 * stages, links them and stores the program id only on success, so an id of 0 means there is no
 * program. Uniform looks up a location, and the Set overloads write to whichever program is
 * current, so Use has to come before them. Building, using and releasing a program need a current
 * OpenGL context.
 */
#include "backends/desktop/GlProgram.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/core/Log.h"

namespace sb {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 when there is no log; one byte is
    // kept even then.
    std::string text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
        text.pop_back();
    return text;
}

GLuint Compile(std::string_view name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    Log::Error("renderer: shader '" + std::string(name) + "' (" +
               (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// GLSL lets only comments and white space stand before the version line, so a shader body must not
// carry a version line of its own.
std::string GlslPrefix(GlslDialect dialect, bool fragment) {
    if (dialect == GlslDialect::Es300)
        return fragment ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                          "precision mediump sampler2DArray;\n"
                        : "#version 300 es\nprecision highp float;\n";
    return "#version 330 core\n";
}

GlProgram::~GlProgram() {
    Release();
}

// The source is left with id 0, so its destructor does not delete the program that moved here.
GlProgram::GlProgram(GlProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        Release();
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

void GlProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      GlslDialect dialect) {
    // The old program goes first: after a failed rebuild Valid is false, and the earlier shader
    // does not linger.
    Release();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, GlslPrefix(dialect, false) + std::string(vertexBody));
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, GlslPrefix(dialect, true) + std::string(fragmentBody));
    // Both stages have been compiled by now, so one Build logs the errors of both; the stage that
    // did compile is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached, the shader objects are freed now rather than with the program: the driver keeps each
    // one's compiled form while it is attached, and the linked program does not need them.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("renderer: shader '" + std::string(name) + "' does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

// A location of -1, as Uniform gives for a name the linker dropped, is skipped, so callers can set
// uniforms without checking each one.
void GlProgram::Set(int location, float v) {
    if (location >= 0) glUniform1f(location, v);
}
void GlProgram::Set(int location, int v) {
    if (location >= 0) glUniform1i(location, v);
}
void GlProgram::Set(int location, Vector2 v) {
    if (location >= 0) glUniform2f(location, v.x, v.y);
}
void GlProgram::Set(int location, Vector3 v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void GlProgram::Set(int location, Color c) {
    if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
void GlProgram::Set(int location, const Matrix4& m) {
    // GL_FALSE means no transposing: the 16 floats must already be stored column by column.
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

}  // namespace sb
