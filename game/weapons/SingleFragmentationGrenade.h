#pragma once

#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// The body of a thrown hand grenade (the hand and the practice grenades throw it), as the kill
// statistics and the grenade practice know it: a kill it deals counts for the hand grenade's record,
// whichever weapon is held by then, and a practice pipe sets it off. Only the type and its detonation
// are declared here; its flight, fuse and the blast itself come with the throwing weapons.
class SingleFragmentationGrenade final : public Script
{
public:
    ~SingleFragmentationGrenade() override = default;

    // Goes off at once: the spent body is deactivated (the blast comes with the throwing weapons).
    void Explode()
    {
        if (engine::GameObject* body = gameObject()) body->SetActive(false);
    }
};

} // namespace Vexmoor::Weapons
