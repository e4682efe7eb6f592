#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "game/core/Script.h"

namespace Vexmoor {

class LevelSettings;

// The pickups of a level scene. Only the set-up that the level director waits for while a scene
// loads is declared here, with a neutral body (it ends at once); the pools and drops come with the
// pickups.
class ItemSpawner : public Script
{
public:
    virtual engine::Routine Initialize(LevelSettings* level, engine::Scene scene);
};

} // namespace Vexmoor
