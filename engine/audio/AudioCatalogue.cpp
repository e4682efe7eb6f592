/*
 * Reads the authored audio content from JSON into a catalogue and answers lookups by name or path.
 * FromFile loads the text and passes it to FromText, which reads banks, then buses, then events,
 * since each event has to name a bus already known. The first problem found is thrown with its
 * source and field, so a half-read catalogue never reaches the caller. Buses and their parents sit
 * in two parallel vectors that share one index, with the master bus at 0. Lookups are linear
 * searches with exact comparison, and the parser uses the same ones to detect duplicates.
 */
#include "engine/audio/AudioCatalogue.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/detail/JsonFieldReader.h"
#include "engine/content/detail/JsonText.h"

namespace engine {

namespace {

using Json = JsonFieldReader::Json;

// Given as the raise hook to both the text parser and the field readers, so syntax errors and
// field errors reach the caller as the same exception type.
[[noreturn]] void RaiseAudioContent(const std::string& file, const std::string& field,
                                    const std::string& problem)
{
    throw AudioContentException(file, field, problem);
}

// Catalogue fields are mostly optional: a missing array reads as empty, and an unknown field is reported
// against the object it sits in.
const JsonFieldReaderOptions CATALOGUE_FIELDS = {
    .rootField = "catalogue",
    .rootObject = "the catalogue",
    .unknownField = JsonFieldReaderOptions::UnknownField::NotFieldOf,
    .optionalArrays = true,
    .emptyStrings = true,
    .raise = RaiseAudioContent,
};

// Reads one JSON object, checking every field it is asked for and rejecting fields nobody asked for.
class ObjectReader : public JsonFieldReader
{
public:
    ObjectReader(const Json& object, std::string source, std::string field)
        : JsonFieldReader(object, std::move(source), std::move(field), CATALOGUE_FIELDS)
    {
    }
};

std::string ParentPath(std::string_view bus)
{
    // The cut keeps the slash, because the master bus's own name ends in one. Only a result longer
    // than the five characters of "Bus:/" loses it again. The path must not end in a slash, which
    // FromText checks beforehand.
    std::size_t slash = bus.rfind('/');
    std::string parent(bus.substr(0, slash + 1));
    // "Bus:/Volume" -> "Bus:/"; "Bus:/Volume/Sfx" -> "Bus:/Volume".
    if (parent.size() > AudioCatalogue::MASTER_BUS.size()) parent.pop_back();
    return parent;
}

} // namespace

const ParameterDescription* EventDescription::FindParameter(std::string_view name) const
{
    // The returned pointer points into the vector, so adding parameters to the event can
    // invalidate it.
    for (const ParameterDescription& parameter : parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

AudioCatalogue::AudioCatalogue()
{
    // Both vectors get their entry for the master bus together; -1 marks it as having no parent.
    m_buses.emplace_back(MASTER_BUS);
    m_busParents.push_back(-1);
}

AudioCatalogue AudioCatalogue::FromText(std::string_view text, std::string_view sourceName)
{
    const std::string source(sourceName);
    const Json root =
        ParseJsonText<Json>(text, source, {.invalid = "not valid JSON", .raise = RaiseAudioContent});

    AudioCatalogue catalogue;
    ObjectReader top(root, source, "");
    top.OnlyFields({"banks", "buses", "events"});

    const Json& banks = top.Array("banks");
    for (std::size_t i = 0; i < banks.size(); ++i) {
        std::string field = ObjectReader::Indexed("", "banks", i);
        // The type is tested first, since get<std::string> on another JSON type would throw the
        // library's own exception instead of one naming the field.
        if (!banks[i].is_string() || banks[i].get<std::string>().empty())
            top.Fail(field, "must be a non-empty string");
        std::string name = banks[i].get<std::string>();
        if (catalogue.HasBank(name)) top.Fail(field, "repeats the bank " + ObjectReader::Quoted(name));
        catalogue.m_banks.push_back(std::move(name));
    }

    const Json& buses = top.Array("buses");
    for (std::size_t i = 0; i < buses.size(); ++i) {
        std::string field = ObjectReader::Indexed("", "buses", i);
        if (!buses[i].is_string()) top.Fail(field, "must be a string");
        std::string path = buses[i].get<std::string>();
        // Rejects the master bus itself, which the constructor has already added, and empty path
        // segments, so that cutting at the last slash always gives a proper parent path.
        if (!path.starts_with(MASTER_BUS) || path.size() == MASTER_BUS.size() || path.ends_with('/') ||
            path.find("//") != std::string::npos)
            top.Fail(field, ObjectReader::Quoted(path) +
                                " must be a bus path below \"Bus:/\", such as \"Bus:/Volume\"");
        if (catalogue.FindBus(path) >= 0) top.Fail(field, "repeats the bus " + ObjectReader::Quoted(path));
        catalogue.m_buses.push_back(std::move(path));
    }
    // Parents are resolved in a second pass, so a bus may be listed before its parent. For
    // "Bus:/Volume/Sfx" followed by "Bus:/Volume", the buses get indices 1 and 2 and the parents
    // become -1, 2, 0. The loop starts at 1 because the master bus has its entry already, and the
    // error uses i - 1 to get back to the position in the JSON array.
    for (std::size_t i = 1; i < catalogue.m_buses.size(); ++i) {
        std::string parent = ParentPath(catalogue.m_buses[i]);
        int parentIndex = catalogue.FindBus(parent);
        if (parentIndex < 0)
            top.Fail(ObjectReader::Indexed("", "buses", i - 1),
                     "the parent bus " + ObjectReader::Quoted(parent) + " of " +
                         ObjectReader::Quoted(catalogue.m_buses[i]) + " is not declared");
        catalogue.m_busParents.push_back(parentIndex);
    }

    const Json& events = top.Array("events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        ObjectReader reader(events[i], source, ObjectReader::Indexed("", "events", i));
        reader.OnlyFields({"path", "length", "looping", "is3D", "fadeOut", "bus", "parameters"});
        auto event = std::make_shared<EventDescription>();
        event->path = reader.String("path");
        // "event:/" is 7 characters long, so at least one more has to follow it.
        if (!event->path.starts_with("event:/") || event->path.size() == 7)
            reader.Fail(reader.Path("path"),
                        ObjectReader::Quoted(event->path) +
                            " must be an event path such as \"event:/Sounds/UI/Counter\"");
        if (catalogue.FindEvent(event->path))
            reader.Fail(reader.Path("path"), "repeats the event " + ObjectReader::Quoted(event->path));
        event->length = reader.Number("length");
        if (event->length < 0.0f) reader.Fail(reader.Path("length"), "must not be negative");
        event->looping = reader.Bool("looping", false);
        event->is3D = reader.Bool("is3D", false);
        // The fallback is the member's own initial value, so the default fade-out is defined only
        // in EventDescription.
        event->fadeOut = reader.Number("fadeOut", event->fadeOut);
        if (event->fadeOut < 0.0f) reader.Fail(reader.Path("fadeOut"), "must not be negative");
        // Without a bus the event goes to the master bus, which the check below always finds.
        event->bus = reader.String("bus", std::string(MASTER_BUS));
        if (catalogue.FindBus(event->bus) < 0)
            reader.Fail(reader.Path("bus"),
                        "names the bus " + ObjectReader::Quoted(event->bus) + ", which is not declared");

        const Json& parameters = reader.Array("parameters");
        for (std::size_t p = 0; p < parameters.size(); ++p) {
            ObjectReader parameterReader(parameters[p], source,
                                         ObjectReader::Indexed(reader.field(), "parameters", p));
            parameterReader.OnlyFields({"name", "min", "max", "default"});
            ParameterDescription parameter;
            parameter.name = parameterReader.String("name");
            if (parameter.name.empty())
                parameterReader.Fail(parameterReader.Path("name"), "must not be empty");
            // Searches the parameters read so far, so the later of two equal names is the one
            // reported.
            if (event->FindParameter(parameter.name))
                parameterReader.Fail(parameterReader.Path("name"),
                                     "repeats the parameter " + ObjectReader::Quoted(parameter.name));
            parameter.minimum = parameterReader.Number("min");
            parameter.maximum = parameterReader.Number("max");
            // Equal bounds are allowed and leave a single possible default.
            if (parameter.minimum > parameter.maximum)
                parameterReader.Fail(parameterReader.Path("min"), "must not be greater than max");
            // Falls back to the minimum rather than to the struct's 0, which may lie outside the
            // range: with min 2 and max 5, an omitted default becomes 2.
            parameter.defaultValue = parameterReader.Number("default", parameter.minimum);
            if (parameter.defaultValue < parameter.minimum || parameter.defaultValue > parameter.maximum)
                parameterReader.Fail(parameterReader.Path("default"), "must lie between min and max");
            event->parameters.push_back(std::move(parameter));
        }
        // From here on the description is held as const, so all its fields have to be filled in
        // before this point.
        catalogue.m_events.push_back(std::move(event));
    }
    return catalogue;
}

AudioCatalogue AudioCatalogue::FromFile(const std::filesystem::path& file)
{
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw AudioContentException(file.string() + ": the audio catalogue file cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    // The file path serves as the source name, so content errors name the file.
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
    // An index out of range gives -1, the same as the master bus, so a walk up the parents can
    // simply stop at the first negative value.
    if (bus < 0 || static_cast<std::size_t>(bus) >= m_busParents.size()) return -1;
    return m_busParents[static_cast<std::size_t>(bus)];
}

const EventDescription* AudioCatalogue::FindEvent(std::string_view path) const
{
    // The result is a plain pointer that shares no ownership; it stays valid only while some
    // shared pointer from events() still holds the description.
    for (const auto& event : m_events)
        if (event->path == path) return event.get();
    return nullptr;
}

} // namespace engine
