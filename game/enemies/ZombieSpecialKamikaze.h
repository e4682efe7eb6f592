#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/ExplodingZombie.h"
#include "game/enemies/ZombieSpecialKamikazeBlackboard.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class ZombieHitAnimation;
}

namespace Vexmoor::Enemies::SpecialKamikaze {

// The kamikaze zombie's states. Idle is never entered.
enum class ZombieSpecialKamikazeState
{
    Spawn = 0,
    Idle = 1,
    Run = 2,
};

// The kamikaze zombie, a special enemy of the waves: it runs straight at its target, in the run style
// that its shared manager asset hands out in turn, and blows itself up once within attackRadius, or when
// it is killed (hits, death and blast: ExplodingZombie). It re-thinks every 0.05 s; a path that ends
// short of the target is planned again. A blow plays its optional flinch. One capsule hit volume; no
// limbs, ragdoll, hearing, drops or dissolve. Main thread only.
class ZombieSpecialKamikaze final : public ExplodingZombie<ZombieSpecialKamikazeBlackboard>
{
public:
    // Seconds between two AI ticks.
    static constexpr float AI_REFRESH_TIME = 0.05f;

    ZombieSpecialKamikaze();
    ~ZombieSpecialKamikaze() override;

    // Starts a pooled copy with the record and the next run style of its manager. Throws
    // engine::InvalidOperationException naming the kamikaze when the record's settings are not a
    // ZombieSpecialKamikazeSettings, or when it has no manager (or the manager no style).
    void Spawn(const SpawnInfo& spawnInfo) override;

    // The Run entry (nothing when running): no turn to the target, then the run animation in the spawn's
    // style and the chase.
    void GoToRun();

    ZombieSpecialKamikazeState State() const { return m_state; }
    ZombieHitAnimation* HitAnimation() const { return m_hitAnimation.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void ArtificialIntelligenceUpdate() override;
    float BlastDamage() const override { return blackboard()->damage; }
    // The flinch, when the template has one.
    void OnHitTaken() override;
    bool IsChasing() const override { return m_state == ZombieSpecialKamikazeState::Run; }

private:
    void OnCompletedPath();

    engine::Ref<ZombieHitAnimation> m_hitAnimation;
    engine::Ref<ZombieSpecialKamikazeAnimationManager> m_animationManager;
    ZombieSpecialKamikazeState m_state = ZombieSpecialKamikazeState::Spawn;
};

} // namespace Vexmoor::Enemies::SpecialKamikaze

template <> struct engine::EnumNames<Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeState>
{
    static constexpr EnumEntry entries[] = {{"Spawn", 0}, {"Idle", 1}, {"Run", 2}};
};
