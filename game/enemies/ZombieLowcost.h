#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "game/ai/GameAIController.h"
#include "game/ai/SoundInfo.h"
#include "game/core/Force.h"
#include "game/core/IHealthbarTarget.h"
#include "game/core/IHittable.h"
#include "game/core/Timer.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/HitColliderSettings.h"
#include "game/enemies/ICharacterRenderer.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/JumpObstacleColliders.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombieBodyMaterial.h"
#include "game/enemies/ZombieDamage.h"
#include "game/enemies/ZombieFrameParticles.h"
#include "game/enemies/ZombieLowcostBalckboard.h"
#include "game/enemies/ZombieLowcostState.h"
#include "game/enemies/ZombieSounds.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class FAudioClip;
class ItemThrower;
class ZombieHitAnimation;

// The low-cost zombie, the cheap and common kind built for many copies on screen: one component on its
// template object, copied by the enemy pools and started by the wave spawner (Spawn). It walks, hears the
// player's shots, follows and bites its target (animation events), jumps "Jump Obstacle" triggers on its
// path (over off-mesh links where the mesh has them), lands from a parachute, reacts to hits, is knocked
// back as a flight of one rigidbody capsule, loses its head, dies (a kill report with score,
// achievements, weapon statistics, the kill message, the global KillEnemy event and drops), dissolves,
// or is blown apart; then the spawner recycles it. It has two hit volumes, head and body; the head is the
// only part it can lose. It draws its random numbers from the engine's global random source.
//
// The AI is a state machine over ZombieLowcostState, re-thought at each AI tick (every 0.2 s): the tick
// runs the current state's rule, which may enter another state through a GoToState... entry. Timers
// (advanced every frame whatever the game status), damage, animation events, landing and trigger
// contacts enter states too.
//
// A copy is created once (hit volumes, timers and handlers) and then cycles: activation (the blackboard
// refresh, the per-life fields) → Spawn (every animator parameter back to its default first) → play →
// RedyToRemove → deactivation by the spawner. Deactivation undoes what a life cut short leaves behind:
// its timers stop, the collisions ignored inside a jump obstacle come back, a knock-back flight's body is
// parked. Main thread only.
class ZombieLowcost final : public GameAIController<ZombieLowcostBalckboard>,
                            public virtual IEnemy,
                            public virtual IHittable<ZombieDamage>,
                            public virtual IHealthbarTarget,
                            public virtual IActionObject,
                            public virtual IActionListener,
                            public virtual ICharacterRenderer
{
public:
    using Gait = ZombieLowcostBalckboard::MoveAnimation;

    static constexpr int COUNT_MOVE_ANIMATIONS = BaseZombieBlackboard::COUNT_MOVE_ANIMATIONS;
    static constexpr int MOVE_WALK_INDEX = BaseZombieBlackboard::MOVE_WALK_INDEX;
    static constexpr int MOVE_RUN_INDEX = BaseZombieBlackboard::MOVE_RUN_INDEX;
    static constexpr int MOVE_FAST_RUN_INDEX = BaseZombieBlackboard::MOVE_FAST_RUN_INDEX;
    static constexpr int MOVE_FAST_WALK_INDEX = BaseZombieBlackboard::MOVE_FAST_WALK_INDEX;
    static constexpr int COUNT_WALK_ANIMATION = 2;
    static constexpr int COUNT_RUN_ANIMATION = 2;
    static constexpr int COUNT_FAST_RUN_ANIMATION = 2;
    static constexpr int COUNT_FAST_WALK_ANIMATION = 2;
    static constexpr int START_ID_WALK_ANIMATION = 1;
    static constexpr int START_ID_RUN_ANIMATION = 1;
    static constexpr int START_ID_FAST_RUN_ANIMATION = 1;
    // Seconds from death to the dissolve.
    static constexpr float DEAD_TIME = 3.5f;
    // Seconds lying after a knock-back flight.
    static constexpr float WAIT_FOR_RAGDOLL_TIME = 1.0f;
    // Stop distance when walking to a point.
    static constexpr float MOVE_TO_STOP_DISTANCE = 0.2f;
    static constexpr float DEFAULT_STOP_DISTANCE = 0.5f;
    static constexpr float HEADSHOT_TIME = 0.4f;
    static constexpr float HIT_BACKWARD_TIME = 0.5f;
    static constexpr float TRAVEL_TIME = 5.0f;
    static constexpr float TRAVELER_TIME = 5.0f;
    // A farthest travel point is walked to with this stop distance.
    static constexpr float TRAVEL_STOP_DISTANCE = 0.5f;
    // Health below this counts as dead.
    static constexpr float DEAD_HEALTH = 1e-6f;
    // A destroyed head sets the health to this; a brutality hit to the second.
    static constexpr float HEADSHOT_HEALTH = -100.0f;
    static constexpr float BRUTALITY_HEALTH = -1000.0f;
    // A zombie below this height is killed.
    static constexpr float FALL_OUT_HEIGHT = -100.0f;
    // A flight ends once the body moves slower than this.
    static constexpr float FLIGHT_REST_SPEED = 0.3f;
    // A knock-back push: its amount × this / 80, as an impulse.
    static constexpr float FLIGHT_IMPULSE_SCALE = 0.05f;
    static constexpr float FLIGHT_IMPULSE_DIVISOR = 80.0f;
    // A jump obstacle is jumped when the facing meets the path this much (dot product with the vector to
    // the next corner, not normalised).
    static constexpr float JUMP_OBSTACLE_FACING = 0.8f;
    // A Follow entry starts the traveler timer when a draw of 0..99 is above this.
    static constexpr int TRAVELER_DRAW = 65;
    static constexpr std::size_t TIMER_COUNT = 10;

    // The last gait variants handed out (walk, run, fast run, fast walk), shared by every low-cost zombie
    // and never reset: the first one spawned takes variant 2 of every gait, the next variant 1, and so on.
    static inline BaseZombieBlackboard::GaitVariants s_randomAnimationID{0, 0, 0, 0};

    ZombieLowcost();
    ~ZombieLowcost() override;

    // ---- IEnemy, ITarget, IMortal, IHealthbarTarget -------------------------------------------------
    // Starts a pooled copy with the record (the spawner calls it after activating the object). Throws
    // engine::InvalidOperationException, naming the zombie and the record's settings, when the record's
    // settings are not a ZombieLowcostSettings.
    void Spawn(const SpawnInfo& spawnInfo) override;
    // Once the dissolve is active and complete, or the body renderer is hidden (a body blown apart).
    bool RedyToRemove() const override;
    // Health below 1e-6.
    bool IsDead() const override;
    // Death without a kill report (a fall out of the world, a kill volume): health 0, out of the spawner
    // (not forced) and the registry, Dead. Nothing when already dead.
    void Kill() override;
    engine::Sprite* GetRadarIcon() const override;
    std::int32_t GetSpawnPointID() const override;
    TargetType GetTargetType() const override { return TargetType::Zombie; }
    float MaxHealth() const override;
    float Health() const override;
    float MinHealth() const override { return 0.0f; }
    // Not special: critical hits may multiply its damage and push.
    bool IsCriticalDamageEnable() const override { return !m_isSpecial; }
    bool IsCritaicalForceEnable() const override { return !m_isSpecial; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return false; }
    void MoveToScene(engine::Scene scene) override { GameAIController::MoveToScene(scene); }

    // ---- Damage (the hit volumes call OnHit; ZombieLowcostWounds.cpp) --------------------------------
    // One hit: the explosion filter, brutality, the damage (a destroyed head), the hit window, the effect,
    // the retarget to a turret, the reaction, the critical message, death and the kill report.
    void OnHit(const ZombieDamage& damage) override;
    // Hit reactions may start: hit settings not enabled, or the summed damage of the open hit window
    // above maxDamage.
    bool IsHitEnable() const;
    bool IsHitDisable() const { return !IsHitEnable(); }
    engine::Event<IMortal&> OnDead;

    // ---- Animation events ----------------------------------------------------------------------------
    // The bite lands (ZombieBite) with the blackboard's damage and the settings' force, reach and cone.
    void OnEnemyAttack();
    // The end of an obstacle jump.
    void OnCompletedJumpObstacle();
    // A one-shot of the clip at the zombie.
    void PlaySound(FAudioClip* clip);
    // The held voice: nothing once the head is lost; otherwise the current voice stops and the clip's
    // event starts at the body.
    void PlayEventSound(FAudioClip* clip);
    void StopEventSound();
    // Decides the drops unless they were decided already or drops are disabled: one roll against the
    // level's chance, and on success the item thrower drops settings dropsCount items at once.
    void DropItems();

    // ---- Senses and the level script -----------------------------------------------------------------
    // Hearing (while active): unless forced peaceful, isHeardSomething = the noise lies closer than
    // soundListenRadio × scale + radius; each noise overwrites the flag.
    void OnSpawnSound(const SoundInfo& soundInfo);
    // A SpawnBoss step points the player's guide arrow at this zombie (or clears it without the flag);
    // other steps are ignored.
    void ReceiveAction(const LevelAction& action) override;
    // Sets a float property of the body material (the spawn fade-in).
    void SetMaterialFloat(std::int32_t id, float value) override;
    // Jump obstacles ("Jump Obstacle" triggers).
    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;
    // Enters Disollver and starts the dissolve; nothing calls it.
    void StartDissolver();

    // ---- State entries (ZombieLowcostStates.cpp) -------------------------------------------------------
    // Unless stated, an entry does nothing in its own state and otherwise stops the timers, resets the
    // flags and sets the state.
    void GoToStateWalk();
    void GoToStateIdle();
    // Always runs the run animation and follows the target first.
    void GoToStateFollow();
    void GoToStateAttack();
    void GoToStateTravel();
    // Always plays the hit animation (a random side) first.
    void GoToStateHit();
    // Always restarts the hit-backward timer.
    void GoToStateHitBackward();
    // The knock-back flight pushed by `force` at the next physics step.
    void GoToStateRagdoll(const Force& force);
    void GoToStateWaitRagdoll();
    void GoToStateSwitchToAnimation();
    void GoToStateHeadshot();
    // When already dead, only restarts the dead timer.
    void GoToStateDead();
    void GoToStateDisollver();
    void GoToStateParachute();
    void GoToStateJumpObstacle();
    // Stops every timer but the hit window's.
    void AIStopTimers();
    // isAttack, isOverrideRotation, isRotateToTarget, isTravel, isTraveler, isCompletedPath false;
    // isRotationEnabled true; avoidance on.
    void AIResetFlags();

    // ---- Queries ---------------------------------------------------------------------------------------
    ZombieLowcostState State() const { return m_aiState; }
    bool IsFlying() const { return m_isRagdoll; }
    bool IsDissolving() const { return m_body.isDissolving(); }
    bool IsDissolveCompleted() const { return m_body.isDissolveCompleted(); }
    bool IsDropDecided() const { return m_isDropItems; }
    bool IsForcePending() const { return m_isForce; }
    int JumpColliderCount() const { return m_jumpColliders.Count(); }
    std::int32_t ObstacleID() const { return m_obstacleID; }
    const SpawnInfo& GetSpawnInfo() const { return m_spawnInfo; }
    engine::Material* BodyMaterial() const { return m_body.get(); }
    engine::SkinnedMeshRenderer* BodyRenderer() const { return m_skinnedMeshRenderer.get(); }
    engine::Rigidbody* FlightBody() const { return m_rigidbody.get(); }
    engine::CapsuleCollider* FlightCollider() const { return m_collider.get(); }
    engine::Transform* HeadBone() const { return m_headBone.get(); }
    engine::ParticleSystem* HeadParticle() const { return m_headParticle.get(); }
    ZombieHitAnimation* HitAnimation() const { return m_hitAnimation.get(); }
    ZombieHitAnimation* AttackHitAnimation() const { return m_attackHitAnimation.get(); }
    const engine::EventInstance& Voice() const { return m_sound.voice(); }
    const Timer& attackTimer() const { return m_attackTimer; }
    const Timer& deadTimer() const { return m_deadTimer; }
    const Timer& hitEnableTimer() const { return m_hitEnableTimer; }
    const Timer& travelerTimer() const { return m_travelerTimer; }
    // The number of timers running.
    int ActiveTimerCount() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void ArtificialIntelligenceUpdate() override;
    void OnUpdateTargets() override;
    void OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int layer) override;
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float /*height*/) override {}
    void OnEndFalling() override;
    void OnMoveToScene(engine::Scene scene) override;
    void OnCreateBlackboard(ZombieLowcostBalckboard& blackboard) override;

private:
    // Life cycle (ZombieLowcost.cpp).
    void CreateTimers();
    std::array<Timer*, TIMER_COUNT> Timers();
    std::array<const Timer*, TIMER_COUNT> Timers() const;
    void ParkFlightBody();

    // The state machine (ZombieLowcostStates.cpp).
    bool IsSeenOrHeard() const;
    float ReachSquared() const;
    float TargetDistanceSquared() const;
    void TickSpawn();
    void TickWalk();
    void TickIdle();
    void TickFollow();
    void TickAttack();
    void TickTravel();
    void TickHit();
    void TickRagdoll();
    void TickSwitchToAnimation();
    void EnterState(ZombieLowcostState state);
    engine::Collider* MotorCollider() const;
    void OnAttackTimer();
    void OnDeadTimer();
    void OnIdleRandomTimer();
    void OnIdleNewPathTimer();
    void OnWaitForRagdollTimer();
    void OnHeadshotTimer();
    void OnHitEnableTimer();
    void OnHitBackwardTimer();
    void OnTravelTimer();
    void OnTravelerTimer();
    void OnCompletedPath();
    void OnTargetDeadHandler();

    // The hit side (ZombieLowcostWounds.cpp).
    float CalculateDamage(const ZombieDamage& damage, bool& headDestroyed);
    void LoseHead();
    void React(const ZombieDamage& damage, bool headDestroyed);
    void Exploit();
    void CallOnDead(const ZombieDamage& damage);
    void DecideDrops();
    void PlayFlinch(ZombieHitAnimation* flinch);

    // Authored.
    float m_stopDistance = DEFAULT_STOP_DISTANCE;
    engine::Ref<engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
    bool m_isSpecial = false;
    engine::Ref<ItemThrower> m_itemThrower;
    engine::Ref<engine::Transform> m_headBone;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::CapsuleCollider> m_collider;
    engine::Ref<ZombieHitAnimation> m_hitAnimation;
    engine::Ref<ZombieHitAnimation> m_attackHitAnimation;
    SphereHitColliderSettings m_headColliderSettings;
    CapsuleHitColliderSettings m_bodyColliderSettings;
    engine::Ref<engine::ParticleSystem> m_headParticle;

    // Run time.
    ZombieBodyMaterial m_body;
    // The drops of this life were decided (rolled, and thrown when the roll passed, or refused).
    bool m_isDropItems = false;
    bool m_isExplosionDamage = false;
    std::int32_t m_obstacleID = -1;
    Force m_force;
    bool m_isForce = false;
    bool m_isRagdoll = false;
    SpawnInfo m_spawnInfo;
    engine::Ref<CharacterSpawnAnimation> m_spawnAnimation;
    ZombieFrameParticles m_frameParticlesInstances;
    ZombieSounds m_sound;
    Timer m_attackTimer;
    Timer m_deadTimer;
    Timer m_idleRandomTimer;
    Timer m_idleNewPathTimer;
    Timer m_waitForRagdollTimer;
    Timer m_headshotTimer;
    Timer m_hitEnableTimer;
    Timer m_hitBackwardTimer;
    Timer m_travelTimer;
    Timer m_travelerTimer;
    ZombieLowcostState m_aiState = ZombieLowcostState::Spawn;
    ZombieLowcostState m_jumpOldState = ZombieLowcostState::Spawn;
    JumpObstacleColliders m_jumpColliders;
};

} // namespace Vexmoor
