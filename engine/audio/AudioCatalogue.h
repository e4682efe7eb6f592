#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentException.h"

namespace engine {

// A content error in an audio catalogue; the message names the file and the field.
class AudioContentException : public ContentException
{
public:
    explicit AudioContentException(const std::string& message) : ContentException(message) {}
    AudioContentException(const std::string& file, const std::string& field, const std::string& problem)
        : ContentException(file, field, problem)
    {
    }
};

// One named parameter of an event, with its range and the value a new instance starts with.
struct ParameterDescription
{
    std::string name;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
};

// One authored event, addressed by its path ("event:/Sounds/UI/Button Generic").
struct EventDescription
{
    std::string path;
    // Seconds; a non-looping event stops by itself once it has played this long.
    float length = 0.0f;
    bool looping = false;
    bool is3D = false;
    // Seconds an instance stays stopping after a stop that allows fade-out.
    float fadeOut = 0.1f;
    // The mixer bus the event plays through; the master bus when the content names none.
    std::string bus = "Bus:/";
    std::vector<ParameterDescription> parameters;

    // Null when the event has no parameter of that name.
    const ParameterDescription* FindParameter(std::string_view name) const;
};

// The authored audio content: the sound banks that can be loaded, the mixer buses and the events.
// Buses are paths under the master bus "Bus:/" ("Bus:/Volume", "Bus:/Volume/Sfx"); a bus's parent is
// the path before its last "/". The master bus always exists and comes first.
class AudioCatalogue
{
public:
    static constexpr std::string_view MASTER_BUS = "Bus:/";

    // An empty catalogue: the master bus only.
    AudioCatalogue();

    // Parses the catalogue's JSON. `sourceName` names the content in error messages.
    static AudioCatalogue FromText(std::string_view text, std::string_view sourceName = "<text>");
    static AudioCatalogue FromFile(const std::filesystem::path& file);

    const std::vector<std::string>& banks() const { return m_banks; }
    const std::vector<std::string>& buses() const { return m_buses; }
    const std::vector<std::shared_ptr<const EventDescription>>& events() const { return m_events; }

    bool HasBank(std::string_view name) const;
    // Index into buses(), or -1.
    int FindBus(std::string_view path) const;
    // Index of the bus's parent in buses(); -1 for the master bus.
    int ParentBus(int bus) const;
    // Null when no event has that path.
    const EventDescription* FindEvent(std::string_view path) const;

private:
    std::vector<std::string> m_banks;
    std::vector<std::string> m_buses;
    std::vector<int> m_busParents;
    std::vector<std::shared_ptr<const EventDescription>> m_events;
};

} // namespace engine
