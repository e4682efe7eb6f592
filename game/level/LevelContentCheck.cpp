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
#include "game/level/LevelActionRunner.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"

namespace Vexmoor {

namespace {
// The names of a scene's registry: upper-case key -> the name as authored.
using NameTable = std::unordered_map<std::string, std::string>;

std::string SceneError(const LevelSettings& level, std::size_t scene, std::string_view field,
                       std::string_view problem)
{
    return fmt::format("Level '{}' scene {}, field '{}': {}", level.name(), scene, field, problem);
}

// Reads the action-object names of a template; reports duplicates ignoring case.
NameTable ReadTemplateNames(const LevelSettings& level, std::size_t scene, const engine::Template& objects,
                            std::vector<std::string>& errors)
{
    NameTable names;
    engine::GameObject* holder = engine::GameObject::Create("Level Content Check");
    holder->SetActive(false);
    try {
        engine::GameObject* copy = engine::Instantiate(objects, holder->transform());
        std::vector<IActionObject*> found;
        copy->GetComponentsInChildren<IActionObject>(true, found);
        std::vector<const engine::GameObject*> seen;
        for (IActionObject* object : found) {
            const engine::GameObject* owner = object->gameObject();
            // Several action components on one object are that one object.
            if (std::find(seen.begin(), seen.end(), owner) != seen.end()) continue;
            seen.push_back(owner);
            const std::string& name = owner->name();
            const auto [entry, added] = names.emplace(StringUtility::ToUpper(name), name);
            if (!added)
                errors.push_back(
                    SceneError(level, scene, "template",
                               fmt::format("two action objects of template '{}' are named '{}' and "
                                           "'{}', one name ignoring case",
                                           objects.name(), entry->second, name)));
        }
    } catch (const std::exception& error) {
        errors.push_back(SceneError(level, scene, "template", error.what()));
    }
    engine::DestroyImmediate(holder);
    return names;
}

void CheckEnemy(const LevelSettings& level, int index, const LevelAction& action, const EnemySettings* enemy,
                std::string_view field, std::vector<std::string>& errors)
{
    if (enemy == nullptr) {
        errors.push_back(LevelActionRunner::StepError(level, index, action.type, field, "no enemy kind"));
        return;
    }
    const Scoreboard* board = level.scoreboard.get();
    if (board == nullptr) {
        errors.push_back(LevelActionRunner::StepError(
            level, index, action.type, field,
            fmt::format("the level has no scoreboard to count the kills of '{}'", enemy->id)));
    } else if (!board->IsNormal(enemy->id) && !board->IsSpecial(enemy->id)) {
        errors.push_back(LevelActionRunner::StepError(
            level, index, action.type, field,
            fmt::format("the enemy '{}' is listed in neither database of scoreboard '{}'", enemy->id,
                        board->name())));
    }
}

void CheckNamed(const LevelSettings& level, int index, const LevelAction& action, const NameTable* names,
                std::vector<std::string>& errors)
{
    if (names == nullptr || !names->contains(StringUtility::ToUpper(action.objectName)))
        errors.push_back(
            LevelActionRunner::StepError(level, index, action.type, "objectName",
                                         fmt::format("ActionObject: {} not exists.", action.objectName)));
}
} // namespace

std::vector<std::string> LevelContentCheck::Check(const LevelSettings& level)
{
    std::vector<std::string> errors;
    if (level.scenes.empty())
        errors.push_back(fmt::format("Level '{}', field 'scenes': the level has no scene", level.name()));

    std::vector<NameTable> sceneNames(level.scenes.size());
    for (std::size_t i = 0; i < level.scenes.size(); ++i) {
        const LevelSettingScene& entry = level.scenes[i];
        const SceneSettings* scene = entry.sceneSettings.get();
        if (scene == nullptr)
            errors.push_back(SceneError(level, i, "sceneSettings", "no scene settings"));
        else if (!scene->SceneReference().RuntimeKeyIsValid())
            errors.push_back(
                SceneError(level, i, "sceneSettings",
                           fmt::format("scene settings '{}' name no scene file", scene->name())));
        if (const engine::Template* objects = entry.templateObject.get())
            sceneNames[i] = ReadTemplateNames(level, i, *objects, errors);
    }

    std::size_t scene = 0;
    for (std::size_t i = 0; i < level.actions.size(); ++i) {
        const LevelAction& action = level.actions[i];
        const int index = static_cast<int>(i);
        const NameTable* names = scene < sceneNames.size() ? &sceneNames[scene] : nullptr;
        switch (action.type) {
        case ActionType::WaitLoadScene:
            ++scene;
            if (scene >= level.scenes.size())
                errors.push_back(LevelActionRunner::StepError(
                    level, index, action.type, "scenes",
                    fmt::format("a scene past the last: the level has {} scenes", level.scenes.size())));
            break;
        case ActionType::ConfigSpawner:
            for (std::size_t row = 0; row < action.spawnConfig.spawnEnemies.size(); ++row)
                CheckEnemy(level, index, action, action.spawnConfig.spawnEnemies[row].enemy.get(),
                           fmt::format("spawnConfig.spawnEnemies[{}].enemy", row), errors);
            break;
        case ActionType::SpawnBoss:
            CheckEnemy(level, index, action, action.boss.settings.get(), "boss.settings", errors);
            break;
        case ActionType::Talk:
            if (!action.talk)
                errors.push_back(
                    LevelActionRunner::StepError(level, index, action.type, "talk", "the step has no talk"));
            break;
        case ActionType::ChangeWeapon:
            if (!action.weapon)
                errors.push_back(LevelActionRunner::StepError(level, index, action.type, "weapon",
                                                              "the step has no weapon"));
            break;
        case ActionType::ShowFloatinDialogue:
            if (action.floatinDialogues.empty())
                errors.push_back(LevelActionRunner::StepError(level, index, action.type, "floatinDialogues",
                                                              "the step has no lines"));
            CheckNamed(level, index, action, names, errors);
            break;
        case ActionType::CameraLookAt:
            CheckNamed(level, index, action, names, errors);
            break;
        default:
            break;
        }
    }
    return errors;
}

} // namespace Vexmoor
