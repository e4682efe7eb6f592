#include "engine/audio/AudioCatalogue.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads one JSON object, checking every field it is asked for and rejecting fields nobody asked for.
class ObjectReader
{
public:
    ObjectReader(const Json& object, std::string source, std::string field)
        : m_object(object), m_source(std::move(source)), m_field(std::move(field))
    {
        if (!m_object.is_object()) Fail(m_field, "must be an object");
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const
    {
        std::string message = m_source + ": ";
        message += field.empty() ? std::string("catalogue") : field;
        message += ": ";
        message += what;
        throw AudioContentException(message);
    }

    std::string Path(std::string_view key) const
    {
        return m_field.empty() ? std::string(key) : m_field + "." + std::string(key);
    }

    const Json* Find(std::string_view key) const
    {
        auto found = m_object.find(key);
        return found == m_object.end() ? nullptr : &*found;
    }

    std::string String(std::string_view key) const
    {
        const Json* value = Find(key);
        if (!value) Fail(Path(key), "is missing");
        if (!value->is_string()) Fail(Path(key), "must be a string");
        return value->get<std::string>();
    }

    std::string String(std::string_view key, std::string fallback) const
    {
        return Find(key) ? String(key) : fallback;
    }

    float Number(std::string_view key) const
    {
        const Json* value = Find(key);
        if (!value) Fail(Path(key), "is missing");
        if (!value->is_number()) Fail(Path(key), "must be a number");
        double number = value->get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            Fail(Path(key), "must be a finite number");
        return static_cast<float>(number);
    }

    float Number(std::string_view key, float fallback) const { return Find(key) ? Number(key) : fallback; }

    bool Bool(std::string_view key, bool fallback) const
    {
        const Json* value = Find(key);
        if (!value) return fallback;
        if (!value->is_boolean()) Fail(Path(key), "must be true or false");
        return value->get<bool>();
    }

    const Json& Array(std::string_view key) const
    {
        static const Json s_empty = Json::array();
        const Json* value = Find(key);
        if (!value) return s_empty;
        if (!value->is_array()) Fail(Path(key), "must be an array");
        return *value;
    }

    void OnlyFields(std::initializer_list<std::string_view> known) const
    {
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            bool isKnown = false;
            for (std::string_view name : known)
                isKnown = isKnown || it.key() == name;
            if (!isKnown)
                Fail(Path(it.key()),
                     "is not a field of " + (m_field.empty() ? std::string("the catalogue") : m_field));
        }
    }

private:
    const Json& m_object;
    std::string m_source;
    std::string m_field;
};

std::string Indexed(std::string_view array, std::size_t index)
{
    return std::string(array) + "[" + std::to_string(index) + "]";
}

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::string ParentPath(std::string_view bus)
{
    std::size_t slash = bus.rfind('/');
    std::string parent(bus.substr(0, slash + 1));
    // "Bus:/Volume" -> "Bus:/"; "Bus:/Volume/Sfx" -> "Bus:/Volume".
    if (parent.size() > AudioCatalogue::MASTER_BUS.size()) parent.pop_back();
    return parent;
}

} // namespace

const ParameterDescription* EventDescription::FindParameter(std::string_view name) const
{
    for (const ParameterDescription& parameter : parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

AudioCatalogue::AudioCatalogue()
{
    m_buses.emplace_back(MASTER_BUS);
    m_busParents.push_back(-1);
}

AudioCatalogue AudioCatalogue::FromText(std::string_view text, std::string_view sourceName)
{
    const std::string source(sourceName);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        throw AudioContentException(source + ": not valid JSON: " + error.what());
    }

    AudioCatalogue catalogue;
    ObjectReader top(root, source, "");
    top.OnlyFields({"banks", "buses", "events"});

    const Json& banks = top.Array("banks");
    for (std::size_t i = 0; i < banks.size(); ++i) {
        std::string field = Indexed("banks", i);
        if (!banks[i].is_string() || banks[i].get<std::string>().empty())
            top.Fail(field, "must be a non-empty string");
        std::string name = banks[i].get<std::string>();
        if (catalogue.HasBank(name)) top.Fail(field, "repeats the bank " + Quoted(name));
        catalogue.m_banks.push_back(std::move(name));
    }

    const Json& buses = top.Array("buses");
    for (std::size_t i = 0; i < buses.size(); ++i) {
        std::string field = Indexed("buses", i);
        if (!buses[i].is_string()) top.Fail(field, "must be a string");
        std::string path = buses[i].get<std::string>();
        if (!path.starts_with(MASTER_BUS) || path.size() == MASTER_BUS.size() || path.ends_with('/') ||
            path.find("//") != std::string::npos)
            top.Fail(field, Quoted(path) + " must be a bus path below \"Bus:/\", such as \"Bus:/Volume\"");
        if (catalogue.FindBus(path) >= 0) top.Fail(field, "repeats the bus " + Quoted(path));
        catalogue.m_buses.push_back(std::move(path));
    }
    for (std::size_t i = 1; i < catalogue.m_buses.size(); ++i) {
        std::string parent = ParentPath(catalogue.m_buses[i]);
        int parentIndex = catalogue.FindBus(parent);
        if (parentIndex < 0)
            top.Fail(Indexed("buses", i - 1), "the parent bus " + Quoted(parent) + " of " +
                                                  Quoted(catalogue.m_buses[i]) + " is not declared");
        catalogue.m_busParents.push_back(parentIndex);
    }

    const Json& events = top.Array("events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        ObjectReader reader(events[i], source, Indexed("events", i));
        reader.OnlyFields({"path", "length", "looping", "is3D", "fadeOut", "bus", "parameters"});
        auto event = std::make_shared<EventDescription>();
        event->path = reader.String("path");
        if (!event->path.starts_with("event:/") || event->path.size() == 7)
            reader.Fail(reader.Path("path"),
                        Quoted(event->path) + " must be an event path such as \"event:/Sounds/UI/Counter\"");
        if (catalogue.FindEvent(event->path))
            reader.Fail(reader.Path("path"), "repeats the event " + Quoted(event->path));
        event->length = reader.Number("length");
        if (event->length < 0.0f) reader.Fail(reader.Path("length"), "must not be negative");
        event->looping = reader.Bool("looping", false);
        event->is3D = reader.Bool("is3D", false);
        event->fadeOut = reader.Number("fadeOut", event->fadeOut);
        if (event->fadeOut < 0.0f) reader.Fail(reader.Path("fadeOut"), "must not be negative");
        event->bus = reader.String("bus", std::string(MASTER_BUS));
        if (catalogue.FindBus(event->bus) < 0)
            reader.Fail(reader.Path("bus"),
                        "names the bus " + Quoted(event->bus) + ", which is not declared");

        const Json& parameters = reader.Array("parameters");
        for (std::size_t p = 0; p < parameters.size(); ++p) {
            ObjectReader parameterReader(parameters[p], source, reader.Path(Indexed("parameters", p)));
            parameterReader.OnlyFields({"name", "min", "max", "default"});
            ParameterDescription parameter;
            parameter.name = parameterReader.String("name");
            if (parameter.name.empty())
                parameterReader.Fail(parameterReader.Path("name"), "must not be empty");
            if (event->FindParameter(parameter.name))
                parameterReader.Fail(parameterReader.Path("name"),
                                     "repeats the parameter " + Quoted(parameter.name));
            parameter.minimum = parameterReader.Number("min");
            parameter.maximum = parameterReader.Number("max");
            if (parameter.minimum > parameter.maximum)
                parameterReader.Fail(parameterReader.Path("min"), "must not be greater than max");
            parameter.defaultValue = parameterReader.Number("default", parameter.minimum);
            if (parameter.defaultValue < parameter.minimum || parameter.defaultValue > parameter.maximum)
                parameterReader.Fail(parameterReader.Path("default"), "must lie between min and max");
            event->parameters.push_back(std::move(parameter));
        }
        catalogue.m_events.push_back(std::move(event));
    }
    return catalogue;
}

AudioCatalogue AudioCatalogue::FromFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw AudioContentException(file.string() + ": the audio catalogue file cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return FromText(text.str(), file.string());
}

bool AudioCatalogue::HasBank(std::string_view name) const
{
    for (const std::string& bank : m_banks)
        if (bank == name) return true;
    return false;
}

int AudioCatalogue::FindBus(std::string_view path) const
{
    for (std::size_t i = 0; i < m_buses.size(); ++i)
        if (m_buses[i] == path) return static_cast<int>(i);
    return -1;
}

int AudioCatalogue::ParentBus(int bus) const
{
    if (bus < 0 || static_cast<std::size_t>(bus) >= m_busParents.size()) return -1;
    return m_busParents[static_cast<std::size_t>(bus)];
}

const EventDescription* AudioCatalogue::FindEvent(std::string_view path) const
{
    for (const auto& event : m_events)
        if (event->path == path) return event.get();
    return nullptr;
}

} // namespace engine
