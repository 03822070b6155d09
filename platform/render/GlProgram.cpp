/*
 * Builds a shader program in two steps and sets its uniforms by name. The constructor only issues
 * the compile and link commands; CheckLinked later asks for the result, reports errors and frees
 * the shader objects. Each uniform's location is fetched from the driver once and then remembered.
 */
#include "platform/render/GlProgram.h"

#include <cstring>

#include "platform/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace {
// The shaders are written in what GLSL 3.30 and GLSL ES 3.00 share; each target puts its own version
// line, and on ES the precisions it asks for, in front.
#ifdef __EMSCRIPTEN__
constexpr const char* prelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* prelude = "#version 330 core\n";
#endif

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    // The version line must come before everything else in a shader, so the prelude goes first;
    // the null lengths below mean both strings end at their zero byte.
    const char* parts[] = {prelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    return shader;
}

void ThrowUnlessCompiled(const std::string& name, GLenum kind, GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero character, so an empty log still reads as a valid string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    throw std::runtime_error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log.data());
}
}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) : _name(name) {
    _vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    _fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    _program = glCreateProgram();
    glAttachShader(_program, _vertex);
    glAttachShader(_program, _fragment);
    glLinkProgram(_program);
}

GlProgram::~GlProgram() {
    glDeleteShader(_vertex);
    glDeleteShader(_fragment);
    glDeleteProgram(_program);
}

void GlProgram::CheckLinked() {
    // A zero shader name marks a program already checked, so repeated calls do nothing.
    if (!_vertex)
        return;
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A shader that failed to compile also makes the link fail, so the compile logs are asked
        // first as the more precise cause.
        ThrowUnlessCompiled(_name, GL_VERTEX_SHADER, _vertex);
        ThrowUnlessCompiled(_name, GL_FRAGMENT_SHADER, _fragment);
        GLint length = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(_program, length, nullptr, log.data());
        throw std::runtime_error("shader " + _name + " does not link: " + log.data());
    }
    // The shaders are still attached, so OpenGL only marks them for deletion until the program
    // goes; the linked program keeps working.
    glDeleteShader(_vertex);
    glDeleteShader(_fragment);
    // Zero makes the destructor's deletes of these names harmless.
    _vertex = _fragment = 0;
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

int GlProgram::Location(const char* uniform) {
    // A program has a dozen uniforms at most: a short scan beats hashing a string made for every call.
    for (const auto& [name, location] : _locations) {
        if (std::strcmp(name, uniform) == 0)
            return location;
    }
    // Growing a deque at its end leaves existing strings in place, so the pointers kept in
    // _locations stay valid; a vector could move them.
    _names.emplace_back(uniform);
    int location = glGetUniformLocation(_program, uniform);
    // A name the program lacks is remembered as -1, which the glUniform calls silently ignore.
    _locations.emplace_back(_names.back().c_str(), location);
    return location;
}

// Like the other overloads, this writes to the program currently in use, so call Use first.
void GlProgram::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, glm::ivec2 value) {
    glUniform2iv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, glm::vec2 value) {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, glm::vec3 value) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, glm::vec4 value) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat3& value) {
    // GL_FALSE means no transposing: glm already stores matrices by column, as OpenGL expects.
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
