#pragma once

#include <filesystem>

namespace engine {

// The folder where the game keeps what must persist between runs (saves, preferences, logs).
class DataFolder
{
public:
    // $XDG_DATA_HOME/vexmoor when XDG_DATA_HOME is an absolute path, else ~/.local/share/vexmoor.
    // Throws InvalidOperationException when neither the variable nor a home folder can be found. Creates
    // nothing.
    static std::filesystem::path Default();
};

} // namespace engine
