#pragma once

#include <memory>

#include "game/core/Timer.h"
#include "game/enemies/MeleeZombie.h"
#include "game/enemies/MonkBuff.h"
#include "game/enemies/ZombieSpecialMonkBlackboard.h"
#include "game/level/IActionObject.h"

namespace Vexmoor {

// The monk zombie's states.
using ZombieSpecialMonkState = MeleeZombieState;

// The monk zombie, a special enemy of the waves: a walking melee zombie (MeleeZombie: states, bite, hits,
// death, dissolve) with an aura. From its activation to its death, every 0.4 s (whatever the game status)
// a player closer than effectDistance is given the monk buff (MonkBuff: effectSpeedMultiplier times the
// speed, effectDamagePerScond every second), which only has its timer restarted while it is held, so it
// runs out effectDuraction seconds after the player leaves the aura. The monk's death (or Kill) lifts the
// monk buff from the player, whichever monk gave it; another monk near the player gives it again at its
// next aura tick. Every hit that does not kill plays a hit animation and enters Hit. The monk stands in the
// target registry while active. Main thread only.
class ZombieSpecialMonk final : public MeleeZombie<ZombieSpecialMonkBlackboard>, public virtual IActionObject
{
public:
    // Seconds between two aura ticks.
    static constexpr float EFFECT_TIME = 0.4f;

    ZombieSpecialMonk();
    ~ZombieSpecialMonk() override;

    // MeleeZombie's spawn; the aura's buff is made anew only when the settings' values differ from the
    // last life's.
    void Spawn(const SpawnInfo& spawnInfo) override;

    const Timer& effectTimer() const { return m_effectTimer; }
    // The buff the aura gives (none before the first spawn).
    const MonkBuff* AuraBuff() const { return m_buff.get(); }

protected:
    const char* KindName() const override { return "ZombieSpecialMonk"; }
    const char* SettingsName() const override { return "ZombieSpecialMonkSettings"; }
    // The aura stops and the monk buff is lifted from the player.
    void OnLifeEnd() override;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    void OnAura();

    Timer m_effectTimer{EFFECT_TIME, true, nullptr};
    std::shared_ptr<MonkBuff> m_buff;
};

extern template class MeleeZombie<ZombieSpecialMonkBlackboard>;

} // namespace Vexmoor
