#pragma once

#include "engine/core/Ref.h"
#include "game/core/FAudioClip.h"
#include "game/enemies/MeleeZombie.h"
#include "game/enemies/ZombieInspectorBlackboard.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ZombieHitAnimation;

// The inspector zombie's states.
using ZombieInspectorState = MeleeZombieState;

// The inspector zombie, a plain walking melee zombie of the waves (MeleeZombie: states, bite, hits, death,
// dissolve). It never enters the target registry, so soldiers and the companion never choose it (a turret
// that hits it still becomes its target), and it does not hear shots. A hit that does not kill plays the
// template's flinch when it has one; without one every hit restarts the hit animation and enters Hit, even
// while it attacks. Consecutive spawns of inspectors alternate their walk ("walk-id" 0, 1, 0, ...). Main
// thread only.
class ZombieInspector final : public MeleeZombie<ZombieInspectorBlackboard>
{
public:
    // The walk variant of the next inspector spawned, shared by every inspector.
    static inline int s_walkCounter = 0;
    static constexpr int WALK_VARIANTS = 2;

    ZombieInspector();
    ~ZombieInspector() override;

    // MeleeZombie's spawn, then "walk-id" from the shared counter, which moves on.
    void Spawn(const SpawnInfo& spawnInfo) override;
    // Animation event: a one-shot of the clip at the zombie.
    void PlaySound(FAudioClip* clip);

    ZombieHitAnimation* HitAnimation() const { return m_hitAnimation.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    const char* KindName() const override { return "ZombieInspector"; }
    const char* SettingsName() const override { return "ZombieInspectorSettings"; }
    // The flinch when the template has one, else the hit animation and Hit.
    void PlayHitReaction() override;

    void OnActivate() override;

private:
    engine::Ref<ZombieHitAnimation> m_hitAnimation;
};

extern template class MeleeZombie<ZombieInspectorBlackboard>;

} // namespace Vexmoor
