#include "engine/render/gl/gl_program.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace eng::gl {
namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the shader " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

GLuint compile(GLenum kind, const std::string& source, const std::string& what) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(length > 1 ? length : 1);
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(what + ": " + log.data());
    }
    return shader;
}

}  // namespace

Program loadProgram(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
        throw std::runtime_error("not a shader name: " + name);
    GLuint vs = compile(GL_VERTEX_SHADER, readText(folder / (name + ".vert")), name + ".vert");
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, readText(folder / (name + ".frag")), name + ".frag");
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    Program p;
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glBindAttribLocation(p.name, 0, "aPosition");
    glBindAttribLocation(p.name, 1, "aTexCoord");
    glBindAttribLocation(p.name, 2, "aColor");
    glLinkProgram(p.name);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.name, sizeof log, nullptr, log);
        glDeleteProgram(p.name);
        throw std::runtime_error("shader " + name + ": " + log);
    }
    GLint count = 0;
    glGetProgramiv(p.name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniform[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.name, static_cast<GLuint>(i), sizeof uniform, nullptr, &size, &type,
                           uniform);
        p.uniforms[uniform] = {glGetUniformLocation(p.name, uniform), type};
    }
    return p;
}

void deleteProgram(Program& program) {
    if (program.name) glDeleteProgram(program.name);
    program = {};
}

}  // namespace eng::gl
