#pragma once
// OpenGL shader programs; included only by the renderer's own sources.
#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <string>

namespace eng::gl {

// A linked program and the locations of its uniforms by name.
struct Program {
    struct Uniform {
        GLint location = -1;
        GLenum type = 0;
    };
    GLuint name = 0;
    std::map<std::string, Uniform> uniforms;
    GLint location(const std::string& uniform) const {
        auto it = uniforms.find(uniform);
        return it == uniforms.end() ? -1 : it->second.location;
    }
};

// Compiles NAME.vert and NAME.frag from the folder; throws std::runtime_error
// with the compiler's log.
Program loadProgram(const std::filesystem::path& folder, const std::string& name);
void deleteProgram(Program& program);

}  // namespace eng::gl
