// One linked GLSL program. Shader bodies are written once in the subset that both desktop OpenGL 3.3
// ("330 core") and OpenGL ES 3.0 / WebGL 2 ("300 es") accept; the version line and the ES precision
// statements are a prefix chosen here, so the same text serves a later browser build.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace sb {

enum class GlslDialect { Desktop330, Es300 };

// The text put before every shader body of that dialect.
std::string GlslPrefix(GlslDialect dialect, bool fragment);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message under `name` and returns false.
    // Attribute locations are fixed by layout qualifiers in the bodies.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               GlslDialect dialect = GlslDialect::Desktop330);
    bool Valid() const { return program_ != 0; }
    uint32_t Id() const { return program_; }
    void Use() const;
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;

    static void Set(int location, float v);
    static void Set(int location, int v);
    static void Set(int location, Vector2 v);
    static void Set(int location, Vector3 v);
    static void Set(int location, Color c);
    static void Set(int location, const Matrix4& m);

private:
    void Release();
    uint32_t program_ = 0;
};

}  // namespace sb
