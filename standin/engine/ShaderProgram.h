#pragma once
// Shader programs and the per-use state of one: nothing is compiled or drawn. A program keeps its
// two source texts; its state keeps the uniform values set on it, so a test can read them back.

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <map>
#include <string>

namespace eng {

class ShaderProgram : public Ref {
public:
    // The engine's standard vertex shader for textured, coloured quads, without the
    // model-view-projection transform.
    static const char* const kPositionTextureColorNoMvp;

    // Autoreleased; null when either source is empty (it could not be compiled).
    static ShaderProgram* create(const std::string& vertex_source,
                                 const std::string& fragment_source);

    const std::string& vertex_source() const { return vertex_; }
    const std::string& fragment_source() const { return fragment_; }

private:
    ShaderProgram() = default;
    std::string vertex_;
    std::string fragment_;
};

// The uniforms of one use of a program.
class ShaderState : public Ref {
public:
    // Autoreleased; null without a program. The state retains its program.
    static ShaderState* create(ShaderProgram* program);
    ~ShaderState() override;

    ShaderProgram* program() const { return program_; }
    void set_uniform_float(const std::string& name, float value);
    void set_uniform_vec2(const std::string& name, const Vec2& value);
    // The values set, by uniform name (a float has y 0).
    const std::map<std::string, Vec2>& uniforms() const { return uniforms_; }

private:
    ShaderState() = default;
    ShaderProgram* program_ = nullptr;
    std::map<std::string, Vec2> uniforms_;
};

}  // namespace eng
