#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

// A content error: its message names the file and the field path ("scenes/Boot.scene.json: objects[2].layer: ...").
class ContentException : public Exception
{
public:
    explicit ContentException(const std::string& message) : Exception(message) {}
    ContentException(const std::string& file, const std::string& field, const std::string& problem)
        : Exception(file + (field.empty() ? std::string() : ": " + field) + ": " + problem)
    {
    }
};

} // namespace engine
