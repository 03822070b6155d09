#pragma once

#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

// A linked OpenGL shader program and its uniforms by name. Needs a current OpenGL 3.3 or WebGL 2 context;
// sources come without a version line (each target adds its own). The driver compiles and links in its
// own time: asking how that went waits for it, so the asking is a step of its own.
class GlProgram {
public:
    // Hands the sources to the driver to compile and link.
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Waits for the driver to link the program; throws std::runtime_error with the driver's log when a
    // shader does not compile or the program does not link.
    void CheckLinked();

    void Use() const;
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, glm::ivec2 value);
    void Set(const char* uniform, glm::vec2 value);
    void Set(const char* uniform, glm::vec3 value);
    void Set(const char* uniform, glm::vec4 value);
    void Set(const char* uniform, const glm::mat3& value);
    void Set(const char* uniform, const glm::mat4& value);

private:
    int Location(const char* uniform);

    unsigned int _program = 0;
    unsigned int _vertex = 0;    // until checked, for its log
    unsigned int _fragment = 0;  // until checked, for its log
    std::string _name;
    std::deque<std::string> _names;                       // the uniforms asked for, kept where they are
    std::vector<std::pair<const char*, int>> _locations;  // each name's text in _names, and its location
};
