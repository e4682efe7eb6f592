// The low-cost zombie's hit side: the explosion filter, brutality, the head, the hit window, the hit
// effect and the blow-apart, the reactions and the knock-back, death, the kill report and the drops. Life
// cycle in ZombieLowcost.cpp, the state machine in ZombieLowcostStates.cpp.

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/ai/TargetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Utility.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieKillReport.h"
#include "game/enemies/ZombieLowcost.h"
#include "game/enemies/ZombieLowcostSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/TurretController.h"

namespace Vexmoor {

namespace {
using UI::Hud::HitMessageType;

constexpr const char* ENEMIES_FOLDER = "Enemies";
constexpr const char* ZOMBIE_GENERIC = "Zombie Generic";
constexpr const char* EXPLOSION_SOUND = "Explosion";
constexpr float PERCENT = 100.0f;

// A missing player or HUD drops the message silently, so callers need no check of their own.
void ShowHitMessage(const ZombieLowcostBalckboard& board, HitMessageType type)
{
    if (const Player::PlayerHandler* player = board.player.get())
        if (UI::Hud::HudMenu* hud = player->Hud()) hud->SetHitMessage(type);
}
} // namespace

// The rule itself belongs to the blackboard; this only hands it the current settings. React asks
// it after OnHit has already updated the window.
bool ZombieLowcost::IsHitEnable() const
{
    const ZombieLowcostBalckboard& board = *blackboard();
    return board.IsHitEnable(board.settings.get());
}

// Does more than calculate: a head blow lowers headHealth, so call it once per hit. The result is
// what OnHit takes off the body. If amount is 40, bonusDamage is 3 and this blow destroys the
// head, it returns 120; a blow the head withstands returns plain 40.
float ZombieLowcost::CalculateDamage(const ZombieDamage& damage, bool& headDestroyed)
{
    headDestroyed = false;
    const float amount = damage.GetDamage(*this);
    // An explosion never takes the head.
    if (damage.GetDamageType() == DamageType::Explosion || damage.bone != RagdollBones::Head) return amount;
    ZombieLowcostBalckboard& board = *blackboard();
    board.headHealth -= amount;
    // The comparison is strict, so a head left exactly at DEAD_HEALTH still holds.
    if (!(board.headHealth < DEAD_HEALTH)) return amount;
    headDestroyed = true;
    return amount * board.settings->head->bonusDamage;
}

// The order of steps matters: filter, brutality, damage, head, effect, reaction, death. Each later
// step reads health and flags written by the earlier ones, and CallOnDead comes last because it
// reports what they decided.
void ZombieLowcost::OnHit(const ZombieDamage& damage)
{
    ZombieLowcostBalckboard& board = *blackboard();
    const ZombieLowcostSettings* settings = board.settings.get();
    if (settings == nullptr) return;
    const bool explosion = damage.GetDamageType() == DamageType::Explosion;

    // An explosion that reaches both volumes in one frame counts once.
    if (explosion && m_isExplosionDamage) return;
    // Written for every hit that passes the filter, so a non-explosive hit also clears the mark.
    m_isExplosionDamage = explosion;

    // Brutality skips the head, the hit window and the reactions. Exploit runs before CallOnDead
    // so that isExplosion is already set there and the death clip stays silent. A special zombie
    // takes the ordinary path below instead.
    if (damage.IsBrutality() && !m_isSpecial) {
        board.health = BRUTALITY_HEALTH;
        Exploit();
        ShowHitMessage(board, HitMessageType::Brutality);
        if (!board.isDead) CallOnDead(damage);
        return;
    }

    bool headDestroyed = false;
    const float amount = CalculateDamage(damage, headDestroyed);
    board.health -= amount;
    // Only a non-explosive hit restarts the timer and opens the window. This has to precede React,
    // which chooses its branch by IsHitEnable.
    if (!explosion) {
        m_hitEnableTimer.Start(settings->hitSettings.disableHitTime);
        board.isHitEnable = true;
    }
    // The running sum decides between the two hit states in React. With backwardDamage at 50, a
    // first hit of 30 gives the plain hit and a second one makes 60 and the backward hit, if
    // nothing resets the sum in between.
    board.hitDamage += amount;
    // Must run before the IsDead tests below, because it overwrites the health they depend on.
    if (headDestroyed) LoseHead();

    // Blood marks a non-explosive hit. An explosion may blow the body apart, but only if it leaves
    // the zombie dead, and the roll must exceed the setting: at 0.3 about 70 percent of such
    // deaths do so, at 1 none.
    if (!explosion)
        m_frameParticlesInstances.Spawn(settings->blood.get(), damage.GetPositon(),
                                        engine::Quaternion::identity(), transform());
    else if (settings->isDesintegrateExplosion && IsDead() &&
             engine::Random::Range(0.0f, 1.0f) > settings->desintegrateProvavility)
        Exploit();

    // A turret that hits the zombie draws it to itself. With another aggressor, or none, the cast
    // gives null and the target stays.
    if (auto* turret = dynamic_cast<Weapons::TurretController*>(damage.GetAggressor())) SetTarget(turret);

    React(damage, headDestroyed);

    if (damage.IsCritical()) ShowHitMessage(board, HitMessageType::Critical);

    // board.isDead is set in CallOnDead, so later hits on a body already reported stop here.
    if (!IsDead() || board.isDead) return;
    // A zombie that dies in flight lies once it settles and dissolves without the death animation.
    if (!m_isRagdoll) {
        // The state changes before CallOnDead, so listeners of OnDead meet a zombie already in its
        // death state.
        if (headDestroyed)
            GoToStateHeadshot();
        else
            GoToStateDead();
    }
    CallOnDead(damage);
}

// Replaces whatever health the body had left and sets isHeadshot, which CallOnDead later passes to
// the kill report. The head bone is scaled rather than removed, so the skeleton stays whole.
void ZombieLowcost::LoseHead()
{
    ZombieLowcostBalckboard& board = *blackboard();
    board.health = HEADSHOT_HEALTH;
    Utility::SetActiveIScript(board.headCollider.get(), false);
    if (engine::Transform* head = m_headBone.get())
        head->SetLocalScale(ZombieCharacterJointController::BONE_SCALE);
    if (engine::ParticleSystem* neck = m_headParticle.get()) {
        neck->gameObject()->SetActive(true);
        neck->Play();
    }
    board.isHeadshot = true;
    // No voice without a head.
    m_sound.StopVoice();
}

// The first reaction that applies.
void ZombieLowcost::React(const ZombieDamage& damage, bool headDestroyed)
{
    ZombieLowcostBalckboard& board = *blackboard();
    const ZombieLowcostSettings& settings = *board.settings;
    // Knock-back is judged by the spine, whichever bone was hit.
    const bool knockBack = damage.IsRagdoll(RagdollBones::Spine);
    const bool alive = !IsDead();
    const bool hitEnable = IsHitEnable();
    // The full hit states need a living, standing zombie with its head on, an open window and no
    // attack, parachute or obstacle jump under way. A knock-back is kept out here so that it can
    // reach the last branch.
    if (!board.isAttack && m_aiState != ZombieLowcostState::Parachute &&
        m_aiState != ZombieLowcostState::JumpObstacle && !knockBack && !m_isRagdoll && !headDestroyed &&
        hitEnable && alive) {
        if (settings.hitSettings.enabled && board.hitDamage > settings.hitSettings.backwardDamage)
            GoToStateHitBackward();
        else
            GoToStateHit();
    } else if (board.isAttack && alive && m_attackHitAnimation) {
        // An attacking zombie keeps its attack state and merely flinches. This branch also takes a
        // knock-back, so with this animation present an attack is not broken off by one.
        PlayFlinch(m_attackHitAnimation.get());
    } else if (!hitEnable && m_hitAnimation) {
        // With the window closed the flinch plays without changing state, and being alive is not
        // required.
        PlayFlinch(m_hitAnimation.get());
    } else if (knockBack && !headDestroyed && hitEnable && alive) {
        GoToStateRagdoll(damage.GetForce(*this));
    }
}

void ZombieLowcost::PlayFlinch(ZombieHitAnimation* flinch)
{
    if (flinch != nullptr && !m_isRagdoll) flinch->Play();
}

// Hides the body and marks it as blown apart but leaves health and the kill report to the caller.
// The effect starts at the motor's centre, or at the transform's position when there is no motor.
void ZombieLowcost::Exploit()
{
    ZombieLowcostBalckboard& board = *blackboard();
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetEnabled(false);
    board.isExplosion = true;
    const BaseCharacterController* motor = Controller();
    const engine::Vector3 centre = motor != nullptr ? motor->Center() : transform()->position();
    m_frameParticlesInstances.Spawn(board.settings->desintegrateExplosion.get(), centre,
                                    engine::Quaternion::identity(), nullptr);
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(ENEMIES_FOLDER, ZOMBIE_GENERIC, EXPLOSION_SOUND, transform());
}

// ---- Death ---------------------------------------------------------------------------------------------

void ZombieLowcost::Kill()
{
    // Ends the zombie without credit: this path sends no kill report, player statistics or OnDead
    // event. Being dead already makes a second call do nothing.
    if (IsDead()) return;
    ZombieLowcostBalckboard& board = *blackboard();
    board.health = 0.0f;
    ZombieKillReport::LeaveSpawner(board.spawner.get(), *this);
    TargetManager::Remove(this);
    GoToStateDead();
}

void ZombieLowcost::CallOnDead(const ZombieDamage& damage)
{
    ZombieLowcostBalckboard& board = *blackboard();
    if (board.isDead) return;
    ZombieLowcostSettings& settings = *board.settings;
    Script* aggressor = damage.GetAggressor();
    // A kill by a soldier or the companion drops nothing.
    if (ZombieKillReport::Report(settings, board.levelSettings.get(), board.isHeadshot, aggressor))
        m_isDropItems = true;
    // Set before the event and the broadcast, so a listener that leads back here returns at the
    // guard above.
    board.isDead = true;
    ZombieKillReport::LeaveSpawner(board.spawner.get(), *this);
    // m_isDropItems means that the drops are settled, not that something fell: a true answer from
    // Report also sets it and so skips the roll.
    if (!m_isDropItems && !board.isDisableDrops) DecideDrops();
    if (!board.isExplosion) PlayEventSound(settings.deathClip.get());
    DisableAvoidance();
    TargetManager::Remove(this);
    OnDead.Invoke(*this);
    AddEnemyKillInPlayerStats(aggressor, &settings);
    ZombieKillReport::BroadcastKill();
}

// Shares the flag with CallOnDead, so whichever comes first settles the drops and the other does
// nothing.
void ZombieLowcost::DropItems()
{
    if (m_isDropItems || blackboard()->isDisableDrops) return;
    DecideDrops();
}

void ZombieLowcost::DecideDrops()
{
    // Rolled and thrown at once, not at a later late frame: a body blown apart is ready to go at once, and
    // the spawner may take it back before its next late frame.
    m_isDropItems = true;
    const ZombieLowcostBalckboard& board = *blackboard();
    if (board.settings.get() == nullptr) return;
    // The roll is on a scale of 0 to 100, not 0 to 1.
    ZombieKillReport::ThrowDrops(board.levelSettings.get(), m_itemThrower.get(), board.settings->dropsCount,
                                 engine::Random::Range(0.0f, PERCENT));
}

} // namespace Vexmoor
