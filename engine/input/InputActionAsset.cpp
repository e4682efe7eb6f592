/*
 * Loads input actions from JSON and finds them by name. FromFile reads the text and hands it to
 * FromText, which walks maps, actions and bindings from the outside in, each level read by a
 * helper that is given the field path so far. Mistakes are reported with that path as they are
 * met, and the asset is returned only when the whole text has been read. The lookups and the
 * switching on and off then work on the maps the asset owns, in the order they were added.
 */
#include "engine/input/InputActionAsset.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentException.h"
#include "engine/content/detail/JsonFieldReader.h"
#include "engine/content/detail/JsonText.h"
#include "engine/core/Exceptions.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Field errors name the file and the field path; unknown fields, missing arrays and empty strings are errors.
using Reader = JsonFieldReader;

// Reads a path field and resolves it. With buttonOnly set, as for composite parts, a 2D control is
// refused: "<Gamepad>/dpad" cannot be the "up" part, but "<Gamepad>/dpad/up" can. The code relies
// on Fail not returning, since the control is dereferenced right after the first check.
InputControl ReadControl(const Reader& reader, std::string_view key, bool buttonOnly)
{
    std::string path = reader.String(key);
    std::optional<InputControl> control = InputControl::Parse(path);
    if (!control) reader.Fail(reader.Path(key), "names no control: " + Reader::Quoted(path));
    if (buttonOnly && control->isVector2())
        reader.Fail(reader.Path(key),
                    "must name a key or button, " + Reader::Quoted(path) + " gives a Vector2");
    return *control;
}

// The presence of "composite" decides which form is read. Each form lists its own allowed fields,
// so a "path" next to a "composite" is an error rather than being ignored.
InputBinding ReadBinding(const Json& json, const std::string& source, const std::string& field)
{
    Reader reader(json, source, field);
    InputBinding binding;
    if (!reader.Has("composite")) {
        reader.OnlyFields({"path"});
        binding.parts[0] = ReadControl(reader, "path", false);
        binding.partCount = 1;
        return binding;
    }
    std::string composite = reader.String("composite");
    if (composite == "1DAxis") {
        reader.OnlyFields({"composite", "negative", "positive"});
        binding.composite = InputBinding::Composite::Axis1D;
        // The slot gives a part its meaning, as the control itself does not say which end of the
        // axis it is. Swapping these two would reverse the axis.
        binding.parts[0] = ReadControl(reader, "negative", true);
        binding.parts[1] = ReadControl(reader, "positive", true);
        binding.partCount = 2;
    } else if (composite == "2DVector") {
        reader.OnlyFields({"composite", "up", "down", "left", "right"});
        binding.composite = InputBinding::Composite::Vector2D;
        // Slots follow the order up, down, left, right that InputBinding sets for this composite;
        // partCount must agree with the slots filled.
        binding.parts[0] = ReadControl(reader, "up", true);
        binding.parts[1] = ReadControl(reader, "down", true);
        binding.parts[2] = ReadControl(reader, "left", true);
        binding.parts[3] = ReadControl(reader, "right", true);
        binding.partCount = 4;
    } else {
        reader.Fail(reader.Path("composite"),
                    "must be \"1DAxis\" or \"2DVector\", not " + Reader::Quoted(composite));
    }
    return binding;
}

// The type is read before the value type, because it decides whether "valueType" may be left out,
// and the value type before the bindings, because each binding is checked against it.
std::unique_ptr<InputAction> ReadAction(const Json& json, const std::string& source, const std::string& field)
{
    Reader reader(json, source, field);
    reader.OnlyFields({"name", "type", "valueType", "bindings"});
    std::string name = reader.String("name");
    std::string typeText = reader.String("type");
    InputActionType type = InputActionType::Button;
    if (typeText == "Value")
        type = InputActionType::Value;
    else if (typeText != "Button")
        reader.Fail(reader.Path("type"), "must be \"Button\" or \"Value\", not " + Reader::Quoted(typeText));

    InputValueType valueType = InputValueType::Float;
    // A Button may omit the field and is then Float; for a Value action the field is read even
    // when absent, so that the reader deals with the missing field instead of Float being assumed.
    if (reader.Has("valueType") || type == InputActionType::Value) {
        std::string valueText = reader.String("valueType");
        if (valueText == "Vector2")
            valueType = InputValueType::Vector2;
        else if (valueText != "Float")
            reader.Fail(reader.Path("valueType"),
                        "must be \"Float\" or \"Vector2\", not " + Reader::Quoted(valueText));
        if (type == InputActionType::Button && valueType != InputValueType::Float)
            reader.Fail(reader.Path("valueType"), "must be \"Float\" for a Button action");
    }

    std::vector<InputBinding> bindings;
    const Json& list = reader.Array("bindings");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string bindingField = Reader::Indexed(field, "bindings", i);
        InputBinding binding = ReadBinding(list[i], source, bindingField);
        // The InputAction constructor makes the same check, but knows only the action's name and
        // the binding's number. Testing here lets the error name the source and the field.
        if (binding.valueType() != valueType)
            throw ContentException(source, bindingField,
                                   std::string("gives a ") + ToString(binding.valueType()) + ", the action " +
                                       Reader::Quoted(name) + " has a " + ToString(valueType) + " value");
        bindings.push_back(binding);
    }
    return std::make_unique<InputAction>(std::move(name), type, valueType, std::move(bindings));
}

// Cuts the file name at its first dot, not its last: "input/Player.controls.json" gives "Player".
// A name without a dot is kept whole, and one that starts with a dot gives an empty name.
std::string AssetName(std::string_view sourceName)
{
    std::string file = std::filesystem::path(std::string(sourceName)).filename().string();
    std::size_t dot = file.find('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace

// If anything throws on the way, the unique pointers free the maps and actions built so far, so a
// caller never gets a half-filled asset.
std::unique_ptr<InputActionAsset> InputActionAsset::FromText(std::string_view text,
                                                             std::string_view sourceName)
{
    const std::string source(sourceName);
    const Json root = ParseJsonText<Json>(text, source, {.invalid = "is not valid JSON"});

    auto asset = std::make_unique<InputActionAsset>(AssetName(sourceName));
    Reader reader(root, source, "");
    reader.OnlyFields({"maps"});
    const Json& maps = reader.Array("maps");
    for (std::size_t m = 0; m < maps.size(); ++m) {
        std::string mapField = Reader::Indexed("", "maps", m);
        Reader mapReader(maps[m], source, mapField);
        mapReader.OnlyFields({"name", "actions"});
        std::string mapName = mapReader.String("name");
        // AddMap refuses a repeated name as well; checking here first, before the actions are
        // read, ties the error to the field in the text.
        if (asset->FindMap(mapName))
            mapReader.Fail(mapReader.Path("name"), "repeats the map name " + Reader::Quoted(mapName));
        // The name is copied, not moved, because the message for a repeated action below still
        // uses it.
        auto map = std::make_unique<InputActionMap>(mapName);
        const Json& actions = mapReader.Array("actions");
        for (std::size_t a = 0; a < actions.size(); ++a) {
            std::string actionField = Reader::Indexed(mapField, "actions", a);
            std::unique_ptr<InputAction> action = ReadAction(actions[a], source, actionField);
            if (map->FindAction(action->name()))
                throw ContentException(source, actionField + ".name",
                                       "repeats the action name " + Reader::Quoted(action->name()) +
                                           " in map " + Reader::Quoted(mapName));
            map->AddAction(std::move(action));
        }
        asset->AddMap(std::move(map));
    }
    return asset;
}

// The file is read as binary, so line ends reach the parser unchanged. The path is given on in its
// generic form, with forward slashes, for use in error messages and the asset's name.
std::unique_ptr<InputActionAsset> InputActionAsset::FromFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw ContentException(file.generic_string(), "", "cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return FromText(text.str(), file.generic_string());
}

InputActionMap* InputActionAsset::FindMap(std::string_view name) const
{
    for (const std::unique_ptr<InputActionMap>& map : m_maps)
        if (map->name() == name) return map.get();
    return nullptr;
}

// Splits at the first slash: "Player/Move/Fast" looks in map "Player" for an action named
// "Move/Fast". Once there is a slash, an unknown map gives null and no other map is tried. A name
// without a slash gives the first match in map order, so when two maps share an action name, the
// later one needs the full form.
InputAction* InputActionAsset::FindAction(std::string_view name) const
{
    std::size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* map = FindMap(name.substr(0, slash));
        return map ? map->FindAction(name.substr(slash + 1)) : nullptr;
    }
    for (const std::unique_ptr<InputActionMap>& map : m_maps)
        if (InputAction* action = map->FindAction(name)) return action;
    return nullptr;
}

// Maps are held by pointer, so the returned reference outlives later additions.
InputActionMap& InputActionAsset::AddMap(std::unique_ptr<InputActionMap> map)
{
    if (!map) throw ArgumentNullException("input action asset '" + m_name + "': null map");
    if (FindMap(map->name()))
        throw ArgumentException("input action asset '" + m_name + "' already has a map named '" +
                                map->name() + "'");
    m_maps.push_back(std::move(map));
    return *m_maps.back();
}

// Maps are enabled in the order they were added; actions already enabled keep their state.
void InputActionAsset::Enable()
{
    for (const std::unique_ptr<InputActionMap>& map : m_maps)
        map->Enable();
}

// Cancel callbacks run during this loop, map by map, so a listener may find later maps still
// enabled.
void InputActionAsset::Disable()
{
    for (const std::unique_ptr<InputActionMap>& map : m_maps)
        map->Disable();
}

} // namespace engine
