#pragma once

#include "game/core/Script.h"

namespace engine {
class Collider;
}

namespace Vexmoor {

// A trigger volume that kills every enemy that enters it: the IEnemy on the entering collider's
// object or its parents.
class EnemyKiller final : public Script
{
public:
    EnemyKiller();
    ~EnemyKiller() override;

    void OnZoneEnter(engine::Collider& other) override;
    // Makes the object's collider a trigger.
    void OnEditorReset();
};

} // namespace Vexmoor
