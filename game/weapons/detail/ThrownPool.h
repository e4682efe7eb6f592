#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/level/SceneSettings.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/TemplatePool.h"

namespace Vexmoor::Weapons::detail {

inline constexpr const char* THROWABLE_PREFAB_FIELD = "fields.throwableWeaponSettings.throwablePrefab";

// The pool of a throwing weapon's bodies for one scene: `size` copies of the definition's
// throwableWeaponSettings.throwablePrefab, whose root must carry a `T`, in the scene's loaded scene (the
// active one without a scene). A definition without the template, or a template without a `T`, is logged as
// a content error naming the definition and the field; there is no pool then.
template <class T>
std::unique_ptr<TemplatePool<T>> MakeThrownPool(const WeaponSettings& settings, SceneSettings* scene,
                                                int size, std::string_view kind)
{
    const engine::Template* prefab = settings.throwableWeaponSettings.throwablePrefab.get();
    if (prefab == nullptr) {
        Log::Error(engine::ContentException(settings.assetPath(), THROWABLE_PREFAB_FIELD,
                                            "the weapon names no " + std::string(kind) + " template")
                       .what());
        return nullptr;
    }
    try {
        return std::make_unique<TemplatePool<T>>(
            *prefab, size, scene != nullptr ? scene->Instance() : engine::Scene(), kind);
    } catch (const engine::InvalidOperationException& error) {
        Log::Error(
            engine::ContentException(settings.assetPath(), THROWABLE_PREFAB_FIELD, error.what()).what());
        return nullptr;
    }
}

} // namespace Vexmoor::Weapons::detail
