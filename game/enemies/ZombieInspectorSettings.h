#pragma once

#include "game/enemies/MeleeZombieSettings.h"

namespace Vexmoor {

// The settings asset of the inspector zombie ("Quorvel/Zombie/Inspector"): the walking melee zombie's
// tuning (MeleeZombieSettings) and nothing more.
class ZombieInspectorSettings final : public MeleeZombieSettings
{
public:
    ZombieInspectorSettings();
    ~ZombieInspectorSettings() override;
};

} // namespace Vexmoor
