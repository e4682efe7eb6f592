#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// A file or database operation that failed; the message names the path and the reason.
class IOError : public std::runtime_error
{
public:
    IOError(const std::string& message, std::filesystem::path path)
        : std::runtime_error(message), m_path(std::move(path))
    {
    }

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A path refused before anything is opened: it holds a NUL byte, or it climbs out of a folder it names
// ("saves/../../x"). A kind of IOError, so that callers handling file failures handle it too.
class InvalidPathError : public IOError
{
public:
    using IOError::IOError;
};

} // namespace engine
