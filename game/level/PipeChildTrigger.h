#pragma once

#include "game/core/Script.h"

namespace engine {
class Collider;
}

namespace Vexmoor {

// A zone of the grenade range that sets off at once any grenade entering it (the grenade among the
// entering collider's object and children). A collider that carries no grenade is ignored.
class PipeChildTrigger : public Script
{
public:
    void OnZoneEnter(engine::Collider& other) override;
};

} // namespace Vexmoor
