#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Keeps its object (a sprite or a label in the world) turned towards the player's view about the vertical
// axis. Each frame, once it holds the player's view camera, the object faces the horizontal direction from
// itself to the camera; until then it asks the player for its main camera every frame. A camera straight
// above or below leaves the facing as it is.
class PlayerAlignmentToView : public Script
{
public:
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> m_camera;
};

} // namespace Vexmoor
