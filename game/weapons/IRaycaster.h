#pragma once

#include <vector>

#include "game/weapons/MissedShot.h"

namespace engine {
class Camera;
}

namespace Vexmoor::Weapons {

// A weapon's shot resolver: one hitscan shot at once, in the frame it is fired.
class IRaycaster
{
public:
    virtual ~IRaycaster() = default;

    // Resolves one shot through `sceneCamera` (the held variant's scene camera; a null camera resolves
    // nothing) with `angle` the recoil half-angle in degrees for this shot. Every hit on something
    // without an attackable is appended to `misseds` (the caller clears it before the shot).
    virtual void Raycast(float angle, const engine::Camera* sceneCamera,
                         std::vector<MissedShot>& misseds) = 0;
};

} // namespace Vexmoor::Weapons
