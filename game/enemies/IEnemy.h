#pragma once

#include <cstdint>

#include "game/ai/ICharacter.h"
#include "game/enemies/SpawnInfo.h"

namespace engine {
class Sprite;
}

namespace Vexmoor {

// A pooled enemy that the wave spawner brings into play.
class IEnemy : public virtual ICharacter
{
public:
    // Starts the enemy at the record's place with its multipliers.
    virtual void Spawn(const SpawnInfo& spawnInfo) = 0;
    // The enemy has finished dying and may be deactivated.
    virtual bool RedyToRemove() const = 0;
    virtual bool IsDead() const = 0;
    virtual void Kill() = 0;
    virtual engine::Sprite* GetRadarIcon() const = 0;
    // Instance id of the spawn point the enemy came from (-1 when none).
    virtual std::int32_t GetSpawnPointID() const = 0;
};

} // namespace Vexmoor
