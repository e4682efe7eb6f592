#pragma once

#include "engine/scene/Scene.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// A character that the level and the enemy pools move between scenes.
class ICharacter : public virtual IScript
{
public:
    virtual void MoveToScene(engine::Scene scene) = 0;
};

} // namespace Vexmoor
