#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Utility.h"
#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentId.h"

namespace Vexmoor::Weapons {

class Weapon;
class WeaponSettings;
struct AttachmentSettings;

enum class AttachmentSearchMode : std::int32_t
{
    Contain = 0,
    EndWith = 1,
};

// One search by object name: the elements of `transforms` whose object name contains (or ends with)
// `name`, ignoring letter case (ordinal), go to `result`.
template <class T> struct AttachmentSearchConfig
{
    std::string_view name;
    AttachmentSearchMode mode = AttachmentSearchMode::Contain;
    std::span<T* const> transforms;
    std::vector<T*>& result;
};

// The weapon's attachment components by id, in the order of the settings list.
using AttachmentMap = std::vector<std::pair<AttachmentId, std::unique_ptr<AttachmentComponent>>>;
// The default parts per slot, in the order the slots first appear.
using DefaultAttachmentMap = std::vector<std::pair<int, std::vector<engine::Ref<engine::Renderer>>>>;

// What the attachment components are built over: the weapon, its one-gun and two-gun models (either
// may be missing) and the attachment settings.
struct CreateAttachmenConfig
{
    Weapon* weapon = nullptr;
    engine::GameObject* singleWeaponModel = nullptr;
    engine::GameObject* doubleWeaponModel = nullptr;
    std::span<const AttachmentSettings> settings;
};

// The same for the default parts, with the weapon definition.
struct CreateDefaultAttachmentConfig
{
    const WeaponSettings* weapon = nullptr;
    engine::GameObject* singleWeaponModel = nullptr;
    engine::GameObject* doubleWeaponModel = nullptr;
    std::span<const AttachmentSettings> settings;
};

// Finds an attachment's parts in a weapon's models by object name and builds the components and the
// default-part map.
class AttachmentUtility
{
public:
    AttachmentUtility() = delete;

    // One component per attachment id: for the one-gun model, then the two-gun model, each taken with
    // its active descendants, every record with a valid objectName takes the transforms whose name ends
    // with it (ignoring case) into the id's component (made on first match or first record); a record
    // without one gets a component with no parts when its id has none yet. Then every component is
    // initialised (its parts hidden).
    static AttachmentMap Create(const CreateAttachmenConfig& config);
    // The default parts per slot: for the one-gun model, then the two-gun model, every renderer of the
    // model (inactive ones included) whose name contains a default record's objectName (an empty name
    // matches every renderer) gets the record's first skin's material, or the weapon's first skin's
    // without one, and joins the record's slot.
    static DefaultAttachmentMap CreateDefaults(const CreateDefaultAttachmentConfig& config);

    // The per-model steps of the two above.
    static void Load(AttachmentMap& map, Weapon* weapon, engine::GameObject& model,
                     std::span<const AttachmentSettings> settings);
    static void LoadDefault(DefaultAttachmentMap& map, const WeaponSettings* weapon,
                            engine::GameObject& model, std::span<const AttachmentSettings> settings);

    // Clears the result, then appends the matching elements in order. Throws engine::NotSupportedException
    // "Search: Attachment Search Mode is not supported." for any other mode.
    template <class T> static void Search(const AttachmentSearchConfig<T>& config)
    {
        CheckMode(config.mode);
        config.result.clear();
        for (T* element : config.transforms) {
            if (element == nullptr) continue;
            if (Matches(element->gameObject()->name(), config.name, config.mode))
                config.result.push_back(element);
        }
    }

    // The entry of an id or a slot, or null.
    static AttachmentComponent* Find(const AttachmentMap& map, AttachmentId id);
    static const std::vector<engine::Ref<engine::Renderer>>* Find(const DefaultAttachmentMap& map, int slot);

private:
    static void CheckMode(AttachmentSearchMode mode);
    static bool Matches(std::string_view objectName, std::string_view name, AttachmentSearchMode mode);
};

} // namespace Vexmoor::Weapons
