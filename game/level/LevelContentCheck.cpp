/*
 * Collects the content errors of a level in one list instead of stopping at the first. Check
 * starts with the scenes, building for each a table of the action-object names in its template,
 * then walks the steps in script order. Each WaitLoadScene moves on to the next table, so a name
 * is looked up in the scene that is current at that step. The table of pooled enemy kinds is
 * shared by all the steps, which lets it find clashes between different waves.
 */
#include "game/level/LevelContentCheck.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include <string_view>
#include <unordered_map>

#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "game/core/StringUtility.h"
#include "game/enemies/EnemySettings.h"
#include "game/level/IActionObject.h"
#include "game/level/LevelContentException.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"

namespace Vexmoor {

namespace {
// The names of a scene's registry: upper-case key -> the name as authored.
using NameTable = std::unordered_map<std::string, std::string>;
// The enemy kinds the waves pool, by the instance id of their template: the pools are keyed by it.
using PooledKinds = std::unordered_map<std::int32_t, const EnemySettings*>;
using Errors = std::vector<std::string>;

void AddStepError(Errors& errors, const LevelSettings& level, std::size_t index, const LevelAction& action,
                  std::string_view field, std::string_view problem)
{
    errors.push_back(LevelContentException::StepError(level, index, action.type, field, problem));
}

// "'<id>' (<content path>)": how an error names an enemy kind.
std::string KindText(const EnemySettings& enemy)
{
    // A kind without a content path is named by its id alone, so no empty brackets appear.
    if (enemy.assetPath().empty()) return fmt::format("'{}'", enemy.id);
    return fmt::format("'{}' ({})", enemy.id, enemy.assetPath());
}

// Reads the action-object names of a template; reports duplicates ignoring case.
NameTable ReadTemplateNames(const LevelSettings& level, std::size_t scene, const engine::Template& objects,
                            Errors& errors)
{
    NameTable names;
    engine::GameObject* holder = engine::GameObject::Create("Level Content Check");
    // Done before the copy is made, so that the copy hangs under an inactive parent and does not
    // become active in the scene during the check.
    holder->SetActive(false);
    try {
        engine::GameObject* copy = engine::Instantiate(objects, holder->transform());
        std::vector<IActionObject*> found;
        // The true asks for inactive objects too; it is needed because everything below the holder
        // is inactive.
        copy->GetComponentsInChildren<IActionObject>(true, found);
        std::vector<const engine::GameObject*> seen;
        for (IActionObject* object : found) {
            const engine::GameObject* owner = object->gameObject();
            // Several action components on one object are that one object.
            if (std::find(seen.begin(), seen.end(), owner) != seen.end()) continue;
            seen.push_back(owner);
            const std::string& name = owner->name();
            // The first name keeps its place in the table. With 'Door' and then 'door', both
            // become DOOR, the second insertion fails, and the error can quote the two spellings.
            const auto [entry, added] = names.emplace(StringUtility::ToUpper(name), name);
            if (!added)
                errors.push_back(LevelContentException::SceneError(
                    level, scene, "template",
                    fmt::format("two action objects of template '{}' are named '{}' and '{}', one name "
                                "ignoring case",
                                objects.name(), entry->second, name)));
        }
    } catch (const std::exception& error) {
        // A template that cannot be copied or read becomes an error of its scene, and the check
        // goes on with the names found so far.
        errors.push_back(LevelContentException::SceneError(level, scene, "template", error.what()));
    }
    // Stands after the try block so that the holder and its copy go away on failure as well. The
    // table owns copies of the names and stays valid.
    engine::DestroyImmediate(holder);
    return names;
}

// An enemy kind a step brings: its kills must count on the level's scoreboard.
void CheckEnemy(const LevelSettings& level, std::size_t index, const LevelAction& action,
                const EnemySettings* enemy, std::string_view field, Errors& errors)
{
    // Must return here, because the tests below read the enemy's id.
    if (enemy == nullptr) {
        AddStepError(errors, level, index, action, field, "no enemy kind");
        return;
    }
    const Scoreboard* board = level.scoreboard.get();
    if (board == nullptr) {
        AddStepError(errors, level, index, action, field,
                     fmt::format("the level has no scoreboard to count the kills of {}", KindText(*enemy)));
    } else if (!board->IsNormal(enemy->id) && !board->IsSpecial(enemy->id)) {
        // Being listed as either normal or special is enough; only a kind found in neither is an
        // error.
        AddStepError(errors, level, index, action, field,
                     fmt::format("the enemy {} is listed in neither database of scoreboard '{}'",
                                 KindText(*enemy), board->name()));
    }
}

// A kind of a wave: its instances are copied from its template into a pool of its own.
void CheckPooledEnemy(const LevelSettings& level, std::size_t index, const LevelAction& action,
                      const EnemySettings& enemy, std::string_view field, PooledKinds& pooled, Errors& errors)
{
    const engine::Template* prefab = enemy.prefab.get();
    if (prefab == nullptr) {
        AddStepError(
            errors, level, index, action, field,
            fmt::format("the enemy {} has no template (prefab): its wave could spawn none", KindText(enemy)));
        return;
    }
    // The first kind seen with a template owns its entry. The same kind in a later wave finds
    // itself and passes; a different kind with that template finds the first one and is reported
    // against it.
    const auto [entry, added] = pooled.emplace(prefab->GetInstanceID(), &enemy);
    if (!added && entry->second != &enemy)
        AddStepError(errors, level, index, action, field,
                     fmt::format("the enemies {} and {} share the template '{}': each kind needs its own",
                                 KindText(*entry->second), KindText(enemy), prefab->name()));
}

// Without a table, which is the case past the last scene, no name is known. The upper-casing must
// match that of ReadTemplateNames, or names would be missed.
bool IsKnownName(const NameTable* names, const std::string& name)
{
    return names != nullptr && names->contains(StringUtility::ToUpper(name));
}

void CheckNamed(const LevelSettings& level, std::size_t index, const LevelAction& action,
                const NameTable* names, Errors& errors)
{
    if (!IsKnownName(names, action.objectName))
        AddStepError(errors, level, index, action, "objectName",
                     fmt::format("ActionObject: {} not exists.", action.objectName));
}
} // namespace

std::vector<std::string> LevelContentCheck::Check(const LevelSettings& level)
{
    Errors errors;
    // The check goes on after this error, so faults in the steps are reported in the same run.
    if (level.scenes.empty())
        errors.push_back(LevelContentException::LevelError(level, "scenes", "the level has no scene"));

    // One table per scene under the same index. A scene without a template keeps an empty table,
    // so no name is known there.
    std::vector<NameTable> sceneNames(level.scenes.size());
    for (std::size_t i = 0; i < level.scenes.size(); ++i) {
        const LevelSettingScene& entry = level.scenes[i];
        const SceneSettings* scene = entry.sceneSettings.get();
        if (scene == nullptr)
            errors.push_back(
                LevelContentException::SceneError(level, i, "sceneSettings", "no scene settings"));
        else if (!scene->SceneReference().RuntimeKeyIsValid())
            errors.push_back(LevelContentException::SceneError(
                level, i, "sceneSettings",
                fmt::format("scene settings '{}' name no scene file", scene->name())));
        // Read even if the scene settings were faulty, so that steps naming its objects do not
        // bring false errors as well.
        if (const engine::Template* objects = entry.templateObject.get())
            sceneNames[i] = ReadTemplateNames(level, i, *objects, errors);
    }

    PooledKinds pooled;
    std::size_t scene = 0;
    for (std::size_t i = 0; i < level.actions.size(); ++i) {
        const LevelAction& action = level.actions[i];
        // Chosen before the switch, so a WaitLoadScene affects the steps after it. The index may
        // have run past the end, hence the test.
        const NameTable* names = scene < sceneNames.size() ? &sceneNames[scene] : nullptr;
        const auto kind = static_cast<std::int32_t>(action.type);
        if (kind < 0 || kind >= ACTION_TYPE_COUNT) {
            AddStepError(errors, level, i, action, "type", fmt::format("Action not defined:{0}", kind));
            continue;
        }
        switch (action.type) {
        case ActionType::WaitLoadScene:
            ++scene;
            // With two scenes the first WaitLoadScene moves to index 1 and passes; a second one
            // moves to 2, which is past the last, and is reported.
            if (scene >= level.scenes.size())
                AddStepError(
                    errors, level, i, action, "scenes",
                    fmt::format("a scene past the last: the level has {} scenes", level.scenes.size()));
            break;
        case ActionType::ConfigSpawner:
            for (std::size_t row = 0; row < action.spawnConfig.spawnEnemies.size(); ++row) {
                // The row number goes into the field name: the second row is reported as
                // spawnConfig.spawnEnemies[1].enemy.
                const std::string field = fmt::format("spawnConfig.spawnEnemies[{}].enemy", row);
                const EnemySettings* enemy = action.spawnConfig.spawnEnemies[row].enemy.get();
                CheckEnemy(level, i, action, enemy, field, errors);
                // A missing kind has already been reported by CheckEnemy, and the pool check takes
                // a reference, so null must not get here.
                if (enemy != nullptr) CheckPooledEnemy(level, i, action, *enemy, field, pooled, errors);
            }
            break;
        case ActionType::SpawnBoss:
            // A boss that the scene does not hold is not spawned: the step does nothing.
            if (IsKnownName(names, action.objectName))
                CheckEnemy(level, i, action, action.boss.settings.get(), "boss.settings", errors);
            break;
        case ActionType::Talk:
            if (!action.talk) AddStepError(errors, level, i, action, "talk", "the step has no talk");
            break;
        case ActionType::ChangeWeapon:
            if (!action.weapon) AddStepError(errors, level, i, action, "weapon", "the step has no weapon");
            break;
        case ActionType::ShowFloatinDialogue:
            if (action.floatinDialogues.empty())
                AddStepError(errors, level, i, action, "floatinDialogues", "the step has no lines");
            // An unknown name is an error for this kind and for CameraLookAt because the runner
            // needs the object's transform and fails the level without it.
            CheckNamed(level, i, action, names, errors);
            break;
        case ActionType::CameraLookAt:
            CheckNamed(level, i, action, names, errors);
            break;
        default:
            break;
        }
    }
    // Errors stand in the order found, scenes before steps; an empty list means that none of these
    // checks failed.
    return errors;
}

} // namespace Vexmoor
