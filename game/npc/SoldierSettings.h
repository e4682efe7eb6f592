#pragma once

#include "game/enemies/EnemySettings.h"

namespace Vexmoor {

// The enemy settings of a soldier that a wave spawns ("Quorvel/Soldier/Default"): the kind's identity,
// template and radar icon. The soldier's tuning lies on its template; nothing needs loading before its
// first spawn.
class SoldierSettings final : public EnemySettings
{
public:
    SoldierSettings();
    ~SoldierSettings() override;

    void Preload() override {}
};

} // namespace Vexmoor
