#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

class ParachuteSettings;

// The parachute drops of a level scene (the level director makes one per scene, on a new object
// "Parachute Spawner"). Only what the director calls is declared here, with neutral bodies (the set-up
// ends at once, nothing drops); the drops themselves come with the parachute drops.
class ParachuteSpawner : public Singleton<ParachuteSpawner>
{
public:
    virtual engine::Routine Initialize(std::vector<engine::Ref<ParachuteSettings>> parachutes);
    // Stops dropping.
    virtual void Stop() {}
};

} // namespace Vexmoor
