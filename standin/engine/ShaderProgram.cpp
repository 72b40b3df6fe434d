/*
 * Keeps shader source texts and uniform values as plain reference-counted objects. A program takes
 * its two sources at creation, and a state made from it holds one reference until the state is
 * destroyed, so the program cannot go away while a state points at it. Both factories give null on
 * bad input or failed allocation.
 */
#include "engine/ShaderProgram.h"

#include <new>

namespace eng {

// Positions pass through untouched, so vertices must already be in clip space.
const char* const ShaderProgram::kPositionTextureColorNoMvp =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

ShaderProgram* ShaderProgram::create(const std::string& vertex_source,
                                     const std::string& fragment_source) {
    if (vertex_source.empty() || fragment_source.empty()) return nullptr;
    auto* program = new (std::nothrow) ShaderProgram();
    if (!program) return nullptr;
    program->vertex_ = vertex_source;
    program->fragment_ = fragment_source;
    program->autorelease();
    return program;
}

ShaderState* ShaderState::create(ShaderProgram* program) {
    if (!program) return nullptr;
    auto* state = new (std::nothrow) ShaderState();
    if (!state) return nullptr;
    program->retain();
    state->program_ = program;
    state->autorelease();
    return state;
}

ShaderState::~ShaderState() {
    if (program_) program_->release();
}

// Both setters write to one map, so the later call for a name wins: 0.5 is kept as (0.5, 0).
void ShaderState::set_uniform_float(const std::string& name, float value) {
    uniforms_[name] = Vec2(value, 0);
}

void ShaderState::set_uniform_vec2(const std::string& name, const Vec2& value) {
    uniforms_[name] = value;
}

}  // namespace eng
