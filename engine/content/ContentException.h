#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

// A content error: its message names the file and the field path ("scenes/Boot.scene.json: objects[2].layer:
// ...").
class ContentException : public Exception
{
public:
    explicit ContentException(const std::string& message) : Exception(message), m_problem(message) {}
    ContentException(const std::string& file, const std::string& field, const std::string& problem)
        : Exception(file + (field.empty() ? std::string() : ": " + field) + ": " + problem), m_file(file),
          m_field(field), m_problem(problem)
    {
    }

    // The parts of the message (file and field are empty for the one-string form).
    const std::string& file() const { return m_file; }
    const std::string& field() const { return m_field; }
    const std::string& problem() const { return m_problem; }

private:
    std::string m_file;
    std::string m_field;
    std::string m_problem;
};

} // namespace engine
