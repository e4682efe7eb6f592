#pragma once

#include "game/npc/ArmedBlackboard.h"

namespace Vexmoor {

// The AI state of the companion, shared by Miller and its state machine: what the armed characters'
// blackboards hold (ArmedBlackboard: its health, whether it faces its target, its body hit volume, and
// the animator names it drives). Made when Miller is created and refreshed at every activation (the
// health is not touched).
class MillerBlackboard final : public ArmedBlackboard
{
public:
    MillerBlackboard();
    ~MillerBlackboard() override;

    // The base refresh, no facing, and the animator's "walk-speed", "attack-speed" and "shot-speed" 1.
    void Refresh() override;
};

} // namespace Vexmoor
