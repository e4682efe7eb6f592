/*
 * Matches settings records against the object names in a weapon's models and builds two maps from
 * the result: components by attachment id, and renderers by slot. Create fills its map from both
 * models before it initialises anything, while CreateDefaults sets materials as it goes. Both maps
 * are vectors searched from the front, which keeps their order of insertion.
 */
#include "game/weapons/AttachmentUtility.h"

#include "engine/scene/Transform.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

AttachmentMap AttachmentUtility::Create(const CreateAttachmenConfig& config)
{
    AttachmentMap map;
    if (engine::IsAlive(config.singleWeaponModel))
        Load(map, config.weapon, *config.singleWeaponModel, config.settings);
    if (engine::IsAlive(config.doubleWeaponModel))
        Load(map, config.weapon, *config.doubleWeaponModel, config.settings);
    // Waits for both models because a component may own parts in each: initialised once, it hides
    // them all and adds laser beams a single time. The parts end up inactive, so a second Create
    // over the same models would not find them.
    for (auto& entry : map)
        entry.second->Initialize();
    return map;
}

DefaultAttachmentMap AttachmentUtility::CreateDefaults(const CreateDefaultAttachmentConfig& config)
{
    DefaultAttachmentMap map;
    if (engine::IsAlive(config.singleWeaponModel))
        LoadDefault(map, config.weapon, *config.singleWeaponModel, config.settings);
    if (engine::IsAlive(config.doubleWeaponModel))
        LoadDefault(map, config.weapon, *config.doubleWeaponModel, config.settings);
    return map;
}

void AttachmentUtility::Load(AttachmentMap& map, Weapon* weapon, engine::GameObject& model,
                             std::span<const AttachmentSettings> settings)
{
    const std::vector<engine::Transform*> transforms =
        model.GetComponentsInChildren<engine::Transform>(false);
    std::vector<engine::Transform*> matches;
    for (const AttachmentSettings& record : settings) {
        // An id seen before, in the other model or an earlier record, reuses its component, which
        // keeps the settings of the record that created it.
        AttachmentComponent* component = Find(map, record.id);
        if (Utility::IsValidString(record.objectName)) {
            // The ending must match: "Scope" takes "M4_Scope" but not "Scope_Lens".
            Search(AttachmentSearchConfig<engine::Transform>{record.objectName, AttachmentSearchMode::EndWith,
                                                             transforms, matches});
            // No match still leads to a component, only without parts, so each record's id can be
            // found in the map.
            if (component != nullptr)
                component->AddTransforms(matches);
            else
                map.emplace_back(record.id, std::make_unique<AttachmentComponent>(weapon, record, matches));
        } else if (component == nullptr) {
            map.emplace_back(record.id, std::make_unique<AttachmentComponent>(
                                            weapon, record, std::span<engine::Transform* const>()));
        }
    }
}

void AttachmentUtility::LoadDefault(DefaultAttachmentMap& map, const WeaponSettings* weapon,
                                    engine::GameObject& model, std::span<const AttachmentSettings> settings)
{
    // Inactive renderers count here, unlike in Load, so parts that Create has hidden are still
    // found.
    const std::vector<engine::Renderer*> renderers = model.GetComponentsInChildren<engine::Renderer>(true);
    std::vector<engine::Renderer*> matches;
    for (const AttachmentSettings& record : settings) {
        // A renderer whose name fits two records joins both slots and ends up with the material
        // set last.
        Search(AttachmentSearchConfig<engine::Renderer>{record.objectName, AttachmentSearchMode::Contain,
                                                        renderers, matches});
        engine::Material* material = nullptr;
        // The weapon's skin stands in only when the record has no skins at all; a first skin with
        // an empty material leaves the renderer's own in place.
        if (!record.skins.empty())
            material = record.skins.front().material.get();
        else if (weapon != nullptr && !weapon->skins.empty())
            material = weapon->skins.front().material.get();
        // Looked up afresh for each record, because adding an entry to the map can move the lists
        // and leave an older pointer dangling.
        std::vector<engine::Ref<engine::Renderer>>* slot = nullptr;
        for (auto& entry : map)
            if (entry.first == record.slot) slot = &entry.second;
        // Created even when nothing matched, so Find returns an empty list for that slot and not
        // null.
        if (slot == nullptr)
            slot = &map.emplace_back(record.slot, std::vector<engine::Ref<engine::Renderer>>()).second;
        for (engine::Renderer* renderer : matches) {
            if (material != nullptr) renderer->SetSharedMaterial(material);
            slot->emplace_back(renderer);
        }
    }
}

// The map keeps ownership; the pointer holds as long as the entry exists, even if the map grows.
AttachmentComponent* AttachmentUtility::Find(const AttachmentMap& map, AttachmentId id)
{
    for (const auto& entry : map)
        if (entry.first == id) return entry.second.get();
    return nullptr;
}

// Points into the map itself, so it must not be kept across an insertion.
const std::vector<engine::Ref<engine::Renderer>>* AttachmentUtility::Find(const DefaultAttachmentMap& map,
                                                                          int slot)
{
    for (const auto& entry : map)
        if (entry.first == slot) return &entry.second;
    return nullptr;
}

// Search calls this before clearing its result, so an unsupported mode throws with the old result
// intact.
void AttachmentUtility::CheckMode(AttachmentSearchMode mode)
{
    if (mode != AttachmentSearchMode::Contain && mode != AttachmentSearchMode::EndWith)
        throw engine::NotSupportedException("Search: Attachment Search Mode is not supported.");
}

bool AttachmentUtility::Matches(std::string_view objectName, std::string_view name, AttachmentSearchMode mode)
{
    // The mode has passed CheckMode, so whatever is not EndWith is Contain.
    if (mode == AttachmentSearchMode::EndWith) return Utility::StringEndsWidth(objectName, name);
    return Utility::StringContain(objectName, name);
}

} // namespace Vexmoor::Weapons
