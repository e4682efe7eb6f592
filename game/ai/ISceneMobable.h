#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// Something that moves between scenes and tells when it has.
class ISceneMobable : public virtual IScript
{
public:
    // Raised after a move to another scene, with that scene.
    engine::Event<engine::Scene> OnChangeScene;
};

} // namespace Vexmoor
