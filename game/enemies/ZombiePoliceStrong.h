#pragma once

#include <array>
#include <cstdint>

#include "game/core/Timer.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombiePolice.h"
#include "game/enemies/ZombiePoliceStrongBlackboard.h"
#include "game/enemies/ZombiePoliceStrongSettings.h"

namespace Vexmoor {

// The states of the strong police zombie.
enum class ZombiePoliceStrongState : std::int32_t
{
    Attack = 0,
    Dead = 1,
    Defense = 2,
    Dissolver = 3,
    Follow = 4,
    Hit = 5,
    Spawn = 6,
};

// The strong police zombie: a pooled melee enemy of the waves in a helmet, behind a riot shield
// (ZombiePoliceBody holds both). It always heads for a target of the registry (it hears no shots) and
// bites in reach (the OnEnemyAttack clip event, every attackDelay while in reach). While the shield stands
// a hit makes it raise the shield (Defense, defenseDuration), then advance behind it for
// walkShielduration, during which hits cause nothing; once the shield is broken a hit staggers it (Hit),
// at most once per furyDuration. An explosion keeps only (1 − shieldAbsorgExplosiveDamage) of its damage
// off the body while the shield stands. Head and body volumes take damage alike: no head bonus, no
// limbs, no knock-back, no drops. Dead, it dissolves DEAD_DURATION seconds later, and the spawner takes
// it back once the dissolve completes.
//
// The AI ticks every aiRefershTime: Spawn → Follow (walk) → Attack in reach, back to Follow out of it;
// Defense → Attack in reach or → Follow behind the shield after the stance; Hit → Follow behind the
// shield. A state entry does nothing when the zombie is already in the state; otherwise it stops the
// attack, dead and defense timers and clears isAttack, isOverrideRotation, isRotateToTarget and
// shieldTime first.
//
// The pooled life, the armour, the death without a report (Kill) and the kill report are ZombiePolice's.
// Main thread only.
class ZombiePoliceStrong final : public ZombiePolice<ZombiePoliceStrongBlackboard, ZombiePoliceStrongSettings>
{
public:
    static constexpr std::size_t TIMER_COUNT = 4;

    ZombiePoliceStrong();
    ~ZombiePoliceStrong() override;

    // Starts a pooled copy (the spawner calls it after activating the object). Throws
    // engine::InvalidOperationException, naming the zombie and the record's settings, when these are not
    // a ZombiePoliceStrongSettings. The spawn's forced moods, attitude, patrol, parachute and forced target
    // are not used.
    void Spawn(const SpawnInfo& spawnInfo) override;
    std::int32_t GetSpawnPointID() const override { return blackboard()->spawnPointID; }

    // Damage from either hit volume (see the class comment): the blow, then the kill report once health
    // runs out, else the reaction (none while attacking).
    void OnHit(const IDamage& damage) override;
    // The bite lands (the animation event): every attackable within reach and the cone takes the
    // blackboard's damage and the settings' force.
    void OnEnemyAttack();

    // ---- State entries (see the class comment) -----------------------------------------------------
    void GoToStateSpawn() override;
    void GoToStateFollow(float shieldTime);
    void GoToStateAttack();
    void GoToStateDefense();
    void GoToStateHit() override;
    // The dead timer (5 s, once), rotation overridden, the motor off, the navigation stopped.
    void GoToStateDead() override;
    void GoToStateDissolver() override;

    // ---- Queries -------------------------------------------------------------------------------------
    ZombiePoliceStrongState State() const { return m_aiState; }
    const Timer& defenseTimer() const { return m_defenseTimer; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void ArtificialIntelligenceUpdate() override;
    std::span<Timer* const> Timers() const override { return m_timers; }

private:
    // Leaves the current state: the attack, dead and defense timers stop; isAttack, isOverrideRotation,
    // isRotateToTarget false; shieldTime 0.
    void Enter(ZombiePoliceStrongState state);
    float ReachSquared() const;
    void TickFollow();
    void React();

    void OnDefenseTimer();

    Timer m_defenseTimer;
    const std::array<Timer*, TIMER_COUNT> m_timers;
    ZombiePoliceStrongState m_aiState = ZombiePoliceStrongState::Spawn;
};

} // namespace Vexmoor
