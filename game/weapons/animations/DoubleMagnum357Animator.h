#pragma once

#include <optional>

#include "game/weapons/animations/DoubleGunAnimator.h"
#include "game/weapons/animations/RevolverCartridges.h"

namespace Vexmoor::Weapons::Animations {

// The revolver's dual-wield form: the alternating hands of the double pistols, the loose cartridges
// shown while layer 0 plays a state tagged "RELOAD" (changes of other layers are ignored) and hidden
// otherwise and at each activation, and, each frame while the game plays, the weights of layers 1 and 2
// at 0 during a scope transition and at 1 otherwise, written only when that state changes.
class DoubleMagnum357Animator final : public DoubleGunAnimator
{
public:
    static constexpr int FIRST_MUTED_LAYER = 1;
    static constexpr int LAST_MUTED_LAYER = 2;

    void OnStateChange(engine::AnimatorStateInfo state, int layer);
    void OnFrame() override;

    const RevolverCartridges& Cartridges() const { return m_cartridges; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnActivate() override;

private:
    RevolverCartridges m_cartridges;
    // Whether the layers were last written muted; empty before the first frame.
    std::optional<bool> m_layersMuted;
};

} // namespace Vexmoor::Weapons::Animations
