/*
 * Runs an armed soldier as a state machine of idling, travelling, shooting, melee, being hit,
 * reloading and death. The AI tick looks for targets and keeps the fight going; timers, finished
 * moves and animator callbacks bring the other changes, and the GoTo methods check the current
 * state before they enter a new one. OnShot empties the magazine and starts the reload, and the
 * animator's reload state fills it again. Copies are pooled, so Spawn has to clear what the former
 * life left before it starts the next, and Kill takes the soldier out of the target registry and
 * its wave.
 */
#include "game/npc/Soldier.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TravelPoint.h"
#include "game/core/AudioManager.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Log.h"
#include "game/core/Utility.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/TraceShotParticle.h"
#include "game/npc/NpcCombat.h"
#include "game/npc/SoldierSettings.h"
#include "game/npc/detail/ArmedRules.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
using Parameters = SoldierBlackboard::AnimatorParameters;
using Tags = SoldierBlackboard::AnimatorTags;

constexpr std::string_view SOUND_FOLDER = "Enemies/Civil Soldier";
constexpr std::string_view ENEMIES_FOLDER = "Enemies";
constexpr std::string_view SOLDIER_TYPE = "Civil Soldier";
constexpr std::string_view SHOTGUN_FOLDER = "Enemies/Civil Soldier/Shotgun";
constexpr std::string_view M4_RELOAD_SOUND = "M4/Reload";
// The event paths below go straight to the audio system, because these two sounds are held and
// faded out later. The names above go through AudioManager, which gives no handle back here.
constexpr std::string_view M4_LOOP_EVENT = "event:/Sounds/Enemies/Civil Soldier/M4/Shoot Loop";
constexpr std::string_view SHOTGUN_RELOAD_EVENT = "event:/Sounds/Enemies/Civil Soldier/Shotgun/Reload";

// What blocks a soldier's sight of its target: other soldiers and civilians, props and walls, never the
// player.
constexpr std::int32_t SIGHT_MASK = LayersAndTags::Mask::SOLDIER_COLLIDER |
                                    LayersAndTags::Mask::DINAMYC_OBJECT | LayersAndTags::Mask::BLOOD_WALL;

void PlaySound(std::string_view folder, std::string_view type, std::string_view sound,
               const engine::Transform* at)
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(folder, type, sound, at);
}
} // namespace

// The shot timer's 1 second is a placeholder: the real period depends on m_bulletsPerSecond, which
// is authored, and OnCreate works it out.
Soldier::Soldier()
    : m_travelTimer(TRAVEL_TIME, true, nullptr), m_shotTimer(1.0f, true, nullptr),
      m_aggresiveTimer(AGGRESIVE_TIME, false, nullptr), m_removeTimer(REMOVE_TIME, false, nullptr)
{
}

Soldier::~Soldier() = default;

void Soldier::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController::VisitFields(visitor);
    engine::Field(visitor, "m_maxHealth", m_maxHealth);
    engine::Field(visitor, "m_shotRadius", m_shotRadius);
    engine::Field(visitor, "m_attackRadius", m_attackRadius);
    engine::Field(visitor, "m_damage", m_damage);
    engine::Field(visitor, "m_m4", m_m4);
    engine::Field(visitor, "m_shotgun", m_shotgun);
    engine::Field(visitor, "m_muzzleParticles", m_muzzleParticles);
    engine::Field(visitor, "m_traceParticles", m_traceParticles);
    engine::Field(visitor, "m_weaponType", m_weaponType);
    engine::Field(visitor, "m_targetType", m_targetType);
    engine::Field(visitor, "m_shotgunForce", m_shotgunForce);
    engine::Field(visitor, "m_shotgunRaycastCount", m_shotgunRaycastCount);
    engine::Field(visitor, "m_recoil", m_recoil);
    engine::Field(visitor, "m_bulletsPerSecond", m_bulletsPerSecond);
    engine::Field(visitor, "m_m4MagazineCapacity", m_m4MagazineCapacity);
    engine::Field(visitor, "m_shotgunMagazineCapacity", m_shotgunMagazineCapacity);
    engine::Field(visitor, "m_hitParticle", m_hitParticle);
}

// ---- Life cycle ------------------------------------------------------------------------------------

void Soldier::OnCreate()
{
    GameAIController::OnCreate();
    // The points are collected once, at creation, so a travel point created later is not in this
    // list.
    for (TravelPoint* point : engine::FindObjectsOfType<TravelPoint>())
        m_travelPoints.emplace_back(point);

    m_travelTimer.OnElapsed.Add(this, &Soldier::GoToTravel);
    m_aggresiveTimer.OnElapsed.Add(this, &Soldier::OnAggresiveTimer);
    m_removeTimer.OnElapsed.Add(this, &Soldier::OnRemoveTimer);
    // Zero would make the period below infinite and a negative rate would make it negative, so
    // either falls back to 1.
    if (m_bulletsPerSecond <= 0) {
        Log::Error("Soldier ", name(), ": m_bulletsPerSecond must be above 0, found ",
                   std::to_string(m_bulletsPerSecond), "; the M4 fires once a second");
        m_bulletsPerSecond = 1;
    }
    // The period is the inverse of the rate: 10 bullets a second give 0.1 s between shots.
    m_shotTimer.duration = 1.0f / static_cast<float>(m_bulletsPerSecond);
    // OnShot has two callers. This timer drives the M4 and is started only for it; the shotgun
    // fires through the clip event of the same name.
    m_shotTimer.OnElapsed.Add(this, &Soldier::OnShot);

    m_rotationDamp = ROTATION_DAMP;
    ShowWeaponModel();
    OnCompletedMove.Add(this, &Soldier::OnCompletedMoveHandler);
    Hermes::AddListener(HermesEvent::GameStart, this, &Soldier::OnGameStart);
    // Without an animator m_shoulder stays null, and ShotOrigin falls back to another point.
    if (engine::Animator* animator = m_animator.get())
        m_shoulder = animator->GetBoneTransform(engine::HumanBodyBones::LeftShoulder);
}

void Soldier::OnCreateBlackboard(SoldierBlackboard& blackboard)
{
    blackboard.maxHealth = m_maxHealth;
    blackboard.health = m_maxHealth;
    blackboard.bodyCollider =
        NpcCombat::CreateBodyCollider(*this, *this, LayersAndTags::Layers::SOLDIER_COLLIDER);
}

void Soldier::OnStart()
{
    GameAIController::OnStart();
    ParticleManager::Load(m_hitParticle.get());
}

void Soldier::OnActivate()
{
    GameAIController::OnActivate();
    m_isRedyToRemove = false;
    m_isMoveEnabled = true;
    ArmForLife();
    // A dead soldier put away and shown again stays a corpse until a spawn starts a new life.
    if (m_state == SoldierState::Dead) {
        // Health has to agree with the Dead state, because IsDead reads only the health while
        // OnHit and Kill check the state.
        blackboard()->health = 0.0f;
        return;
    }
    ShowBody();
}

// Undoes both switches of a death: GoToDead disables the volume and Kill deactivates its object.
// Putting back one of them would leave the body impossible to hit.
void Soldier::ShowBody()
{
    if (IHitCollider<IDamage>* volume = blackboard()->bodyCollider.get()) {
        volume->SetEnabled(true);
        NpcCombat::SetBodyColliderActive(volume, true);
    }
}

void Soldier::OnDeactivate()
{
    GameAIController::OnDeactivate();
    TargetManager::Remove(this);
    // A parked copy fires, sounds and can be hit no more.
    StopTimers();
    StopSounds();
    NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), false);
}

void Soldier::OnDestroyed()
{
    Hermes::RemoveListener(HermesEvent::GameStart, this, &Soldier::OnGameStart);
    StopSounds();
    // The body volume lives outside the soldier's hierarchy.
    if (SoldierBlackboard* board = blackboard())
        if (IHitCollider<IDamage>* volume = board->bodyCollider.get()) engine::Destroy(volume->gameObject());
    GameAIController::OnDestroyed();
}

void Soldier::OnGameStart()
{
    // The unforced call leaves a dead, reloading or already idle soldier as it is.
    GoToIdle();
    // A pooled copy waits inactive for its wave: it joins the registry when a spawn starts its life.
    if (gameObject()->activeInHierarchy()) TargetManager::Add(this);
}

// Starts a new life for a fresh or reused copy. The clearing comes first, then the health, the
// targets and the position, and the registry comes last, so others find the soldier only once it
// is ready.
void Soldier::Spawn(const SpawnInfo& spawnInfo)
{
    SoldierBlackboard& board = *blackboard();
    m_spawnInfo = spawnInfo;
    m_isSpawned = true;
    // Settings of another type, or none, give null here; DamageOf then returns the plain m_damage
    // and GetRadarIcon returns null.
    m_settings = dynamic_cast<SoldierSettings*>(spawnInfo.enemySettings.get());

    // What a former life of the pooled copy set goes first: its animator values, timers, sounds and state.
    ResetAnimatorParameters();
    board.AnimatorStartLife();
    // Has to follow the animator reset, which would otherwise undo the weapon flags written here.
    ArmForLife();
    StopTimers();
    StopSounds();
    m_isRedyToRemove = false;
    // Takes a reused copy out of Dead, which would otherwise make OnHit and Kill return at once.
    m_state = SoldierState::Spawn;
    ShowBody();

    board.health = spawnInfo.GetHealth(m_maxHealth);
    // Adds the player's bit to the targets the soldier already has. Doing so again on the next
    // reuse changes nothing, and FireRay tests this bit to decide whether bullets can hit the
    // player.
    m_targetType = static_cast<TargetType>(TargetMask() | static_cast<std::int32_t>(TargetType::Player));
    SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, spawnInfo.scale);
    // Has to come after StopTimers, because entering Idle starts the travel timer that leads to
    // the first walk.
    GoToIdle(true);
    TargetManager::Add(this);
}

// Both weapon flags are written each time, so one is true only while the other is false. The
// magazine starts full for the weapon held.
void Soldier::ArmForLife()
{
    m_magazine = MagazineCapacity();
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetBool(Parameters::IS_M4, m_weaponType == SoldierWeaponType::M4);
        animator->SetBool(Parameters::IS_SHOTGUN, m_weaponType == SoldierWeaponType::Shotgun);
    }
}

void Soldier::ShowWeaponModel()
{
    if (engine::GameObject* m4 = m_m4.get()) m4->SetActive(m_weaponType == SoldierWeaponType::M4);
    if (engine::GameObject* shotgun = m_shotgun.get())
        shotgun->SetActive(m_weaponType == SoldierWeaponType::Shotgun);
}

// Stops all four timers, unlike StopWork, which leaves the shot timer alone.
void Soldier::StopTimers()
{
    m_travelTimer.Stop();
    m_shotTimer.Stop();
    m_aggresiveTimer.Stop();
    m_removeTimer.Stop();
}

void Soldier::StopSounds()
{
    FadeOut(m_loopShoot);
    FadeOut(m_loopReload);
}

void Soldier::OnMoveToScene(engine::Scene scene)
{
    Utility::MoveGameObjectToScene(blackboard()->bodyCollider.get(), scene);
}

// ---- Frame and AI tick -------------------------------------------------------------------------------

void Soldier::OnFrame()
{
    detail::FaceTarget(*this);
    GameAIController::OnFrame();
    const float dt = engine::Time::deltaTime();
    // The callbacks change the state from inside this loop. An M4 shot that empties the magazine
    // enters Reload, which stops the aggressive and remove timers before their turn comes in the
    // same frame.
    for (Timer* timer : {&m_travelTimer, &m_shotTimer, &m_aggresiveTimer, &m_removeTimer})
        timer->Update(dt);
}

// The remaining states have no work on the tick. Hit ends with a finished move, Reload with an
// animator callback, and Dead lasts until the next spawn.
void Soldier::ArtificialIntelligenceUpdate()
{
    switch (m_state) {
    case SoldierState::Idle:
    case SoldierState::Travel:
        detail::LookForTarget(*this, m_attackRadius);
        break;
    case SoldierState::Shot:
        detail::KeepShooting(*this);
        break;
    case SoldierState::Attack:
        detail::EndAttackWithTarget(*this);
        break;
    default:
        break;
    }
}

// Only the nearest target within m_shotRadius is considered. When something blocks the view of it
// the result is null, even if a farther target stands in the open.
ITarget* Soldier::GetBetweenTarget() const
{
    const engine::Vector3 position = transform()->position();
    ITarget* target = NpcCombat::NearestTarget(TargetMask(), position, m_shotRadius);
    if (target == nullptr) return nullptr;
    engine::Vector3 line = target->transform()->position() - position;
    // Flattened, so the sight check runs level from the shot origin: an offset of (3, 2, 4)
    // becomes (3, 0, 4).
    line.y = 0.0f;
    return NpcCombat::IsClear(ShotOrigin(), line, SIGHT_MASK) ? target : nullptr;
}

void Soldier::OnCompletedMoveHandler()
{
    // A move that ends in another state, such as Shot or Reload, must not pull the soldier back to
    // Idle.
    if (m_state == SoldierState::Travel || m_state == SoldierState::Hit) GoToIdle();
}

void Soldier::OnAggresiveTimer()
{
    if (engine::Animator* animator = m_animator.get()) animator->SetBool(Parameters::AGGRESSIVE, false);
}

void Soldier::OnRemoveTimer()
{
    m_isRedyToRemove = true;
}

// ---- State entries -------------------------------------------------------------------------------------

void Soldier::StopWork(bool stopTravel, bool stopRemove, bool stopAggresive)
{
    if (stopTravel) m_travelTimer.Stop();
    if (stopRemove) m_removeTimer.Stop();
    if (stopAggresive) m_aggresiveTimer.Stop();
}

// Without force a reload cannot be broken off, which would lose the refill. The end of the reload
// passes force, since it has to leave that very state.
void Soldier::GoToIdle(bool force)
{
    if (!force &&
        (m_state == SoldierState::Idle || m_state == SoldierState::Dead || m_state == SoldierState::Reload))
        return;
    m_state = SoldierState::Idle;
    detail::EnterIdle(*this);
    blackboard()->headTarget = nullptr;
    m_travelTimer.Start();
    // A timer already running is left alone, so switching between Idle and Travel does not keep
    // putting off the end of the aggressive stance.
    detail::StartUnlessRunning(m_aggresiveTimer);
}

void Soldier::GoToTravel()
{
    if (m_state == SoldierState::Travel || m_state == SoldierState::Dead || m_state == SoldierState::Reload ||
        !m_isMoveEnabled)
        return;
    const TravelPoint* point = detail::DrawTravelPoint(m_travelPoints, *m_random);
    // Returns before the state or a timer has changed, so a failed draw leaves the soldier as it
    // was.
    if (point == nullptr) return;
    m_state = SoldierState::Travel;
    detail::EnterTravel(*this, *point, MOVE_STOP_DISTANCE);
    // The aggressive timer is spared, so the stance can still run out during the walk.
    StopWork(true, true, false);
    detail::StartUnlessRunning(m_aggresiveTimer);
}

void Soldier::GoToShot()
{
    if (m_state == SoldierState::Shot || m_state == SoldierState::Dead || m_state == SoldierState::Reload)
        return;
    if (m_magazine <= 0) GoToReload();
    m_state = SoldierState::Shot;
    detail::EnterFight(*this, false);
    StopWork(true, true, true);
}

void Soldier::GoToAttack()
{
    // Reload is missing from this check on purpose of the rule: unlike Idle, Travel, Shot and Hit,
    // a melee attack may cut into a reload.
    if (m_state == SoldierState::Attack || m_state == SoldierState::Dead) return;
    m_state = SoldierState::Attack;
    detail::EnterFight(*this, true);
    StopWork(true, true, true);
}

void Soldier::GoToStateHit()
{
    // A hit taken while already in Hit does not restart the reaction, and one taken during a
    // reload does not interrupt it; OnHit has subtracted the damage by then in both cases.
    if (m_state == SoldierState::Hit || m_state == SoldierState::Dead || m_state == SoldierState::Reload)
        return;
    m_state = SoldierState::Hit;
    detail::EnterHit(*this, HIT_WALK_SPEED, HIT_FLEE_MIN, HIT_FLEE_MAX, MOVE_STOP_DISTANCE);
    StopWork(true, true, true);
}

void Soldier::GoToReload()
{
    if (m_state == SoldierState::Dead || m_state == SoldierState::Reload) return;
    m_state = SoldierState::Reload;
    SoldierBlackboard& board = *blackboard();
    // With both targets cleared, head and chest stop following an enemy while the hands are busy.
    board.headTarget = nullptr;
    board.chestTarget = nullptr;
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetBool(Parameters::AGGRESSIVE, true);
        animator->SetBool(Parameters::WALK, false);
        animator->SetBool(Parameters::SHOT, false);
        animator->SetTrigger(Parameters::RELOAD);
    }
    if (m_weaponType == SoldierWeaponType::M4) {
        PlaySound(ENEMIES_FOLDER, SOLDIER_TYPE, M4_RELOAD_SOUND, transform());
    } else {
        // The old instance goes first, because overwriting its handle would leave a sound that
        // nobody can stop or release.
        FadeOut(m_loopReload);
        m_loopReload = StartHeldSound(SHOTGUN_RELOAD_EVENT, transform()->position());
    }
    StopWork(true, true, true);
}

void Soldier::GoToDead()
{
    if (m_state == SoldierState::Dead) return;
    m_state = SoldierState::Dead;
    detail::EnterDead(*this);
    // Disabled here and switched back on by ShowBody when a pooled copy is spawned again.
    if (IHitCollider<IDamage>* volume = blackboard()->bodyCollider.get()) volume->SetEnabled(false);
    m_travelTimer.Stop();
    // A dead soldier fires no more.
    m_shotTimer.Stop();
    FadeOut(m_loopShoot);
    // Starts the wait at whose end OnRemoveTimer marks the body as ready for removal.
    m_removeTimer.Start();
}

// ---- Animator callbacks --------------------------------------------------------------------------------

void Soldier::OnAnimatorTransitionBegin(const engine::AnimatorStateInfo& current,
                                        const engine::AnimatorStateInfo& next, int /*layer*/)
{
    // The loop sound and the timer start together as the blend into the shoot state begins. OnShot
    // ignores ticks during that blend, so the first bullet leaves once the blend is over.
    if (next.tagHash == Tags::SHOOT && m_weaponType == SoldierWeaponType::M4) {
        FadeOut(m_loopShoot);
        m_loopShoot = StartHeldSound(M4_LOOP_EVENT, transform()->position());
        m_shotTimer.Start();
    }
    if (current.tagHash == Tags::RELOAD && m_weaponType == SoldierWeaponType::Shotgun) FadeOut(m_loopReload);
}

void Soldier::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    // Both conditions count: if another state has replaced Reload in the meantime, the magazine is
    // not refilled.
    if (m_state == SoldierState::Reload && state.tagHash == Tags::RELOAD) {
        m_magazine = MagazineCapacity();
        GoToIdle(true);
    }
    // Any other animator state ends automatic fire, whatever m_state says, so sound and bullets
    // follow the visible animation.
    if (m_weaponType == SoldierWeaponType::M4 && state.tagHash != Tags::SHOOT) {
        FadeOut(m_loopShoot);
        m_shotTimer.Stop();
    }
}

// ---- Fire ---------------------------------------------------------------------------------------------

int Soldier::MagazineCapacity() const
{
    return m_weaponType == SoldierWeaponType::M4 ? m_m4MagazineCapacity : m_shotgunMagazineCapacity;
}

// Tries the left shoulder bone, then the centre of the character controller, then the object's own
// position.
engine::Vector3 Soldier::ShotOrigin() const
{
    if (const engine::Transform* shoulder = m_shoulder.get()) return shoulder->position();
    if (const BaseCharacterController* motor = Controller()) return motor->Center();
    return transform()->position();
}

// Shots pass true and get the spawn's GetDamage; melee passes false and gets a plain product, so
// an m_damage of 10 with a spawn factor of 1.5 gives 15.
float Soldier::DamageOf(bool withDifficulty) const
{
    if (!m_settings) return m_damage;
    return withDifficulty ? m_spawnInfo.GetDamage(m_damage) : m_damage * m_spawnInfo.damage;
}

// Returns the first tracer that is active and enabled, or null when none is, which the callers
// have to check.
TraceShotParticle* Soldier::ActiveTrace() const
{
    for (const engine::Ref<TraceShotParticle>& trace : m_traceParticles)
        if (TraceShotParticle* tracer = trace.get(); tracer != nullptr && tracer->isActiveAndEnabled())
            return tracer;
    return nullptr;
}

void Soldier::OnShot()
{
    const bool m4 = m_weaponType == SoldierWeaponType::M4;
    // No bullet leaves while layer 0 is blending between two states, even if the timer has
    // elapsed.
    if (m4)
        if (const engine::Animator* animator = m_animator.get();
            animator != nullptr && animator->IsInTransition(0))
            return;
    const int rays = m4 ? 1 : m_shotgunRaycastCount;
    const float force = m4 ? 0.0f : m_shotgunForce;
    const float damage = DamageOf(true);
    TraceShotParticle* trace = ActiveTrace();

    // The M4 strays within its recoil; the shotgun's pellets fan out, each up to 2 degrees more.
    float below = m4 ? std::fabs(m_recoil.Min()) : 0.0f;
    // The absolute values turn the recoil into a reach to either side of zero: a minimum of -3 and
    // a maximum of 2 give angles from -3 to 2 degrees.
    float above = m4 ? std::fabs(m_recoil.Max()) : 0.0f;
    const engine::Transform& body = *transform();
    for (int i = 0; i < rays; ++i) {
        const float pitch = m_random->Range(-below, above);
        const float yaw = m_random->Range(-below, above);
        // The product applies the yaw first and the pitch second, both about the body's own axes,
        // so the spread turns with the soldier.
        const engine::Vector3 direction = engine::Quaternion::AngleAxis(pitch, body.right()) *
                                          engine::Quaternion::AngleAxis(yaw, body.up()) * body.forward();
        FireRay(direction, damage, force, m4 ? trace : nullptr);
        // The shotgun starts at zero, so its first pellet flies straight, the second strays up to
        // 2 degrees and the third up to 4. The M4 fires one ray and does not reach the wider
        // range.
        below += SPREAD_STEP;
        above += SPREAD_STEP;
    }
    // The shotgun's tracer is played once for the whole blast, while the M4's is given its end
    // point in FireRay.
    if (!m4 && trace != nullptr) trace->Play();

    // The count from before this shot: 1 means the last round has just gone and m_magazine is now
    // 0, which starts the reload.
    const int held = m_magazine--;
    if (held == 1) GoToReload();
    if (!m4) PlaySound(SHOTGUN_FOLDER, "", "Shoot", transform());
    for (const engine::Ref<engine::ParticleSystem>& muzzle : m_muzzleParticles)
        if (engine::ParticleSystem* flash = muzzle.get();
            flash != nullptr && flash->gameObject()->activeInHierarchy())
            flash->Emit(1);
}

// Sends one bullet or pellet and damages what it hits first. The player's layer leaves the mask
// unless the player is a target, so the shots of a friendly soldier pass through the player.
void Soldier::FireRay(const engine::Vector3& direction, float damage, float force, TraceShotParticle* trace)
{
    const bool atPlayer = (TargetMask() & static_cast<std::int32_t>(TargetType::Player)) != 0;
    const std::int32_t mask = atPlayer ? LayersAndTags::Mask::SOLDIER_RAYCAST
                                       : LayersAndTags::Mask::SOLDIER_RAYCAST & ~LayersAndTags::Mask::PLAYER;
    const engine::Vector3 origin = ShotOrigin();
    engine::RaycastHit hit;
    const bool found = NpcCombat::Cast(origin, direction, HIT_MAX_DISTANCE, mask, hit);
    // On a miss the tracer still needs an end, so it is drawn to the full range along the
    // direction.
    if (trace != nullptr) trace->Add(found ? hit.point : origin + direction * HIT_MAX_DISTANCE);
    if (found) NpcCombat::DamageHit(hit, damage, force, this);
}

void Soldier::OnAttack()
{
    const BaseCharacterController* motor = Controller();
    // The blow is centred on the body, not on the shoulder, and reaches m_attackRadius, the same
    // radius that LookForTarget gets.
    NpcCombat::Strike(*this, motor != nullptr ? motor->Center() : transform()->position(), m_attackRadius,
                      DamageOf(false));
}

// The caller owns the returned instance and has to hand it to FadeOut. The position is set before
// the start and not updated afterwards, so the sound stays where it began.
engine::EventInstance Soldier::StartHeldSound(std::string_view path, const engine::Vector3& position)
{
    engine::EventInstance instance = engine::Audio::system().CreateInstance(path);
    instance.Set3DAttributes(engine::Attributes3D(position));
    instance.Start();
    return instance;
}

// Clearing the handle at the end makes a second call do nothing, which lets several places end the
// same sound without checking.
void Soldier::FadeOut(engine::EventInstance& instance)
{
    if (!instance.isValid()) return;
    instance.Stop(engine::StopMode::AllowFadeOut);
    instance.Release();
    instance = {};
}

// ---- Damage, death and the level script ----------------------------------------------------------------

bool Soldier::IsDead() const
{
    return blackboard()->health < DEAD_HEALTH;
}

void Soldier::OnHit(const IDamage& damageInfo)
{
    if (m_state == SoldierState::Dead) return;
    SoldierBlackboard& board = *blackboard();
    // From 100 health, 30 damage leaves 70 and leads to the hit reaction; 100 damage leaves 0,
    // which is below DEAD_HEALTH, and leads to Kill.
    board.health -= damageInfo.GetDamage(*this);
    if (IsDead()) {
        Kill();
        return;
    }
    NpcCombat::SpawnHitEffect(m_hitParticle.get(), damageInfo.GetPositon());
    PlaySound(SOUND_FOLDER, "", "Hit", transform());
    GoToStateHit();
}

// The check keeps a second call from raising OnDead twice. A soldier placed in the level was not
// spawned, so it has no spawner to leave.
void Soldier::Kill()
{
    if (m_state == SoldierState::Dead) return;
    SoldierBlackboard& board = *blackboard();
    // A direct call may come with health left; zero makes IsDead true for the OnDead listeners
    // below.
    board.health = 0.0f;
    PlaySound(SOUND_FOLDER, "", "Death", transform());
    GoToDead();
    NpcCombat::SetBodyColliderActive(board.bodyCollider.get(), false);
    OnDead.Invoke(*this);
    TargetManager::Remove(this);
    // Out of its wave, which may then complete; it goes back to its pool once RedyToRemove.
    if (m_isSpawned)
        if (EnemySpawner* spawner =
                m_spawnInfo.spawner ? m_spawnInfo.spawner.get() : EnemySpawner::Instance())
            spawner->Remove(this, false);
}

// A soldier that was not spawned with SoldierSettings has no icon.
engine::Sprite* Soldier::GetRadarIcon() const
{
    const SoldierSettings* settings = m_settings.get();
    return settings != nullptr ? settings->radarIcon.get() : nullptr;
}

void Soldier::ReceiveAction(const LevelAction& action)
{
    // The shared rule gets travelling as a plain flag, so it needs no knowledge of SoldierState.
    detail::ReceiveMoveStep(*this, action, m_state == SoldierState::Travel, m_isMoveEnabled);
}

} // namespace Vexmoor
