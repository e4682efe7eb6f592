// The standard zombie's life cycle: creation and the blackboard's set-up, activation, deactivation and
// destruction, Spawn, the frame and late-frame work, and its answers to the rest of the game. The state
// machine is in ZombieStates.cpp, the hit side in ZombieWounds.cpp.

#include "game/enemies/Zombie.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joints.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/EnemyNavigationController.h"
#include "game/ai/TargetManager.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/core/Utility.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieBodyPart.h"
#include "game/enemies/ZombieBoneUtility.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombiePhysicProp.h"
#include "game/enemies/ZombieProp.h"
#include "game/enemies/ZombieSettings.h"
#include "game/enemies/ZombieUtility.h"
#include "game/level/LevelAction.h"
#include "game/world/ItemThrower.h"
#include "game/world/Parachute.h"

namespace Vexmoor {

namespace {
using Parameters = ZombieBlackboard::AnimatorParameters;

engine::Quaternion Euler(float x, float y, float z)
{
    return engine::Quaternion::Euler(x, y, z);
}

// Room reserved in the constructor for each of the two bone lists, so that up to six entries go in
// without a reallocation during play; a seventh still fits, at the cost of one.
constexpr std::size_t SEVERED_CAPACITY = 6;
} // namespace

// Indexed by the numeric value of the bone, so the rows must stay in the order of RagdollBones:
// Head is row 0, LeftLowerLeg row 10. The hips and the spine have identity rows only to keep that
// numbering whole.
const std::array<engine::Quaternion, Zombie::BONE_COUNT> Zombie::BODY_PARTS_ROTATIONS = {
    Euler(-90, 0, 0),   // Head
    Euler(0, 0, 0),     // Hips
    Euler(0, 0, 0),     // Spine
    Euler(-90, 0, 90),  // RightUpperArm
    Euler(-90, 0, 90),  // RightLowerArm
    Euler(-90, 0, -90), // LeftUpperArm
    Euler(-90, 0, -90), // LeftLowerArm
    Euler(-90, 0, 0),   // RightUpperLeg
    Euler(-90, 0, 0),   // RightLowerLeg
    Euler(-90, 0, 0),   // LeftUpperLeg
    Euler(-90, 0, 0),   // LeftLowerLeg
};

// Three timers get their durations here; the handlers of all thirteen are attached later, in
// CreateTimers.
Zombie::Zombie()
    : m_hitBackwardTimer(HIT_BACKWARD_TIME, false, nullptr), m_travelTimer(TRAVEL_TIME, false, nullptr),
      m_travelerTimer(TRAVELER_TIME, false, nullptr)
{
    m_hitDismemberBones.reserve(SEVERED_CAPACITY);
    m_spawnBodyPart.reserve(SEVERED_CAPACITY);
}

Zombie::~Zombie() = default;

// Visits the base class's fields and then the same fields, in the same order, as the header's
// "Authored" block. Run-time state stays out, so a new authored member needs a line here as well
// as its declaration.
void Zombie::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController::VisitFields(visitor);
    engine::Field(visitor, "m_stopDistance", m_stopDistance);
    engine::Field(visitor, "m_skinnedMeshRenderer", m_skinnedMeshRenderer);
    engine::Field(visitor, "m_zombieBodyParts", m_zombieBodyParts);
    engine::Field(visitor, "m_physicProps", m_physicProps);
    engine::Field(visitor, "m_props", m_props);
    engine::Field(visitor, "m_plasmaAnimation", m_plasmaAnimation);
    engine::Field(visitor, "m_isSpecial", m_isSpecial);
    engine::Field(visitor, "m_itemThrower", m_itemThrower);
    engine::Field(visitor, "m_hitAnimation", m_hitAnimation);
    engine::Field(visitor, "m_attackHitAnimation", m_attackHitAnimation);
    engine::Field(visitor, "m_headParticle", m_headParticle);
    engine::Field(visitor, "m_rightUpperLegParticle", m_rightUpperLegParticle);
    engine::Field(visitor, "m_rightLowerLegParticle", m_rightLowerLegParticle);
    engine::Field(visitor, "m_leftUpperLegParticle", m_leftUpperLegParticle);
    engine::Field(visitor, "m_leftLowerLegParticle", m_leftLowerLegParticle);
    engine::Field(visitor, "m_leftUpperArmParticle", m_leftUpperArmParticle);
    engine::Field(visitor, "m_rightUpperArmParticle", m_rightUpperArmParticle);
    engine::Field(visitor, "m_leftLowerArmParticle", m_leftLowerArmParticle);
    engine::Field(visitor, "m_rightLowerArmParticle", m_rightLowerArmParticle);
}

// ---- Creation --------------------------------------------------------------------------------------

void Zombie::OnCreate()
{
    if (m_skinnedMeshRenderer.isUnset())
        m_skinnedMeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (m_plasmaAnimation.isUnset()) m_plasmaAnimation = GetComponent<Enemies::ZombiePlasmaDeadAnimation>();
    // The body's own material, owned by the zombie: the plasma death puts other materials on the renderer,
    // which would destroy a material the renderer owned.
    m_body.TakeFrom(m_skinnedMeshRenderer.get());
    m_spawnAnimation = GetComponent<CharacterSpawnAnimation>();

    // OnCreateBlackboard reads the renderer, the plasma animation and m_body, so all three are
    // resolved above before the base class takes over.
    GameAIController::OnCreate();

    // Handlers are attached once per copy, here and not in OnActivate; a pooled copy that lives
    // many times would otherwise collect one more registration per life and answer each event
    // several times.
    OnCompletedMove.Add(this, &Zombie::OnCompletedPath);
    OnTargetDead.Add(this, &Zombie::OnTargetDeadHandler);
    if (Enemies::ZombiePlasmaDeadAnimation* plasma = m_plasmaAnimation.get())
        plasma->OnCompletedAnimation().AddListener(this, &Zombie::OnPlasmaCompleted);
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetUpdateWhenOffscreen(false);
    CreateTimers();
}

void Zombie::CreateTimers()
{
    m_attackTimer.OnElapsed.Add(this, &Zombie::OnAttackTimer);
    m_crawlAttackTimer.OnElapsed.Add(this, &Zombie::OnCrawlAttackTimer);
    m_deadTimer.OnElapsed.Add(this, &Zombie::OnDeadTimer);
    m_idleRandomTimer.OnElapsed.Add(this, &Zombie::OnIdleRandomTimer);
    m_idleNewPathTimer.OnElapsed.Add(this, &Zombie::OnIdleNewPathTimer);
    m_ragdollTimer.OnElapsed.Add(this, &Zombie::OnRagdollTimer);
    m_waitForRagdollTimer.OnElapsed.Add(this, &Zombie::OnWaitForRagdollTimer);
    m_headshotTimer.OnElapsed.Add(this, &Zombie::OnHeadshotTimer);
    // The crawl-ragdoll delay shares the headshot handler, so a change to OnHeadshotTimer affects
    // both paths.
    m_crawlRagdollTimer.OnElapsed.Add(this, &Zombie::OnHeadshotTimer);
    m_hitEnableTimer.OnElapsed.Add(this, &Zombie::OnHitEnableTimer);
    m_hitBackwardTimer.OnElapsed.Add(this, &Zombie::OnHitBackwardTimer);
    m_travelTimer.OnElapsed.Add(this, &Zombie::OnTravelTimer);
    m_travelerTimer.OnElapsed.Add(this, &Zombie::OnTravelerTimer);
}

// The order of steps matters: the joints are checked and stored first, the hit volumes are built
// on them, and the plasma animation comes last because it is handed the finished severed parts.
void Zombie::OnCreateBlackboard(ZombieBlackboard& blackboard)
{
    blackboard.bodyHealth.fill(0.0f);

    std::vector<ZombieCharacterJointController*> joints;
    GetComponentsInChildren<ZombieCharacterJointController>(true, joints);
    // The search returns the controllers in an order that need not match the bones; sorting lets
    // the check below, and every later lookup, use the position as the bone's number.
    std::sort(joints.begin(), joints.end(),
              [](const ZombieCharacterJointController* a, const ZombieCharacterJointController* b) {
                  return a->CompareTo(b) < 0;
              });
    // The right count plus a matching number at each position proves one controller per bone. With
    // two heads and no hips there are still eleven, but position 1 then holds Head (0), and the
    // set is refused.
    bool complete = joints.size() == BONE_COUNT;
    for (std::size_t i = 0; complete && i < joints.size(); ++i)
        complete = static_cast<std::size_t>(joints[i]->Bone()) == i;
    // Thrown before any hit volume or severed part has been created, so this method leaves no
    // objects behind on failure.
    if (!complete)
        throw engine::InvalidOperationException(
            "Zombie " + name() +
            ": the skeleton needs exactly one ZombieCharacterJointController "
            "per bone (Head to LeftLowerLeg), found " +
            std::to_string(joints.size()));
    // From here on jointControllers[b] is the controller of bone b; BuildHitVolumes and the two
    // transform lookups below rely on it.
    blackboard.jointControllers.assign(joints.begin(), joints.end());
    // The template set-up puts the whole tree on ENEMY; the bones leave that layer here, while
    // their hit volumes get ENEMY_COLLIDERS.
    for (ZombieCharacterJointController* joint : joints)
        joint->gameObject()->SetLayer(LayersAndTags::Layers::RAGDOLL);

    BuildHitVolumes(blackboard);
    BuildBodyParts(blackboard);
    m_hipsTransform = joints[static_cast<std::size_t>(RagdollBones::Hips)]->transform();
    m_spineTransform = joints[static_cast<std::size_t>(RagdollBones::Spine)]->transform();

    // One entry per skinned bone of the renderer, not per ragdoll bone. The pose recorded here is
    // the one Spawn restores, so a new life does not begin in the posture in which the last one
    // ended.
    blackboard.ragdollTransitionBuffer.clear();
    if (const engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get())
        for (const engine::Ref<engine::Transform>& bone : body->bones())
            blackboard.ragdollTransitionBuffer.push_back(
                {bone, engine::Quaternion::identity(), {}, engine::Quaternion::identity(), {}});
    for (ZombieBlackboard::BoneBuffer& buffer : blackboard.ragdollTransitionBuffer)
        buffer.RecordAuthoredPose();

    if (Enemies::ZombiePlasmaDeadAnimation* plasma = m_plasmaAnimation.get())
        plasma->Initialize(m_body.get(), blackboard.bodyParts);
}

// One volume per bone, stored under the bone's number. The volumes are not children of the zombie,
// so activation, scene changes and destruction have to be passed on to them by hand in the
// matching hooks.
void Zombie::BuildHitVolumes(ZombieBlackboard& blackboard)
{
    for (std::size_t b = 0; b < BONE_COUNT; ++b)
        blackboard.hitColliders[b] = ZombieUtility::CreateHitCollider(
            *blackboard.jointControllers[b]->gameObject(), this, static_cast<RagdollBones>(b),
            LayersAndTags::Layers::ENEMY_COLLIDERS);
}

// Copies each severed-part template once, so that losing a limb during play only has to activate
// an existing object. Copy i comes from template i, and an empty template leaves slot i empty, so
// users of bodyParts must check for null.
void Zombie::BuildBodyParts(ZombieBlackboard& blackboard)
{
    // The template's index is used directly as the slot number below, so a longer list would write
    // past the last bone.
    if (m_zombieBodyParts.size() > BONE_COUNT)
        throw engine::InvalidOperationException("Zombie " + name() + ": m_zombieBodyParts holds " +
                                                std::to_string(m_zombieBodyParts.size()) +
                                                " templates, at most one per bone (11)");
    for (std::size_t i = 0; i < m_zombieBodyParts.size(); ++i) {
        const engine::Template* part = m_zombieBodyParts[i].get();
        // Skipped without closing the gap: if entry 1 is empty, the part of entry 2 still lands in
        // slot 2.
        if (part == nullptr) continue;
        engine::GameObject* copy = engine::Instantiate(*part);
        // The copy has no tie to the zombie's hierarchy, so it is placed in the zombie's scene
        // explicitly; OnMoveToScene keeps the two together afterwards.
        engine::SceneManager::MoveGameObjectToScene(copy, gameObject()->scene());
        ZombieBodyPart* bodyPart = copy->GetComponent<ZombieBodyPart>();
        if (bodyPart == nullptr) {
            // This copy is not in the blackboard yet, so OnDestroyed would not find it; it has to
            // be destroyed before the throw.
            engine::Destroy(copy);
            throw engine::InvalidOperationException("Zombie " + name() + ": m_zombieBodyParts[" +
                                                    std::to_string(i) + "] has no ZombieBodyPart");
        }
        // Preloaded while the copy is still active, then parked inactive until the limb is lost.
        bodyPart->Preload();
        copy->SetActive(false);
        blackboard.bodyParts[i] = bodyPart;
    }
}

// ---- Activation ------------------------------------------------------------------------------------

void Zombie::OnActivate()
{
    GameAIController::OnActivate();
    m_ragdollIsEnable = false;
    m_body.ResetDissolve();
    m_isDropItems = false;
    m_isAddForceActive = false;
    m_obstacleID = -1;
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) flinch->SetEnabled(false);
    if (ZombieHitAnimation* flinch = m_attackHitAnimation.get()) flinch->SetEnabled(false);
    // RedyToRemove takes a hidden body mesh for a finished zombie, so without this a copy that was
    // blown apart would be reported as removable again right after its next start.
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetEnabled(true);
    ZombieBlackboard& board = *blackboard();
    for (const engine::Ref<IZombieHitCollider>& volume : board.hitColliders)
        Utility::SetActiveIScript(volume.get(), true);
    for (const engine::Ref<PhysicProp>& prop : m_physicProps)
        Utility::SetActiveIScript(prop.get(), true);
    for (const engine::Ref<ZombieProp>& prop : m_props)
        Utility::SetActiveIScript(prop.get(), true);
    // Paired with the removal in OnDeactivate: a zombie resting in the pool hears nothing, and
    // each life adds exactly one registration.
    Hermes::AddListener<SoundInfo>(HermesEvent::OnSpawnSound, this, &Zombie::OnSpawnSound);
}

void Zombie::OnDeactivate()
{
    GameAIController::OnDeactivate();
    ZombieBlackboard& board = *blackboard();
    for (const engine::Ref<IZombieHitCollider>& volume : board.hitColliders)
        Utility::SetActiveIScript(volume.get(), false);
    for (const engine::Ref<ZombieCharacterJointController>& joint : board.jointControllers)
        if (ZombieCharacterJointController* bone = joint.get()) bone->SetEnabled(false);
    m_ragdollIsEnable = false;
    for (const engine::Ref<ZombieProp>& prop : m_props)
        Utility::SetActiveIScript(prop.get(), false);
    m_body.ResetDissolve();
    for (const engine::Ref<PhysicProp>& prop : m_physicProps)
        Utility::SetActiveIScript(prop.get(), false);
    // The hips and the spine are missing on purpose: they have no stump particle among the
    // authored fields. A limb whose particle is not set is skipped.
    for (RagdollBones bone :
         {RagdollBones::Head, RagdollBones::RightUpperArm, RagdollBones::RightLowerArm,
          RagdollBones::LeftUpperArm, RagdollBones::LeftLowerArm, RagdollBones::RightUpperLeg,
          RagdollBones::RightLowerLeg, RagdollBones::LeftUpperLeg, RagdollBones::LeftLowerLeg})
        if (engine::ParticleSystem* stump = StumpParticle(bone)) stump->gameObject()->SetActive(false);
    // Counterpart of the Add that ends Spawn.
    TargetManager::Remove(this);
    Hermes::RemoveListener<SoundInfo>(HermesEvent::OnSpawnSound, this, &Zombie::OnSpawnSound);
    // A life cut short leaves nothing behind: no timer of it runs on (the hit window and the crawl
    // ragdoll survive state changes, not lives), no collision stays ignored inside a jump obstacle, no
    // ragdoll push counts as under way.
    for (Timer* timer : Timers())
        timer->Stop();
    m_jumpColliders.Release(MotorCollider());
    m_obstacleID = -1;
    m_isAddForceActive = false;
}

void Zombie::OnDestroyed()
{
    // The hit volumes, the severed parts and the accessories live outside the zombie's hierarchy.
    if (ZombieBlackboard* board = blackboard()) {
        // Both the blackboard and single slots may be empty here, so each reference is checked
        // before its object is destroyed.
        for (const engine::Ref<IZombieHitCollider>& volume : board->hitColliders)
            if (IZombieHitCollider* collider = volume.get()) engine::Destroy(collider->gameObject());
        for (const engine::Ref<ZombieBodyPart>& part : board->bodyParts)
            if (ZombieBodyPart* severed = part.get()) engine::Destroy(severed->gameObject());
    }
    for (const engine::Ref<PhysicProp>& prop : m_physicProps)
        if (PhysicProp* accessory = prop.get()) engine::Destroy(accessory->gameObject());
    for (const engine::Ref<ZombieProp>& prop : m_props)
        if (ZombieProp* accessory = prop.get()) engine::Destroy(accessory->gameObject());
    // The base class goes last, unlike in OnActivate and OnDeactivate, so that the blackboard's
    // references are read before its own teardown.
    GameAIController::OnDestroyed();
}

// ---- Spawn -----------------------------------------------------------------------------------------

void Zombie::Spawn(const SpawnInfo& spawnInfo)
{
    // The object must be active already, since activation refreshes this blackboard and Spawn then
    // fills it. Everything a state entry may read is set before the first entry is called, near
    // the end.
    ZombieBlackboard& board = *blackboard();
    m_spawnInfo = spawnInfo;
    EnemySettings* kind = spawnInfo.enemySettings.get();
    // The type must match exactly: typeid also refuses a class derived from ZombieSettings, which
    // a dynamic_cast would let through.
    auto* settings = kind != nullptr && typeid(*kind) == typeid(ZombieSettings)
                         ? static_cast<ZombieSettings*>(kind)
                         : nullptr;
    // Stored before the check, so a refused record leaves the settings null; GetRadarIcon allows
    // for that.
    board.settings = settings;
    if (settings == nullptr) ZombieKindUtility::ThrowWrongSettings("Zombie", *this, kind, "ZombieSettings");
    // Comes before the placement and the limb loop, which read the scale and health of this life
    // from the blackboard.
    board.TakeSpawnRecord(spawnInfo, *settings);

    engine::Animator& animator = *m_animator;
    animator.SetEnabled(true);
    ResetAnimatorParameters();
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetUpdateWhenOffscreen(false);
    // A life that ended in the get-up blend left root motion off (the blend holds the speed).
    board.isRootMotion = true;
    m_transitionToAnimatorTime = 0.0f;

    // The array is shared by all standard zombies, so the variants given here depend on the
    // previous spawn, whichever zombie that was.
    board.NextGaitVariants(s_randomAnimationID);
    board.SetAnimationSpeeds(spawnInfo.speed);
    // Each spawn draws its own value, so two zombies with the same gait variant will generally
    // differ in this parameter.
    animator.SetFloat(Parameters::MOVE_OFFSET, m_random->Range(0.0f, 1.0f));

    board.isSpawn = true;
    ZombieKindUtility::StartFadeIn(m_spawnAnimation.get(), spawnInfo);
    board.isForcePeaceful = spawnInfo.IsPeaseful();
    board.isForceAggressive = spawnInfo.IsAggresive();
    board.isForceRagdoll = false;

    for (ZombieBlackboard::BoneBuffer& buffer : board.ragdollTransitionBuffer)
        buffer.RestoreAuthoredPose();
    SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, board.scale);
    // Only this kind of navigation takes the distances from the settings; with another kind, or
    // none, the step is skipped.
    if (auto* navigation = dynamic_cast<AI::Navigation::EnemyNavigationController*>(Navigation()))
        navigation->SetDistances(settings->pathMinDistance, settings->pathMaxDistance);

    // May replace board.mainTexture, which the accessories receive further down, so the skin has
    // to come first.
    ApplySkin(board);
    // A limb record holds a factor, not an amount: with a zombie health of 200 and a factor of 0.5
    // the limb starts at 100. The hips and the spine have no record and start at 200 × 1000 =
    // 200000, far beyond the zombie's own health.
    for (std::size_t b = 0; b < BONE_COUNT; ++b) {
        const ZombieSettings::BoneSettings* limb = settings->GetBoneSettings(static_cast<RagdollBones>(b));
        board.bodyHealth[b] =
            limb != nullptr ? limb->health * board.health : board.health * CHEST_HEALTH_FACTOR;
    }
    ChooseFollowAnimation(board);

    board.isSpawn = true;
    // Leaves the crawl-ragdoll delay and the hit window alone; OnDeactivate stopped those two when
    // the previous life ended.
    AIStopTimers();
    AIResetFlags();
    // Set directly, so that the Follow and Parachute entries below start from Spawn and not from
    // the state in which the last life ended.
    m_aiState = ZombieState::Spawn;

    // Accessories of other types fail the cast and keep their own texture.
    for (const engine::Ref<PhysicProp>& prop : m_physicProps)
        if (auto* accessory = dynamic_cast<ZombiePhysicProp*>(prop.get()))
            accessory->SetTexture(board.mainTexture.get());

    // Must precede the aggressive branch, which moves towards board.target.
    SetTarget(ZombieKindUtility::SpawnTarget(spawnInfo));
    // An aggressive zombie skips the spawn phase: it is neither peaceful nor travelling and chases
    // from its first frame.
    if (board.isForceAggressive) {
        board.isPeaceful = false;
        board.isTraveler = false;
        board.isSpawn = false;
        board.AnimatorGoToRun();
        MoveToTarget(board.target.get());
        GoToStateFollow();
    }
    // Comes after the aggressive branch, so a zombie that is both aggressive and on a parachute
    // ends up in the parachute state.
    if (spawnInfo.parachute) GoToStateParachute();
    // Registered last, so others can find the zombie only when it is fully set up; a record
    // refused above never gets this far.
    TargetManager::Add(this);
}

void Zombie::ApplySkin(ZombieBlackboard& board)
{
    // Without a texture from the skin, the blackboard keeps the one it had. The settings must be
    // set by now, as they are read unchecked.
    if (engine::Texture* texture = m_body.ApplySkin(board.settings->material)) board.mainTexture = texture;
}

void Zombie::ChooseFollowAnimation(ZombieBlackboard& board)
{
    // A percentage draw, matched against the attitude of the spawn record. The lookup works on a
    // local copy, and the blackboard changes only when it reports a result; otherwise the gait
    // chosen earlier stays.
    const float r = m_random->Range(0.0f, 100.0f);
    ZombieBlackboard::MoveAnimation gait = board.followAnimation;
    if (ZombieBlackboard::FollowAnimationOf(m_spawnInfo.attitude, r, gait)) board.followAnimation = gait;
}

// ---- Frame -----------------------------------------------------------------------------------------

void Zombie::OnFrame()
{
    blackboard()->TurnToTarget();
    GameAIController::OnFrame();
    // Cleared on each frame, so a mark left by an explosion lasts no longer than the next frame
    // step.
    m_isExplosionDamage = false;
    const float dt = engine::Time::deltaTime();
    // The timers' handlers enter states, and an entry stops or starts other timers, so the order
    // in Timers() can decide whether a later timer still counts in this frame.
    for (Timer* timer : Timers())
        timer->Update(dt);
    // Stays true for as long as the zombie keeps falling; the repeated calls do no harm because
    // Kill ignores a zombie that is already dead.
    if (blackboard()->position.y < FALL_OUT_HEIGHT) Kill();
}

void Zombie::PrefetchHookData(engine::HookFlags hook) const
{
    GameAIController::PrefetchHookData(hook);
    // Only the frame step walks through all the timers, so only that hook gains from having them
    // in the cache. This is a hint and changes no state.
    if (hook != engine::HOOK_FRAME) return;
    for (const Timer* timer : Timers())
        engine::PrefetchLines(timer, sizeof(Timer));
}

void Zombie::OnLateFrame()
{
    GameAIController::OnLateFrame();
    // The collection covers one frame: whatever was added since the last late frame is dropped
    // here.
    m_frameParticlesInstances.Clear();
    UpdateRagdollBlend();
    UpdateDissolve();
}

// The single list behind updating, stopping, prefetching and counting. A new timer must be added
// here and in TIMER_COUNT: raising the count alone leaves a null pointer at the end, which those
// loops would dereference, while an extra entry alone does not compile.
std::array<const Timer*, Zombie::TIMER_COUNT> Zombie::Timers() const
{
    return {&m_attackTimer,       &m_crawlAttackTimer, &m_deadTimer,           &m_idleRandomTimer,
            &m_idleNewPathTimer,  &m_ragdollTimer,     &m_waitForRagdollTimer, &m_headshotTimer,
            &m_crawlRagdollTimer, &m_hitEnableTimer,   &m_hitBackwardTimer,    &m_travelTimer,
            &m_travelerTimer};
}

std::array<Timer*, Zombie::TIMER_COUNT> Zombie::Timers()
{
    std::array<Timer*, TIMER_COUNT> timers{};
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting the const away is valid because this overload runs only on a non-const zombie, whose
    // timers are not const either.
    std::ranges::transform(std::as_const(*this).Timers(), timers.begin(),
                           [](const Timer* timer) { return const_cast<Timer*>(timer); });
    return timers;
}

int Zombie::ActiveTimerCount() const
{
    int count = 0;
    for (const Timer* timer : Timers())
        if (timer->IsActive()) ++count;
    return count;
}

// ---- Answers ---------------------------------------------------------------------------------------

bool Zombie::RedyToRemove() const
{
    const ZombieBlackboard& board = *blackboard();
    // The plasma death decides alone: until its animation has completed, neither a finished
    // dissolve nor a hidden mesh lets the spawner take the zombie.
    if (board.isPlasmaDead) return board.isPlasmaCompleteDead;
    if (m_body.isDissolving() && m_body.isDissolveCompleted()) return true;
    const engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get();
    // A zombie without a body renderer is not taken for a hidden one and answers false here.
    return body != nullptr && !body->enabled();
}

bool Zombie::IsDead() const
{
    // A small threshold instead of zero, so that a rounding remainder such as 0.0000005 counts as
    // dead.
    return blackboard()->health < DEAD_HEALTH;
}

engine::Sprite* Zombie::GetRadarIcon() const
{
    // The settings are null until a spawn record has been accepted, and the icon is then null too.
    const ZombieSettings* settings = blackboard()->settings.get();
    return settings != nullptr ? settings->radarIcon.get() : nullptr;
}

float Zombie::MaxHealth() const
{
    return blackboard()->maxHealth;
}

float Zombie::Health() const
{
    return blackboard()->health;
}

bool Zombie::IsCrawl() const
{
    return blackboard()->isCrawl;
}

bool Zombie::IsRagdoll() const
{
    // Asks the AI state, not the physics: a killed zombie lying as a ragdoll is in Dead and
    // answers false, while IsRagdollEnabled tells whether the bones are switched on.
    return m_aiState == ZombieState::Ragdoll || m_aiState == ZombieState::SwitchToAnimation ||
           m_aiState == ZombieState::WaitRagdoll;
}

void Zombie::ReceiveAction(const LevelAction& action)
{
    ZombieKindUtility::PointGuideArrow(action, transform());
}

void Zombie::SetMaterialFloat(std::int32_t id, float value)
{
    m_body.SetFloat(id, value);
}

void Zombie::OnUpdateTargets()
{
    ZombieKindUtility::TakeTargetWhenNone(*this);
}

void Zombie::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    // The layer is ignored, so the tag is that of the latest change on any animator layer.
    blackboard()->animatorCurrentTag = state.tagHash;
}

void Zombie::OnMoveToScene(engine::Scene scene)
{
    // The volumes and severed parts are separate objects that do not follow the zombie by
    // themselves; left behind, they would go away with the old scene when it is unloaded.
    ZombieBlackboard& board = *blackboard();
    for (const engine::Ref<IZombieHitCollider>& volume : board.hitColliders)
        Utility::MoveGameObjectToScene(volume.get(), scene);
    for (const engine::Ref<ZombieBodyPart>& part : board.bodyParts)
        Utility::MoveGameObjectToScene(part.get(), scene);
}

// ---- Editor ----------------------------------------------------------------------------------------

void Zombie::OnEditorReset()
{
    GameAIController::OnEditorReset();
    m_plasmaAnimation = GetComponent<Enemies::ZombiePlasmaDeadAnimation>();
    GameObjectExtension::SetLayerRecursivily(*gameObject(), LayersAndTags::Layers::ENEMY);
    if (auto* motor = GetComponent<engine::CharacterController>()) {
        motor->SetSlopeLimit(35.0f);
        motor->SetStepOffset(0.25f);
        motor->SetSkinWidth(0.08f);
        motor->SetMinMoveDistance(0.0f);
        // The centre is half the height of 2, so the capsule reaches from 0 to 2 and its foot lies
        // at the object's origin. Change the two values together.
        motor->SetCenter({0.0f, 1.0f, 0.0f});
        motor->SetRadius(0.4f);
        motor->SetHeight(2.0f);
    }
    m_skinnedMeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetUpdateWhenOffscreen(false);
    // Removed immediately and not at a later point, because the next loop adds new controllers to
    // the same bones; two on one bone would fail the check in OnCreateBlackboard.
    for (ZombieCharacterJointController* old : GetComponentsInChildren<ZombieCharacterJointController>(true))
        engine::DestroyImmediate(old);
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        // Leaves out the zombie's own rigidbody and bodies whose transforms are not zombie bones,
        // such as those of accessories.
        if (body->gameObject() == gameObject() || !ZombieBoneUtility::IsValid(*body->transform())) continue;
        auto* joint = body->gameObject()->AddComponent<ZombieCharacterJointController>();
        joint->OnEditorReset();
        // Bones start switched off, the same condition in which OnDeactivate leaves them.
        joint->SetEnabled(false);
    }
    for (engine::CharacterJoint* joint : GetComponentsInChildren<engine::CharacterJoint>(true)) {
        // Projection pulls a joint back together when the solver lets it drift apart; with
        // collision off, two connected bones do not push against each other where their colliders
        // overlap.
        joint->SetEnableProjection(true);
        joint->SetEnableCollision(false);
    }
    // Emptied first, so that running the set-up again does not list an accessory twice.
    m_physicProps.clear();
    for (PhysicProp* prop : GetComponentsInChildren<PhysicProp>(true))
        m_physicProps.emplace_back(prop);
    m_props.clear();
    for (ZombieProp* prop : GetComponentsInChildren<ZombieProp>(true))
        m_props.emplace_back(prop);
}

} // namespace Vexmoor
