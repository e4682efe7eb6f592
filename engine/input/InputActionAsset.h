#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace engine {

// An action map file of the content (input/<Name>.inputactions.json): its maps, their actions and
// bindings. The format is described in content/input/README.md. Parse errors throw ContentException
// naming the file and the field.
class InputActionAsset
{
public:
    explicit InputActionAsset(std::string name) : m_name(std::move(name)) {}
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // `sourceName` names the content in error messages; the asset's name is its file name up to the
    // first dot.
    static std::unique_ptr<InputActionAsset> FromText(std::string_view text, std::string_view sourceName);
    static std::unique_ptr<InputActionAsset> FromFile(const std::filesystem::path& file);

    const std::string& name() const { return m_name; }
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return m_maps; }
    // Null when no map has that name.
    InputActionMap* FindMap(std::string_view name) const;
    // "Map/Action", or "Action" for the first action of that name in map order; null when none.
    InputAction* FindAction(std::string_view name) const;
    // Throws ArgumentException when the name is taken.
    InputActionMap& AddMap(std::unique_ptr<InputActionMap> map);

    void Enable();
    void Disable();

private:
    std::string m_name;
    std::vector<std::unique_ptr<InputActionMap>> m_maps;
};

} // namespace engine
