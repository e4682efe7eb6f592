#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/ai/GameAIController.h"
#include "game/ai/SoundInfo.h"
#include "game/core/FAudioClip.h"
#include "game/core/IHealthbarTarget.h"
#include "game/core/IHittable.h"
#include "game/core/RagdollBones.h"
#include "game/core/Timer.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/ICharacterRenderer.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/JumpObstacleColliders.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombieBlackboard.h"
#include "game/enemies/ZombieBodyMaterial.h"
#include "game/enemies/ZombieDamage.h"
#include "game/enemies/ZombieFrameParticles.h"
#include "game/enemies/ZombiePlasmaDeadAnimation.h"
#include "game/enemies/ZombieSounds.h"
#include "game/enemies/ZombieState.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"

namespace engine {
class FieldVisitor;
struct Collision;
} // namespace engine

namespace Vexmoor {

class ItemThrower;
class ParticleSettings;
class PhysicProp;
class ZombieHitAnimation;
class ZombieProp;

// The standard zombie, the common enemy of the waves: one component on the zombie's template object,
// copied by the enemy pools and started by the wave spawner (Spawn). It picks a target from the target
// registry, hears the player's shots, walks, idles, travels, chases and bites (animation events), climbs
// over "Jump Obstacle" triggers and lands from a parachute; hit through its eleven bone hit volumes it
// flinches or staggers, loses limbs and crawls on, falls as a ragdoll and gets up, is blown apart, dies
// (with a kill report: score, achievements, weapon statistics, the kill message, the global KillEnemy
// event, drops) and dissolves, or dissolves in the plasma death; then the spawner recycles it.
//
// The AI is a state machine over ZombieState, re-thought at each AI tick (every aiRefershTime, 0.2 s):
// the tick runs the current state's rule, which may enter another state through a GoToState... entry.
// Entries are also called by thirteen timers (advanced every frame whatever the game status), the hit
// handling, animation events and trigger contacts. Every entry but Spawn does nothing when the zombie is
// already in its state (Dead restarts its timer, Hit replays its flinch, HitBackward restarts its timer);
// the others begin with AIStopTimers and AIResetFlags.
//
// A copy is created once (hit volumes, severed-part copies, bone buffers, timers and handlers are built
// then) and then cycles: activation (the blackboard refresh clears health, limbs, mood and damage
// flags) → Spawn (which also puts every animator parameter back to its default, root motion on and
// the navigation's old target away) → play → RedyToRemove → deactivation by the spawner. Deactivation also
// undoes what a life cut short leaves behind: collisions ignored inside a jump obstacle, a ragdoll push under
// way, a plasma death's materials. Main thread only.
class Zombie final : public GameAIController<ZombieBlackboard>,
                     public virtual IEnemy,
                     public virtual IHittable<ZombieDamage>,
                     public virtual IHealthbarTarget,
                     public virtual IActionObject,
                     public virtual IActionListener,
                     public virtual ICharacterRenderer
{
public:
    using RequiredComponents =
        engine::Requires<RandomController, MessageListener, Enemies::ZombiePlasmaDeadAnimation>;

    static constexpr int COUNT_MOVE_ANIMATIONS = 4;
    static constexpr int COUNT_RUN_ANIMATION = 2;
    static constexpr int START_ID_RUN_ANIMATION = 1;
    static constexpr int COUNT_FAST_RUN_ANIMATION = 2;
    static constexpr int COUNT_FAST_WALK_ANIMATION = 2;
    static constexpr int START_ID_FAST_RUN_ANIMATION = 1;
    static constexpr int COUNT_WALK_ANIMATION = 2;
    static constexpr int START_ID_WALK_ANIMATION = 1;
    static constexpr int MOVE_WALK_INDEX = 0;
    static constexpr int MOVE_RUN_INDEX = 1;
    static constexpr int MOVE_FAST_RUN_INDEX = 2;
    static constexpr int MOVE_FAST_WALK_INDEX = 3;
    static constexpr float WAIT_FOR_RAGDOLL_TIME = 1.0f;
    static constexpr float CRAWL_ATTACK_DELAY = 2.0f;
    static constexpr float RAGDOLL_DELAY = 0.5f;
    static constexpr float MOVE_TO_STOP_DISTANCE = 0.5f;
    static constexpr float DEAD_TIME = 3.5f;
    static constexpr float HEADSHOT_TIME = 0.4f;
    static constexpr float CRAWL_RAGDOLL_TIME = 0.4f;
    static constexpr float HIT_BACKWARD_TIME = 0.5f;
    static constexpr float TRAVEL_TIME = 5.0f;
    static constexpr float TRAVELER_TIME = 5.0f;
    static constexpr float DEFAULT_STOP_DISTANCE = 0.5f;
    // Health below this counts as dead (limbs as lost).
    static constexpr float DEAD_HEALTH = 1e-6f;
    // A zombie (or its ragdoll's hips) below this height is killed.
    static constexpr float FALL_OUT_HEIGHT = -100.0f;
    // The hips and the spine, which have no limb record, start with this many times the zombie's health.
    static constexpr float CHEST_HEALTH_FACTOR = 1000.0f;
    // How far the get-up looks for the navigation mesh under the hips.
    static constexpr float GET_UP_SAMPLE_DISTANCE = 5.0f;
    // The share of a ragdoll push each bone gets (the push is also divided among the bones by 80).
    static constexpr float RAGDOLL_FORCE_SCALE = 0.1f;
    static constexpr float RAGDOLL_BONE_DIVISOR = 80.0f;
    static constexpr float RAGDOLL_LIMB_MIN_FACTOR = 0.2f;
    // A jump obstacle is jumped when the body faces the path this much (dot product).
    static constexpr float JUMP_OBSTACLE_FACING = 0.8f;
    // The chance in percent that a Follow entry starts the traveler timer is above this draw.
    static constexpr int TRAVELER_DRAW = 65;
    static constexpr float FOLLOW_LINK_DISTANCE = 0.2f;
    static constexpr std::size_t BONE_COUNT = ZombieBlackboard::BONE_COUNT;
    static constexpr std::size_t TIMER_COUNT = 13;

    // The orientation of the gore effect at a severed joint, per bone (Euler degrees).
    static const std::array<engine::Quaternion, BONE_COUNT> BODY_PARTS_ROTATIONS;
    // The last gait variants handed out (walk, run, fast run, fast walk), shared by every standard zombie.
    static inline std::array<int, COUNT_MOVE_ANIMATIONS> s_randomAnimationID{0, 0, 0, 0};

    Zombie();
    ~Zombie() override;

    // ---- IEnemy, ITarget, IMortal, IHealthbarTarget -------------------------------------------------
    // Starts a pooled copy with the record (the spawner calls it after activating the object). Throws
    // engine::InvalidOperationException, naming the zombie and the record's settings, when the record's
    // settings are not a ZombieSettings.
    void Spawn(const SpawnInfo& spawnInfo) override;
    // After a plasma death: once the dissolve has finished; otherwise once the dissolve has completed or
    // the body mesh is hidden (a zombie blown apart).
    bool RedyToRemove() const override;
    // Health below 1e-6.
    bool IsDead() const override;
    // Immediate death without a kill report (the kill volume, a fall out of the world, a get-up without a
    // navigation mesh, a forced-peaceful crawler): health 0, out of the spawner and the registry, a
    // ragdoll without push, Dead. Nothing when already dead. The first later hit on the body makes the
    // life's one kill report (score, statistics, drops, OnDead), credited to that hit's aggressor.
    void Kill() override;
    engine::Sprite* GetRadarIcon() const override;
    std::int32_t GetSpawnPointID() const override { return m_spawnInfo.spawnPointID; }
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

    // ---- Damage (the hit volumes call OnHit) ---------------------------------------------------------
    // One hit: explosion filter, brutality, damage per body part, the hit window, limb loss, retarget to a
    // turret, knock-down, the hit reaction or flinch, the critical message, death and the kill report,
    // the lost bones' volumes and joints, blood.
    void OnHit(const ZombieDamage& damage) override;
    // Hit reactions may start: hit settings not enabled, or the summed damage of the open hit window
    // above maxDamage.
    bool IsHitEnable() const;
    bool IsHitDisable() const { return !IsHitEnable(); }
    // The side of a bone: right limbs Right, left limbs Left, the rest Center.
    static ZombieBlackboard::HitType GetHitType(RagdollBones bone);
    // Throws the head, both upper arms and both upper legs as severed parts (those whose limbs still have
    // health, or all with ignoreHealth); nothing on a lower-hardware device.
    void SpawnAndThrowBodyParts(const ZombieDamage& damage, bool ignoreHealth);
    // Activates, re-skins, places, scales and pushes the severed part of the bone; nothing without one.
    void SpawnBodyPart(RagdollBones bone, const Force& force);
    // Falls as a ragdoll pushed by force × 0.1 at the position (see the push routine); a ragdoll already
    // active is pushed again unless a push is under way.
    void ActiveRagdoll(const engine::Vector3& force, const engine::Vector3& position);
    // Parks the ragdoll bones again when the ragdoll is on.
    void DisableRagdoll();
    // Gets up from the ragdoll: onto the navigation mesh under the hips (killed without one within 5 m),
    // the ragdoll pose stored for the blend, a get-up state played, SwitchToAnimation entered. Nothing
    // while a blend runs.
    void StartTransitionRagdollToAnimator();
    // The hips' first contact with the ground after the ragdoll came on: a blood ray along their velocity.
    void OnHipsCollisionEnter(const engine::Collision& collision);

    // ---- Animation events ----------------------------------------------------------------------------
    // The bite lands: every attackable on ENEMY_RAYCAST in the sphere in front of the body, within the
    // attack cone, takes the blackboard's damage.
    void OnEnemyAttack();
    // The end of an obstacle jump.
    void OnCompletedJumpObstacle();
    // A one-shot of the clip at the zombie.
    void PlaySound(FAudioClip* clip);
    // Decides the drops unless they were decided already or drops are disabled: one roll against the
    // level's chance, and on success the item thrower drops settings dropsCount items at once.
    void DropItems();
    // The voice: nothing after a head loss; otherwise the current voice stops and the clip's event starts
    // at the body (it plays to its end).
    void PlayEventSound(FAudioClip* clip);
    void StopEventSound();

    // ---- Senses and the level script -----------------------------------------------------------------
    // Hearing (while active): unless forced peaceful, isHeardSomething = the noise lies closer than
    // soundListenRadio × scale + radius; each noise overwrites the flag.
    void OnSpawnSound(const SoundInfo& soundInfo);
    // A SpawnBoss step points the player's guide arrow at this zombie (or clears it without the flag);
    // other steps are ignored.
    void ReceiveAction(const LevelAction& action) override;
    // Sets a float property of the body material.
    void SetMaterialFloat(std::int32_t id, float value) override;
    // Jump obstacles ("Jump Obstacle" triggers).
    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

    // ---- State entries (see the class comment) ------------------------------------------------------
    void GoToStateSpawn();
    void GoToStateWalk();
    void GoToStateFollow();
    void GoToStateIdle();
    void GoToStateAttack();
    void GoToStateCrawlAttack();
    void GoToStateCrawlFollow();
    void GoToStateTravel();
    void GoToStateHit(RagdollBones bone);
    void GoToStateHitBackward();
    void GoToStateHeadshot();
    void GoToStateRagdoll();
    void GoToStateWaitRagdoll();
    void GoToStateSwitchToAnimation();
    void GoToStateDead();
    void GoToStateDisollver();
    void GoToStateCrawlRagdoll();
    void GoToStateParachute();
    void GoToStateJumpObstacle();
    // Stops every timer but the crawl-ragdoll delay and the hit window.
    void AIStopTimers();
    // isAttack, isOverrideRotation, isRotateToTarget, isTravel, isTraveler, isCompletedPath false;
    // isRotationEnabled true; avoidance on.
    void AIResetFlags();

    // ---- Queries ---------------------------------------------------------------------------------------
    ZombieState State() const { return m_aiState; }
    bool IsCrawl() const;
    // In Ragdoll, SwitchToAnimation or WaitRagdoll.
    bool IsRagdoll() const;
    bool IsRagdollEnabled() const { return m_ragdollIsEnable; }
    bool IsDissolving() const { return m_body.isDissolving(); }
    bool IsDissolveCompleted() const { return m_body.isDissolveCompleted(); }
    float DissolverTime() const { return m_body.dissolverTime(); }
    bool IsPushActive() const { return m_isAddForceActive; }
    bool IsDropDecided() const { return m_isDropItems; }
    int JumpColliderCount() const { return m_jumpColliders.Count(); }
    std::int32_t ObstacleID() const { return m_obstacleID; }
    const SpawnInfo& GetSpawnInfo() const { return m_spawnInfo; }
    engine::Material* BodyMaterial() const { return m_body.get(); }
    engine::SkinnedMeshRenderer* BodyRenderer() const { return m_skinnedMeshRenderer.get(); }
    Enemies::ZombiePlasmaDeadAnimation* PlasmaAnimation() const { return m_plasmaAnimation.get(); }
    ZombieHitAnimation* HitAnimation() const { return m_hitAnimation.get(); }
    ZombieHitAnimation* AttackHitAnimation() const { return m_attackHitAnimation.get(); }
    engine::Transform* HipsTransform() const { return m_hipsTransform.get(); }
    const engine::EventInstance& Voice() const { return m_sound.voice(); }
    bool IsSpecial() const { return m_isSpecial; }
    // The timers, by name.
    const Timer& attackTimer() const { return m_attackTimer; }
    const Timer& deadTimer() const { return m_deadTimer; }
    const Timer& hitEnableTimer() const { return m_hitEnableTimer; }
    const Timer& hitBackwardTimer() const { return m_hitBackwardTimer; }
    const Timer& travelerTimer() const { return m_travelerTimer; }
    const Timer& waitForRagdollTimer() const { return m_waitForRagdollTimer; }
    // The number of timers running.
    int ActiveTimerCount() const;

    // Template set-up: the plasma death, the ENEMY layer on the whole tree, the motor's shape, the body
    // renderer, a joint controller on every bone rigidbody whose name is a zombie bone, and the
    // accessories.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnLateFrame() override;
    // The frame step also updates the timers.
    void PrefetchHookData(engine::HookFlags hook) const override;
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
    void OnCreateBlackboard(ZombieBlackboard& blackboard) override;

private:
    // Creation, spawning and the frame (Zombie.cpp).
    void CreateTimers();
    std::array<Timer*, TIMER_COUNT> Timers();
    std::array<const Timer*, TIMER_COUNT> Timers() const;
    void BuildHitVolumes(ZombieBlackboard& blackboard);
    void BuildBodyParts(ZombieBlackboard& blackboard);
    void ApplySkin(ZombieBlackboard& blackboard);
    void ChooseFollowAnimation(ZombieBlackboard& blackboard);

    // The state machine (ZombieStates.cpp).
    bool IsSeenOrHeard() const;
    float ReachSquared() const;
    float TargetDistanceSquared() const;
    void TickSpawn();
    void TickWalk();
    void TickIdle();
    void TickFollow();
    void TickAttack();
    void TickCrawlFollow();
    void TickCrawlAttack();
    void TickHit();
    void TickRagdoll();
    void TickSwitchToAnimation();
    void StartChase();
    void MoveToTravelPoint(bool farthest);
    engine::Collider* MotorCollider() const;
    void OnAttackTimer();
    void OnCrawlAttackTimer();
    void OnDeadTimer();
    void OnIdleRandomTimer();
    void OnIdleNewPathTimer();
    void OnRagdollTimer();
    void OnWaitForRagdollTimer();
    void OnHeadshotTimer();
    void OnHitEnableTimer();
    void OnHitBackwardTimer();
    void OnTravelTimer();
    void OnTravelerTimer();
    void OnCompletedPath();
    void OnTargetDeadHandler();
    void OnPlasmaCompleted();

    // The hit side (ZombieWounds.cpp).
    float CalculateDamage(const ZombieDamage& damage, RagdollBones& destroyed);
    void LoseLimb(RagdollBones destroyed, const ZombieDamage& damage);
    void Dismember(const ZombieDamage& damage);
    void React(const ZombieDamage& damage);
    void Die(const ZombieDamage& damage, bool headLost);
    void BlowApart(const ZombieDamage& damage);
    void CallOnDead(const ZombieDamage& damage);
    void DecideDrops();
    void PlayFlinch(ZombieHitAnimation* flinch);
    void SpawnHitParticle(const ZombieDamage& damage);
    void SpawnStumpEffect(RagdollBones bone);
    void Blood(const ZombieDamage& damage, bool headLost);
    Force PushOf(const ZombieDamage& damage) const;
    engine::ParticleSystem* StumpParticle(RagdollBones bone) const;
    engine::Routine PushRagdoll(engine::Vector3 force, engine::Vector3 position);
    void UpdateRagdollBlend();
    void UpdateDissolve();

    // Authored.
    float m_stopDistance = DEFAULT_STOP_DISTANCE;
    engine::Ref<engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
    std::vector<engine::Ref<engine::Template>> m_zombieBodyParts;
    std::vector<engine::Ref<PhysicProp>> m_physicProps;
    std::vector<engine::Ref<ZombieProp>> m_props;
    engine::Ref<Enemies::ZombiePlasmaDeadAnimation> m_plasmaAnimation;
    bool m_isSpecial = false;
    engine::Ref<ItemThrower> m_itemThrower;
    engine::Ref<ZombieHitAnimation> m_hitAnimation;
    engine::Ref<ZombieHitAnimation> m_attackHitAnimation;
    engine::Ref<engine::ParticleSystem> m_headParticle;
    engine::Ref<engine::ParticleSystem> m_rightUpperLegParticle;
    engine::Ref<engine::ParticleSystem> m_rightLowerLegParticle;
    engine::Ref<engine::ParticleSystem> m_leftUpperLegParticle;
    engine::Ref<engine::ParticleSystem> m_leftLowerLegParticle;
    engine::Ref<engine::ParticleSystem> m_leftUpperArmParticle;
    engine::Ref<engine::ParticleSystem> m_rightUpperArmParticle;
    engine::Ref<engine::ParticleSystem> m_leftLowerArmParticle;
    engine::Ref<engine::ParticleSystem> m_rightLowerArmParticle;

    // Run time. The body material is the zombie's own copy (owned here, so that the plasma death can
    // put its copy on the renderer and the zombie's back).
    ZombieBodyMaterial m_body;
    engine::Ref<engine::Transform> m_hipsTransform;
    engine::Ref<engine::Transform> m_spineTransform;
    bool m_ragdollIsEnable = false;
    float m_transitionToAnimatorTime = 0.0f;
    // The drops of this life were decided (rolled, and thrown when the roll passed).
    bool m_isDropItems = false;
    bool m_isAddForceActive = false;
    bool m_isExplosionDamage = false;
    float m_offMeshLinkHeight = 0.0f;
    std::int32_t m_obstacleID = -1;
    SpawnInfo m_spawnInfo;
    std::vector<RagdollBones> m_hitDismemberBones;
    std::vector<RagdollBones> m_spawnBodyPart;
    engine::Ref<CharacterSpawnAnimation> m_spawnAnimation;
    ZombieFrameParticles m_frameParticlesInstances;
    ZombieSounds m_sound;
    Timer m_attackTimer;
    Timer m_crawlAttackTimer;
    Timer m_deadTimer;
    Timer m_idleRandomTimer;
    Timer m_idleNewPathTimer;
    Timer m_ragdollTimer;
    Timer m_waitForRagdollTimer;
    Timer m_headshotTimer;
    Timer m_crawlRagdollTimer;
    Timer m_hitEnableTimer;
    Timer m_hitBackwardTimer;
    Timer m_travelTimer;
    Timer m_travelerTimer;
    ZombieState m_aiState = ZombieState::Spawn;
    ZombieState m_jumpOldState = ZombieState::Spawn;
    engine::Ref<engine::Rigidbody> m_hipsRigidbody;
    bool m_isRagdollDelayCompleted = false;
    JumpObstacleColliders m_jumpColliders;
};

} // namespace Vexmoor
