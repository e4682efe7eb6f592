#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/ai/GameAIController.h"
#include "game/core/IHittable.h"
#include "game/core/Timer.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/npc/MillerBlackboard.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ParticleSettings;
class TravelPoint;

// The states of the companion's state machine.
enum class MillerState : std::int32_t
{
    Spawn = 0,
    Idle = 1,
    Shot = 2,
    Travel = 3,
    Attack = 4,
    Dead = 5,
    Hit = 6,
    Reload = 7,
};

// The pistol-armed companion, a story character placed in a level who fights the zombies beside the
// player. It idles looking at the player, wanders to a random travel point after each second of idling,
// shoots the nearest zombie in range and in sight, strikes one closer than 1 m, flees 3 to 7 m when hit
// and reloads after its magazine's shots. Never spawned by a wave.
//
// The AI is a state machine over MillerState with the soldier's shape: Idle and Travel look for a target
// and shoot or strike it; Shot keeps its target until it dies or a nearer one in sight comes into range;
// Attack ends with its target. Its sight is a sphere swept from the body centre to the target, which the
// player blocks (unless the player is all it looks for), so that it picks no target behind the player;
// its shots pass through the player, so that one stepping into its line of fire is never hit. Two
// timers, advanced every frame: travel (1 s, repeating) and aggressive (2 s, the pose ends).
//
// It enters Idle and joins the target registry at the player's game start; an activation gives back
// movement and a full magazine; its death (Kill) takes it out of the registry. Main thread only.
class Miller final : public GameAIController<MillerBlackboard>,
                     public virtual IHittable<IDamage>,
                     public virtual IActionObject,
                     public virtual IActionListener
{
public:
    // Below this distance the companion strikes instead of shooting.
    static constexpr float ATTACK_RADIUS = 1.0f;
    // Metres a shot reaches.
    static constexpr float SHOT_DISTANCE = 10.0f;
    // Health below this counts as dead.
    static constexpr float DEAD_HEALTH = 1e-6f;
    static constexpr float TRAVEL_TIME = 1.0f;
    static constexpr float AGGRESIVE_TIME = 2.0f;
    static constexpr float ROTATION_DAMP = 5.0f;
    static constexpr float MOVE_STOP_DISTANCE = 0.5f;
    static constexpr float HIT_FLEE_MIN = 3.0f;
    static constexpr float HIT_FLEE_MAX = 7.0f;
    static constexpr float HIT_WALK_SPEED = 1.4f;

    Miller();
    ~Miller() override;

    // ---- ITarget, IMortal --------------------------------------------------------------------------
    // Health below 1e-6.
    bool IsDead() const override;
    // Dies at once: Dead, OnDead, the body volume off, out of the target registry. Nothing when already
    // dead.
    void Kill() override;
    TargetType GetTargetType() const override { return TargetType::Soldier; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return false; }

    // ---- Damage and the level script ---------------------------------------------------------------
    // A damage through the body volume: health minus its amount; dead: Kill; otherwise the blood effect
    // at the damage's point and the flight (GoToStateHit).
    void OnHit(const IDamage& damageInfo) override;
    // DisableSoldierMove: a travelling companion idles, and travels no more; EnableSoldierMove: travel
    // allowed again. Other steps are ignored.
    void ReceiveAction(const LevelAction& action) override;

    // ---- Animation events --------------------------------------------------------------------------
    // One pistol shot (not while animator layer 0 is in a transition): a sphere swept from the body
    // centre along the facing, up to 10 m, on the shot layers but the player's; the attackable hit takes
    // the damage; a bullet off the magazine (the last one starts the reload), the sound, the muzzle flash.
    void OnShot();
    // The strike: every zombie hit volume within m_attackRadius of the body centre takes the damage.
    void OnAttack();

    // ---- State entries -----------------------------------------------------------------------------
    // Refused in Idle, Dead and Reload unless forced. The head turns to the player.
    void GoToIdle(bool force = false);
    // Refused in Travel, Dead, Reload, with travel disabled, or without travel points.
    void GoToTravel();
    // Refused in Shot, Dead, Reload. An empty magazine starts the reload first.
    void GoToShot();
    // Refused in Attack, Dead.
    void GoToAttack();
    // Refused in Dead, Hit, Reload.
    void GoToStateHit();
    // Refused in Dead, Reload.
    void GoToReload();
    // Refused in Dead.
    void GoToDead();

    // ---- Queries -----------------------------------------------------------------------------------
    MillerState State() const { return m_state; }
    int Magazine() const { return m_magazine; }
    int MagazineCapacity() const { return m_magazineCapacity; }
    bool IsMoveEnabled() const { return m_isMoveEnabled; }
    // The target types it attacks, as a mask.
    std::int32_t TargetMask() const { return static_cast<std::int32_t>(m_targetType); }
    const Timer& travelTimer() const { return m_travelTimer; }
    const Timer& aggresiveTimer() const { return m_aggresiveTimer; }
    // The layers that block its sight: SOLDIER_CHECK_RAYCAST, without the player's layer when the player
    // is all it looks for.
    std::int32_t SightMask() const;
    // The target it would choose now: the nearest living one of its target types within m_shotRadius
    // whose line from the body centre nothing on SightMask blocks; null when none.
    ITarget* GetBetweenTarget() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void ArtificialIntelligenceUpdate() override;
    void OnUpdateTargets() override {}
    void OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int layer) override;
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float /*height*/) override {}
    void OnEndFalling() override {}
    void OnMoveToScene(engine::Scene scene) override;
    void OnCreateBlackboard(MillerBlackboard& blackboard) override;

private:
    void OnGameStart();
    void OnCompletedMoveHandler();
    void OnAggresiveTimer();
    engine::Vector3 BodyCenter() const;

    // Authored.
    float m_maxHealth = 100.0f;
    float m_shotRadius = 7.0f;
    float m_attackRadius = 1.0f;
    float m_damage = 25.0f;
    TargetType m_targetType = TargetType::Zombie;
    engine::Ref<engine::ParticleSystem> m_muzzleParticle;
    int m_magazineCapacity = 10;
    engine::Ref<ParticleSettings> m_bloodParticle;

    // Run time.
    MillerState m_state = MillerState::Spawn;
    Timer m_travelTimer;
    Timer m_aggresiveTimer;
    std::vector<engine::Ref<TravelPoint>> m_travelPoints;
    int m_magazine = 0;
    bool m_isMoveEnabled = true;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::MillerState>
{
    static constexpr EnumEntry entries[] = {{"Spawn", 0},  {"Idle", 1}, {"Shot", 2}, {"Travel", 3},
                                            {"Attack", 4}, {"Dead", 5}, {"Hit", 6},  {"Reload", 7}};
};
