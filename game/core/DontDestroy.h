#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// Keeps its object alive across scene loads. Acts once, when it is created: the object is reset to
// the origin (unit scale, no rotation) and moved to the scene that survives loads.
class DontDestroy final : public Script
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

protected:
    void OnCreate() override;
};

} // namespace Vexmoor
