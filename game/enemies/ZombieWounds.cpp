// The standard zombie's hit side: damage per body part, the hit window, limb loss and dismemberment,
// severed parts and the blow-apart, the ragdoll and the get-up, the hit reactions, death, the kill report,
// the dissolve and the drops. Life cycle in Zombie.cpp, the state machine in ZombieStates.cpp.

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/ai/TargetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Utility.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieBodyPart.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieKillReport.h"
#include "game/enemies/ZombieSettings.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/ServicesManager.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/Plasma.h"
#include "game/weapons/TurretController.h"
#include "game/world/BloodSplatter.h"
#include "game/world/ItemThrower.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

namespace {
using Parameters = ZombieBlackboard::AnimatorParameters;
using States = ZombieBlackboard::AnimatorStates;
using UI::Hud::HitMessageType;

constexpr const char* ENEMIES_FOLDER = "Enemies";
constexpr const char* ZOMBIE_GENERIC = "Zombie Generic";
constexpr const char* DISMEMBERMENT_SOUND = "Dismemberment";
constexpr const char* EXPLOSION_SOUND = "Explosion";
// The push of a severed head keeps the blow's amount; a limb takes a tenth of it.
constexpr float HEAD_PUSH_SCALE = 1.0f;
constexpr float LIMB_PUSH_SCALE = 0.1f;
// The parts of a body blown apart fly with three times the scaled blow.
constexpr float BLOW_APART_PUSH_SCALE = 3.0f;
constexpr float PERCENT = 100.0f;

// The enum value is used as the subscript with no range check, so bodyHealth, jointControllers,
// bodyParts, hitColliders and BODY_PARTS_ROTATIONS must all follow the order of RagdollBones.
std::size_t Index(RagdollBones bone)
{
    return static_cast<std::size_t>(bone);
}

// A range test, so it relies on the enum running without a gap from Head to LeftLowerLeg. It
// guards the array lookups against None and other values outside that range.
bool IsBone(RagdollBones bone)
{
    return bone >= RagdollBones::Head && bone <= RagdollBones::LeftLowerLeg;
}

// The bones of the five major parts and the signs their explosion pushes take per axis.
struct MajorPart
{
    RagdollBones bone;
    // Multiplied into the push direction component by component: the head's {-1, 1, 1} turns (0.6,
    // 0.8, 0) into (-0.6, 0.8, 0).
    engine::Vector3 signs;
};
// Lower arms and lower legs are not listed, so a blow-apart throws at most five parts.
constexpr MajorPart MAJOR_PARTS[] = {
    {RagdollBones::Head, {-1, 1, 1}},          {RagdollBones::RightUpperArm, {1, 1, -1}},
    {RagdollBones::LeftUpperArm, {-1, 1, -1}}, {RagdollBones::RightUpperLeg, {1, 1, 1}},
    {RagdollBones::LeftUpperLeg, {-1, 1, 1}},
};

UI::Hud::HudMenu* HudOf(const ZombieBlackboard& board)
{
    const Player::PlayerHandler* player = board.player.get();
    return player != nullptr ? player->Hud() : nullptr;
}
} // namespace

// ---- Damage of one hit ----------------------------------------------------------------------------------

bool Zombie::IsHitEnable() const
{
    const ZombieBlackboard& board = *blackboard();
    return board.IsHitEnable(board.settings.get());
}

// Head, hips, spine and None all fall through to Center.
ZombieBlackboard::HitType Zombie::GetHitType(RagdollBones bone)
{
    switch (bone) {
    case RagdollBones::RightUpperArm:
    case RagdollBones::RightLowerArm:
    case RagdollBones::RightUpperLeg:
    case RagdollBones::RightLowerLeg:
        return ZombieBlackboard::HitType::Right;
    case RagdollBones::LeftUpperArm:
    case RagdollBones::LeftLowerArm:
    case RagdollBones::LeftUpperLeg:
    case RagdollBones::LeftLowerLeg:
        return ZombieBlackboard::HitType::Left;
    default:
        return ZombieBlackboard::HitType::Center;
    }
}

// Charges the hit to the limb and returns what the whole body loses. The bonus applies to the body
// alone: when 30 damage with a bonusDamage of 2 takes a destroyable limb below DEAD_HEALTH, the
// limb loses 30, the method returns 60 and destroyed names the bone.
float Zombie::CalculateDamage(const ZombieDamage& damage, RagdollBones& destroyed)
{
    destroyed = RagdollBones::None;
    float amount = damage.GetDamage(*this);
    // Explosions and hits without a valid bone leave the limb healths alone and destroyed at None,
    // so they cannot sever anything through this path.
    if (damage.GetDamageType() == DamageType::Explosion || !IsBone(damage.bone)) return amount;
    ZombieBlackboard& board = *blackboard();
    // A reference into the blackboard, so the subtraction persists between hits. The value is not
    // clamped and may go well below zero; LoseLimb later reads it to tell whether a lower limb is
    // still there.
    float& limb = board.bodyHealth[Index(damage.bone)];
    limb -= amount;
    const ZombieSettings::BoneSettings* settings = board.settings->GetBoneSettings(damage.bone);
    if (settings != nullptr && limb < DEAD_HEALTH && settings->isDestroy) {
        destroyed = damage.bone;
        amount *= settings->bonusDamage;
    }
    return amount;
}

Force Zombie::PushOf(const ZombieDamage& damage) const
{
    return damage.GetForce(*this);
}

// Runs one hit from start to end, and the order matters: health and limb loss come first, because
// the ragdoll, the reaction and the death below all test their results. LoseLimb fills
// m_hitDismemberBones and m_spawnBodyPart, Dismember reads the second, and both are emptied before
// the method ends.
void Zombie::OnHit(const ZombieDamage& damage)
{
    ZombieBlackboard& board = *blackboard();
    const ZombieSettings* settings = board.settings.get();
    if (settings == nullptr) return;
    const bool explosion = damage.GetDamageType() == DamageType::Explosion;

    // Each explosion hurts each zombie once, through the hips or the spine.
    if (explosion &&
        (m_isExplosionDamage || (damage.bone != RagdollBones::Hips && damage.bone != RagdollBones::Spine)))
        return;
    m_isExplosionDamage = explosion;

    if (damage.IsBrutality() && !m_isSpecial) {
        board.health = -1000.0f;
        // Must come before CallOnDead: it sets isExplosion, which keeps the death clip from
        // playing over the explosion sound. This path returns without Die, so it starts neither a
        // ragdoll nor a death state here.
        BlowApart(damage);
        if (UI::Hud::HudMenu* hud = HudOf(board)) hud->SetHitMessage(HitMessageType::Brutality);
        CallOnDead(damage);
        return;
    }

    // Read before the health drops, so that the plasma test can tell the killing blow from a hit
    // on a corpse.
    const bool wasDead = IsDead();
    RagdollBones destroyed = RagdollBones::None;
    const float amount = CalculateDamage(damage, destroyed);
    board.health -= amount;

    if (!explosion) {
        m_hitEnableTimer.Start(settings->hitSettings.disableHitTime);
        board.isHitEnable = true;
        board.hitDamage += amount;
        // Only the killing blow decides a plasma death: a corpse shot by the plasma gun keeps its dissolve.
        const Script* aggressor = damage.GetAggressor();
        // typeid matches the exact class, so an aggressor derived from Plasma does not count. The
        // null test has to come first, since typeid on a dereferenced null pointer throws.
        if (aggressor != nullptr && typeid(*aggressor) == typeid(Weapons::Plasma) && !wasDead)
            board.isPlasmaDead = IsDead();
    } else {
        board.hitDamage += amount;
    }

    const bool headLost = destroyed == RagdollBones::Head;
    // An explosion always takes the first branch, as CalculateDamage never names a destroyed bone
    // for it; SpawnHitParticle may then blow the body apart.
    if (destroyed == RagdollBones::None) {
        SpawnHitParticle(damage);
    } else {
        // Has to run before Dismember, which throws just the parts listed here.
        LoseLimb(destroyed, damage);
        Dismember(damage);
    }

    if (auto* turret = dynamic_cast<Weapons::TurretController*>(damage.GetAggressor())) SetTarget(turret);

    // Knocks down a zombie that survives the hit. The dead are left to Die, which decides between
    // a ragdoll and the headshot state.
    if (damage.IsRagdoll(damage.bone) && !headLost && !settings->disablePhysicDamage && IsHitEnable() &&
        !IsDead())
        ActiveRagdoll(static_cast<engine::Vector3>(PushOf(damage)), damage.GetPositon());

    // Comes after the knock-down because it tests m_ragdollIsEnable: a zombie that has just gone
    // limp must not be sent into a hit state.
    React(damage);

    if (damage.IsCritical())
        if (UI::Hud::HudMenu* hud = HudOf(board)) hud->SetHitMessage(HitMessageType::Critical);

    if (IsDead()) Die(damage, headLost);

    // The colliders of lost bones go off so that they stop taking hits. This list can be longer
    // than the one of thrown parts: losing an upper arm switches off the lower arm as well, though
    // one part flies.
    for (RagdollBones bone : m_hitDismemberBones) {
        Utility::SetActiveIScript(board.hitColliders[Index(bone)].get(), false);
        if (ZombieCharacterJointController* joint = board.jointControllers[Index(bone)].get())
            joint->SetIsDead(true);
    }
    // Both lists belong to a single hit. If they were kept, the next severing would throw these
    // parts again.
    m_hitDismemberBones.clear();
    m_spawnBodyPart.clear();

    Blood(damage, headLost);
}

// Turns a destroyed bone into its consequences: which bones stop working, which part flies off,
// and whether the zombie dies or must crawl. It spawns nothing itself.
void Zombie::LoseLimb(RagdollBones destroyed, const ZombieDamage& damage)
{
    ZombieBlackboard& board = *blackboard();
    // Relies on each lower limb following its upper limb directly in the enum. The value has
    // meaning just for upper limbs, and only their cases use it.
    const auto lower = static_cast<RagdollBones>(static_cast<int>(destroyed) + 1);
    switch (destroyed) {
    case RagdollBones::Head:
        // Losing the head kills whatever health was left, so the IsDead tests later in OnHit see a
        // dead zombie.
        board.health = -100.0f;
        m_hitDismemberBones.push_back(RagdollBones::Head);
        m_spawnBodyPart.push_back(RagdollBones::Head);
        board.isHeadshot = true;
        break;
    case RagdollBones::RightUpperArm:
    case RagdollBones::LeftUpperArm:
        m_hitDismemberBones.push_back(destroyed);
        m_hitDismemberBones.push_back(lower);
        // If the lower arm was shot off earlier, its health is no longer above zero and no part is
        // listed. Dismember then plays its sound but shows neither a flying arm nor a stump
        // effect.
        if (board.bodyHealth[Index(lower)] > 0.0f) m_spawnBodyPart.push_back(destroyed);
        break;
    case RagdollBones::RightLowerArm:
    case RagdollBones::LeftLowerArm:
        m_hitDismemberBones.push_back(destroyed);
        m_spawnBodyPart.push_back(destroyed);
        break;
    case RagdollBones::RightUpperLeg:
    case RagdollBones::LeftUpperLeg:
        // One lost leg is enough to crawl. The flag also steers later choices: Die goes to the
        // dead state even after a headshot, and the get-up picks a crawling animation.
        board.isCrawl = true;
        board.animator->SetBool(Parameters::CRAWL, true);
        m_hitDismemberBones.push_back(destroyed);
        m_hitDismemberBones.push_back(lower);
        if (board.bodyHealth[Index(lower)] > 0.0f) m_spawnBodyPart.push_back(destroyed);
        // A zero force makes the body collapse without a shove; any push from the hit itself is
        // added by OnHit or Die.
        ActiveRagdoll(engine::Vector3::zero(), damage.GetPositon());
        break;
    case RagdollBones::RightLowerLeg:
    case RagdollBones::LeftLowerLeg:
        board.isCrawl = true;
        board.animator->SetBool(Parameters::CRAWL, true);
        m_hitDismemberBones.push_back(destroyed);
        m_spawnBodyPart.push_back(destroyed);
        ActiveRagdoll(engine::Vector3::zero(), damage.GetPositon());
        break;
    default:
        break;
    }
}

// Picks how a hit shows. A living zombie that is upright and free to be interrupted changes state;
// one in the middle of an attack only flinches, so the attack goes on. Parachuting, jumping an
// obstacle, crawling and getting up also rule out a state change.
void Zombie::React(const ZombieDamage& damage)
{
    ZombieBlackboard& board = *blackboard();
    const ZombieSettings& settings = *board.settings;
    const bool alive = !IsDead();
    if (!m_ragdollIsEnable && !board.isCrawl && !board.isTransitionToAnimator && !board.isAttack &&
        m_aiState != ZombieState::Parachute && m_aiState != ZombieState::JumpObstacle && IsHitEnable() &&
        alive) {
        // hitDamage is a running sum, not this hit alone. With backwardDamage at 50, two hits of
        // 30 give 60 and the second one staggers the zombie back, provided the sum was not reset
        // between them.
        if (settings.hitSettings.enabled && board.hitDamage > settings.hitSettings.backwardDamage)
            GoToStateHitBackward();
        else
            GoToStateHit(damage.bone);
    } else if (board.isAttack && alive) {
        PlayFlinch(m_attackHitAnimation.get());
    } else if (!IsHitEnable()) {
        PlayFlinch(m_hitAnimation.get());
    }
}

// Skipped while the ragdoll is on, because physics and not the animator then moves the bones.
void Zombie::PlayFlinch(ZombieHitAnimation* flinch)
{
    if (flinch != nullptr && !m_ragdollIsEnable) flinch->Play();
}

// Chooses the ending and reports the death once. A body shot starts the ragdoll and leads to the
// dead state; an upright zombie that loses its head gets no ragdoll here and goes to the headshot
// state; a plasma death does neither and hands the body to the dissolve.
void Zombie::Die(const ZombieDamage& damage, bool headLost)
{
    ZombieBlackboard& board = *blackboard();
    if (!board.isPlasmaDead) {
        if (!headLost || board.isCrawl)
            ActiveRagdoll(static_cast<engine::Vector3>(PushOf(damage)), damage.GetPositon());
        // ActiveRagdoll above sets m_ragdollIsEnable, so this test has to follow it. A head lost
        // while already lying as a ragdoll also ends in the dead state.
        if (m_ragdollIsEnable || board.isDead || board.isCrawl)
            GoToStateDead();
        else
            GoToStateHeadshot();
    }
    // A corpse can be hit again. It has been pushed by now, but the plasma animation and the death
    // report must not repeat.
    if (board.isDead) return;
    if (board.isPlasmaDead)
        if (Enemies::ZombiePlasmaDeadAnimation* plasma = m_plasmaAnimation.get())
            plasma->StartAnimation(damage, m_animator.get(), m_skinnedMeshRenderer.get(), m_body.get(),
                                   board.bodyParts);
    CallOnDead(damage);
}

// ---- Effects ---------------------------------------------------------------------------------------------

void Zombie::SpawnHitParticle(const ZombieDamage& damage)
{
    ZombieBlackboard& board = *blackboard();
    const ZombieSettings& settings = *board.settings;
    if (damage.GetDamageType() != DamageType::Explosion) {
        // Tied to the joint that was hit when there is one. Without a valid bone or a joint
        // controller the blood is spawned at the hit position with no joint.
        engine::Transform* joint = IsBone(damage.bone) && board.jointControllers[Index(damage.bone)]
                                       ? board.jointControllers[Index(damage.bone)]->transform()
                                       : nullptr;
        m_frameParticlesInstances.Spawn(settings.blood.get(), damage.GetPositon(),
                                        engine::Quaternion::identity(), joint);
        return;
    }
    // OnHit has already subtracted the damage, so a zombie killed by this very blast counts as
    // dead here. Blowing apart at this point sets isExplosion in time for the CallOnDead that
    // follows.
    if (IsDead() && settings.isDesintegrateExplosion &&
        engine::Random::Range(0.0f, 1.0f) > settings.desintegrateProvavility)
        BlowApart(damage);
}

// Returns null for bones without a stump, such as hips and spine, and for particles not assigned;
// SpawnStumpEffect then falls back to the general blood effect.
engine::ParticleSystem* Zombie::StumpParticle(RagdollBones bone) const
{
    switch (bone) {
    case RagdollBones::Head:
        return m_headParticle.get();
    case RagdollBones::RightUpperArm:
        return m_rightUpperArmParticle.get();
    case RagdollBones::RightLowerArm:
        return m_rightLowerArmParticle.get();
    case RagdollBones::LeftUpperArm:
        return m_leftUpperArmParticle.get();
    case RagdollBones::LeftLowerArm:
        return m_leftLowerArmParticle.get();
    case RagdollBones::RightUpperLeg:
        return m_rightUpperLegParticle.get();
    case RagdollBones::RightLowerLeg:
        return m_rightLowerLegParticle.get();
    case RagdollBones::LeftUpperLeg:
        return m_leftUpperLegParticle.get();
    case RagdollBones::LeftLowerLeg:
        return m_leftLowerLegParticle.get();
    default:
        return nullptr;
    }
}

void Zombie::SpawnStumpEffect(RagdollBones bone)
{
    ZombieBlackboard& board = *blackboard();
    // The bone must have a joint controller, as it is used without a null test.
    engine::Transform* joint = board.jointControllers[Index(bone)]->transform();
    if (engine::ParticleSystem* stump = StumpParticle(bone)) {
        stump->gameObject()->SetActive(true);
        stump->Play();
        return;
    }
    // The per-bone rotation turns the effect within the joint's own frame. It is handed the
    // joint's parent, the bone that stays on the body, instead of the severed joint.
    m_frameParticlesInstances.Spawn(board.settings->blood.get(), joint->position(),
                                    joint->rotation() * BODY_PARTS_ROTATIONS[Index(bone)], joint->parent());
}

// Shows the severing that LoseLimb decided: one sound for the hit, then for each listed bone a
// thrown part and a stump. The stump appears even when no part is thrown.
void Zombie::Dismember(const ZombieDamage& damage)
{
    ZombieBlackboard& board = *blackboard();
    const ZombieSettings& settings = *board.settings;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(ENEMIES_FOLDER, ZOMBIE_GENERIC, DISMEMBERMENT_SOUND, transform());
    for (RagdollBones bone : m_spawnBodyPart) {
        bool throwPart = true;
        // A lost head silences the zombie's current event sound, then rolls whether the head
        // flies: with dropHeadProvavility at 25 a roll of 24 throws it and a roll of 30 does not.
        if (bone == RagdollBones::Head) {
            StopEventSound();
            throwPart = engine::Random::Range(0.0f, PERCENT) < settings.dropHeadProvavility;
        }
        // Weaker devices save the cost of the physical part but still get the stump effect.
        if (throwPart && !IsLowerHardwareDevice())
            if (const ZombieBodyPart* part = board.bodyParts[Index(bone)].get()) {
                Force push = damage.GetForce(*part);
                // A blow of 50 pushes a head with 50 and an arm or leg with 5.
                push.amount *= bone == RagdollBones::Head ? HEAD_PUSH_SCALE : LIMB_PUSH_SCALE;
                SpawnBodyPart(bone, push);
            }
        SpawnStumpEffect(bone);
    }
}

// A lost head sprays around the hit point with no direction; other hits cast blood along the
// direction of the blow.
void Zombie::Blood(const ZombieDamage& damage, bool headLost)
{
    const ZombieSettings& settings = *blackboard()->settings;
    if (headLost)
        BloodSplatter::AddSphere(damage.GetPositon(), settings.bloodSplatter,
                                 settings.headshotBloodSplatterResolution);
    else
        BloodSplatter::Add(BloodCaster(damage.GetPositon(), damage.GetDirection(), settings.bloodSplatter));
}

void Zombie::OnHipsCollisionEnter(const engine::Collision& /*collision*/)
{
    const ZombieBlackboard& board = *blackboard();
    const engine::Transform* hips = m_hipsTransform.get();
    if (board.settings.get() == nullptr || hips == nullptr) return;
    const engine::Rigidbody* body = board.jointControllers[Index(RagdollBones::Hips)]->GetRigidbody();
    // The blood is cast the way the hips are moving. Without a rigidbody the direction is zero.
    const engine::Vector3 velocity = body != nullptr ? body->velocity() : engine::Vector3::zero();
    BloodSplatter::Add(BloodCaster(hips->position(), velocity, board.settings->bloodSplatter));
}

// ---- Severed parts and the blow-apart
// ----------------------------------------------------------------------

void Zombie::SpawnBodyPart(RagdollBones bone, const Force& force)
{
    // Nothing is created here: each bone has one part object in bodyParts, which is switched on,
    // dressed in the zombie's texture, moved into place and pushed. A bone without such a part is
    // skipped.
    if (!IsBone(bone)) return;
    ZombieBlackboard& board = *blackboard();
    ZombieBodyPart* part = board.bodyParts[Index(bone)].get();
    if (part == nullptr) return;
    part->gameObject()->SetActive(true);
    part->SetMainTexture(board.mainTexture.get());
    const engine::Transform& joint = *board.jointControllers[Index(bone)]->transform();
    engine::Vector3 position = joint.position();
    engine::Quaternion rotation = joint.rotation();
    switch (bone) {
    case RagdollBones::Hips:
    case RagdollBones::Spine:
        position = engine::Vector3::zero();
        rotation = engine::Quaternion::identity();
        break;
    case RagdollBones::RightUpperArm:
    case RagdollBones::LeftUpperArm:
    case RagdollBones::RightUpperLeg:
    case RagdollBones::LeftUpperLeg:
        // An upper limb takes the pose of the joint's first child, and falls back to the joint's
        // own pose when there is no child.
        if (const engine::Transform* child = joint.childCount() > 0 ? joint.GetChild(0) : nullptr) {
            position = child->position();
            rotation = child->rotation();
        }
        break;
    default:
        break;
    }
    engine::Transform& placed = *part->transform();
    // Multiplied on the right, so the correction turns the part about the bone's own axes and not
    // the world's.
    placed.SetPositionAndRotation(position, rotation * BODY_PARTS_ROTATIONS[Index(bone)]);
    placed.SetLocalScale(engine::Vector3::one() * board.scale);
    // Clearing comes before the push; the other way round it could wipe out the force just given.
    part->ClearRigidbody();
    part->AddForce(force.amount, force.direction);
}

// Replaces the visible body with an effect, flying parts and a sound. It does not report the
// death; its callers go on to that, and CallOnDead finds isExplosion already set.
void Zombie::BlowApart(const ZombieDamage& damage)
{
    ZombieBlackboard& board = *blackboard();
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetEnabled(false);
    board.isExplosion = true;
    const engine::Vector3 spine = m_spineTransform ? m_spineTransform->position() : transform()->position();
    m_frameParticlesInstances.Spawn(board.settings->desintegrateExplosion.get(), spine,
                                    engine::Quaternion::identity(), nullptr);
    // With ignoreHealth false, limbs lost before the blast are not thrown a second time.
    SpawnAndThrowBodyParts(damage, false);
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(ENEMIES_FOLDER, ZOMBIE_GENERIC, EXPLOSION_SOUND, transform());
}

// Throws the major parts in one of two ways. A direct blow gives all of them the same strength and
// spreads them by the axes of the hips; an explosion is asked for its force on each hit collider,
// so strength and direction can differ from part to part.
void Zombie::SpawnAndThrowBodyParts(const ZombieDamage& damage, bool ignoreHealth)
{
    if (IsLowerHardwareDevice()) return;
    ZombieBlackboard& board = *blackboard();
    const ZombieSettings* settings = board.settings.get();
    const engine::Transform* hips = m_hipsTransform.get();
    if (settings == nullptr || hips == nullptr) return;
    if (damage.GetDamageType() != DamageType::Explosion) {
        const Force blow = damage.GetForce(*this) * settings->desintegrateForceScaler;
        const float amount = blow.amount * BLOW_APART_PUSH_SCALE;
        const engine::Vector3 up = hips->up();
        const engine::Vector3 right = hips->right();
        const engine::Vector3 forward = hips->forward();
        for (const MajorPart& major : MAJOR_PARTS) {
            if (!ignoreHealth && !(board.bodyHealth[Index(major.bone)] > DEAD_HEALTH)) continue;
            // The head flies up and back; limbs add their own side. For a right arm the sum of
            // three unit axes has length 1.73, which is why it is normalized before use: otherwise
            // limbs would get a stronger push than the head.
            engine::Vector3 direction = up - forward;
            if (major.bone == RagdollBones::RightUpperArm || major.bone == RagdollBones::RightUpperLeg)
                direction = up + right - forward;
            else if (major.bone == RagdollBones::LeftUpperArm || major.bone == RagdollBones::LeftUpperLeg)
                direction = up - right - forward;
            SpawnBodyPart(major.bone, Force(amount, direction.normalized(), hips->position(),
                                            engine::ForceMode::Impulse, false));
        }
        return;
    }
    for (const MajorPart& major : MAJOR_PARTS) {
        if (!ignoreHealth && !(board.bodyHealth[Index(major.bone)] > DEAD_HEALTH)) continue;
        const IZombieHitCollider* volume = board.hitColliders[Index(major.bone)].get();
        // Just the explosion branch needs the hit collider, so a major part without one stays
        // behind here but still flies after a direct blow.
        if (volume == nullptr) continue;
        const Force push = damage.GetForce(*volume);
        const engine::Vector3 direction = engine::Vector3::Scale(push.direction, major.signs);
        // Strength and direction change; type, position, mode and the clear flag are carried over
        // from the blast.
        SpawnBodyPart(major.bone, Force(push.type, push.amount * settings->desintegrateForceScalerExplosion,
                                        direction, push.position, push.mode, push.clear));
    }
}

// ---- Ragdoll and get-up
// ------------------------------------------------------------------------------------

void Zombie::ActiveRagdoll(const engine::Vector3& force, const engine::Vector3& position)
{
    // Safe to call repeatedly in the sense that only the first call switches from animation to
    // physics and enters the ragdoll state. Later calls just add a push, and none while an earlier
    // push is still in its short wait. The flinches go off either way, since they would compete
    // with physics for the bones.
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) flinch->SetEnabled(false);
    if (ZombieHitAnimation* flinch = m_attackHitAnimation.get()) flinch->SetEnabled(false);
    const engine::Vector3 push = force * RAGDOLL_FORCE_SCALE;
    if (!m_ragdollIsEnable) {
        m_ragdollIsEnable = true;
        // Left on, the animator would write its pose over the simulated bones.
        // StartTransitionRagdollToAnimator switches it back on.
        m_animator->SetEnabled(false);
        if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get())
            body->SetUpdateWhenOffscreen(true);
        for (const engine::Ref<ZombieCharacterJointController>& joint : blackboard()->jointControllers)
            if (ZombieCharacterJointController* bone = joint.get()) bone->SetEnabled(true);
        StartRoutine(PushRagdoll(push, position));
        SetPhysicController(false);
        GoToStateRagdoll();
    } else if (!m_isAddForceActive) {
        // When several hits land almost together, the first push counts and the others are
        // dropped, which keeps them from adding up.
        StartRoutine(PushRagdoll(push, position));
    }
}

// Takes its vectors by value because the coroutine outlives the call, and with it the references
// ActiveRagdoll was given.
engine::Routine Zombie::PushRagdoll(engine::Vector3 force, engine::Vector3 position)
{
    m_isAddForceActive = true;
    for (const engine::Ref<ZombieCharacterJointController>& joint : blackboard()->jointControllers) {
        ZombieCharacterJointController* bone = joint.get();
        engine::Rigidbody* body = bone != nullptr ? bone->GetRigidbody() : nullptr;
        if (body == nullptr) continue;
        // A body at rest may be asleep, so it is woken before the push.
        body->WakeUp();
        const bool chest = bone->Bone() == RagdollBones::Hips || bone->Bone() == RagdollBones::Spine;
        // Hips and spine take the full share and every other bone a random part of it, so bodies
        // fall differently. At a share of 0.5 an arm gets half the impulse of the hips.
        const float share = chest ? 1.0f : m_random->Range(RAGDOLL_LIMB_MIN_FACTOR, 1.0f);
        // All bones are pushed at the same world point, so those away from it also start to turn.
        body->AddForceAtPosition(force / RAGDOLL_BONE_DIVISOR * share, position, engine::ForceMode::Impulse);
    }
    // The flag stays up for two frames, during which ActiveRagdoll ignores further pushes.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    m_isAddForceActive = false;
}

// Turns off the joints alone; the animator and the physics controller are brought back by the
// caller.
void Zombie::DisableRagdoll()
{
    if (!m_ragdollIsEnable) return;
    m_ragdollIsEnable = false;
    for (const engine::Ref<ZombieCharacterJointController>& joint : blackboard()->jointControllers)
        if (ZombieCharacterJointController* bone = joint.get()) bone->SetEnabled(false);
}

// Hands the body from physics back to the animator without a visible jump. It moves the root under
// the lying hips, puts the hips back where they were, stores the bone poses and starts a frozen
// get-up clip; UpdateRagdollBlend then blends from the stored poses into that clip.
void Zombie::StartTransitionRagdollToAnimator()
{
    ZombieBlackboard& board = *blackboard();
    if (board.isTransitionToAnimator) return;
    DisableRagdoll();
    m_ragdollIsEnable = false;
    engine::Animator& animator = *m_animator;
    animator.SetEnabled(true);
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetUpdateWhenOffscreen(false);
    SetPhysicController(true);

    engine::Transform& hips = *m_hipsTransform;
    // Saved before the root moves, because the hips hang below it and would be carried along.
    const engine::Vector3 p = hips.position();
    const engine::Quaternion q = hips.rotation();
    const engine::Vector3 u = hips.up();
    engine::NavMeshHit hit;
    // With no walkable ground within reach the zombie could not go on, so it dies where it lies.
    // The ragdoll flag is already false, so Kill can switch the whole ragdoll on again.
    if (!engine::NavMeshQuery::SamplePosition(p, hit, GET_UP_SAMPLE_DISTANCE,
                                              engine::NavMeshArea::AllAreas)) {
        Kill();
        return;
    }
    board.isControlerMoveEnable = false;
    const engine::Vector3 right = hips.right();
    // The heading comes from the hips' right axis laid flat: (0.6, 0.8, 0) becomes (0.6, 0, 0) and
    // faces along x. If that axis points straight up or down nothing is left to look along, and
    // the root keeps its rotation.
    const engine::Vector3 flat(right.x, 0.0f, right.z);
    const engine::Quaternion r =
        flat.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(flat) : transform()->rotation();
    transform()->SetPositionAndRotation(hit.position, r);
    hips.SetPositionAndRotation(p, q);
    board.position = hit.position;
    board.rotation = r;
    // Must follow the restored hips and come before the get-up clip plays, so that the lying pose
    // is what gets stored.
    for (ZombieBlackboard::BoneBuffer& buffer : board.ragdollTransitionBuffer)
        buffer.Store();
    board.isTransitionToAnimator = true;
    board.isRootMotion = false;
    m_transitionToAnimatorTime = 0.0f;
    // Triggers raised before or during the fall would otherwise still be pending and pull the
    // animator out of the get-up.
    animator.ResetTrigger(Parameters::ATTACK);
    animator.ResetTrigger(Parameters::HEADSHOT);
    animator.ResetTrigger(Parameters::HIT);
    // Holds the clip at its first frame until the blend is over and UpdateRagdollBlend sets the
    // speed to 1.
    animator.SetFloat(Parameters::GET_UP_SPEED, 0.0f);
    std::int32_t state = States::GET_UP_BACK;
    // The sign of the hips' up axis tells which way the body lies. With u.y at 0.4 a walker plays
    // GET_UP_FRONT and a crawler GET_UP_ROLL; at -0.4 they play GET_UP_BACK and MOVE_CRAWL.
    if (board.isCrawl)
        state = u.y > 0.0f ? States::GET_UP_ROLL : States::MOVE_CRAWL;
    else if (u.y > 0.0f)
        state = States::GET_UP_FRONT;
    animator.Play(state, 0, 0.0f);
    GoToStateSwitchToAnimation();
}

void Zombie::UpdateRagdollBlend()
{
    ZombieBlackboard& board = *blackboard();
    if (!board.isTransitionToAnimator) return;
    // Read before the time is advanced, so the first pass blends at 0. With frames of 0.3 seconds
    // the passes use 0, 0.3, 0.6, 0.9 and 1.2, and the fifth one ends the blend.
    const float t = m_transitionToAnimatorTime;
    for (ZombieBlackboard::BoneBuffer& buffer : board.ragdollTransitionBuffer) {
        buffer.RestoreAuthoredPose();
        // Only the hips blend their position; the other bones keep their place relative to their
        // parents and just turn.
        if (buffer.transform.get() == m_hipsTransform.get()) buffer.Lerp(t);
        buffer.Slerp(t);
    }
    // The three flags switch on the same pass, so root motion and controller movement stay off
    // until the blend has run for a little over one second.
    board.isTransitionToAnimator = t <= 1.0f;
    board.isRootMotion = t > 1.0f;
    board.isControlerMoveEnable = t > 1.0f;
    m_transitionToAnimatorTime += engine::Time::deltaTime();
    if (t > 1.0f) m_animator->SetFloat(Parameters::GET_UP_SPEED, 1.0f);
}

// ---- Death ---------------------------------------------------------------------------------------------

void Zombie::Kill()
{
    // Death without a blow, as when no ground is found for the get-up. It does not go through
    // CallOnDead, so it leaves the spawner and the target registry itself and makes no kill report
    // and no drops here.
    if (IsDead()) return;
    ZombieBlackboard& board = *blackboard();
    board.health = 0.0f;
    ZombieKillReport::LeaveSpawner(board.spawner.get(), *this);
    TargetManager::Remove(this);
    ActiveRagdoll(engine::Vector3::zero(), engine::Vector3::zero());
    GoToStateDead();
}

// The one-time bookkeeping of a death caused by damage. Calls after the first return at once
// through isDead.
void Zombie::CallOnDead(const ZombieDamage& damage)
{
    ZombieBlackboard& board = *blackboard();
    if (board.isDead) return;
    ZombieSettings& settings = *board.settings;

    Script* aggressor = damage.GetAggressor();
    // A kill by a soldier or the companion drops nothing.
    if (ZombieKillReport::Report(settings, board.levelSettings.get(), board.isHeadshot, aggressor))
        m_isDropItems = true;

    // Set before the spawner, the drops and the listeners are called, so a call that comes back in
    // from one of them does nothing.
    board.isDead = true;
    ZombieKillReport::LeaveSpawner(board.spawner.get(), *this);
    // m_isDropItems means that the drops are settled, not that something fell: a true result from
    // Report sets it as well and so blocks the roll.
    if (!m_isDropItems && !board.isDisableDrops) DecideDrops();
    // A body blown apart has already played the explosion sound.
    if (!board.isExplosion) PlayEventSound(settings.deathClip.get());
    DisableAvoidance();
    OnDead.Invoke(*this);
    TargetManager::Remove(this);
    AddEnemyKillInPlayerStats(aggressor, &settings);
    ZombieKillReport::BroadcastKill();
}

void Zombie::DropItems()
{
    // Shares its flag with CallOnDead, so whichever comes first settles the drops and the other
    // does nothing.
    if (m_isDropItems || blackboard()->isDisableDrops) return;
    DecideDrops();
}

void Zombie::DecideDrops()
{
    // Rolled and thrown at once, not at a later late frame: a body blown apart is ready to go at once,
    // and the spawner may take it back before its next late frame.
    m_isDropItems = true;
    const ZombieBlackboard& board = *blackboard();
    // The flag is already set, so a missing level, thrower or settings means no drops at all, with
    // no later attempt.
    if (board.levelSettings.get() == nullptr || !m_itemThrower || board.settings.get() == nullptr) return;
    // One roll decides: the drops come when it does not exceed the level's chance, else there are none.
    ZombieKillReport::ThrowDrops(board.levelSettings.get(), m_itemThrower.get(), board.settings->dropsCount,
                                 static_cast<float>(m_random->Range(0, static_cast<int>(PERCENT))));
}

// ---- Late-frame work -------------------------------------------------------------------------------------

void Zombie::UpdateDissolve()
{
    const ZombieBlackboard& board = *blackboard();
    // Without settings the speed is zero.
    m_body.UpdateDissolve(board.settings ? board.settings->dissolverSpeed : 0.0f, board.deltaTime);
}

} // namespace Vexmoor
