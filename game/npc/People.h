#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/ai/GameAIController.h"
#include "game/core/IHealthbarTarget.h"
#include "game/core/IHittable.h"
#include "game/level/ActionType.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/npc/PeopleBlackboard.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ParticleSettings;

// The states of a civilian.
enum class PeopleState : std::int32_t
{
    WaitPlayer = 0,
    FollowPlayer = 1,
    Idle = 2,
    Travel = 3,
};

// A civilian placed in a level scene. Without a path it waits for the player (its marker showing) and,
// once the player comes within 3 m, completes the level step last addressed to it and follows the
// player, stopping 1.5 m beyond the player's radius and setting off again when the player is more than
// 2 m away. With a path it walks the path's points in order at the player's game start, from the last
// back to the first, for good; zombies then go after it instead of the player (the player leaves the
// target registry, the civilian joins it). Zombies attack civilians; a civilian's death ends the level
// failed with "Character is Dead " followed by its object name.
//
// Its health shows over it (IHealthbarTarget). Friendly fire hurts it unless m_disablePlayerDamage is
// set (then damage whose aggressor is one of the player's weapons passes without harm); m_god makes it
// unharmed by anything. Its body hit volume lives on SOLDIER_COLLIDER, active while the civilian is.
// Main thread only.
class People final : public GameAIController<PeopleBlackboard>,
                     public virtual IHittable<IDamage>,
                     public virtual IActionObject,
                     public virtual IHealthbarTarget,
                     public virtual IActionListener
{
public:
    // The player closer than this (squared) makes a waiting civilian follow.
    static constexpr float WAIT_PLAYER_DISTANCE_SQUARED = 9.0f;
    // The player farther than this (squared) makes an idle follower walk again.
    static constexpr float IDLE_PLAYER_DISTANCE_SQUARED = 4.0f;
    // A follower stops this far beyond the player's radius.
    static constexpr float FOLLOW_DISTANCE = 1.5f;
    static constexpr float PATH_FIRST_STOP_DISTANCE = 0.5f;
    static constexpr float PATH_STOP_DISTANCE = 1.0f;
    static constexpr float DEAD_HEALTH = 1e-6f;

    // The walk style the next civilian created takes (0 or 1, alternating in creation order).
    static inline int s_walkCounter = 0;

    People();
    ~People() override;

    // ---- ITarget, IMortal, IHealthbarTarget ---------------------------------------------------------
    bool IsDead() const override;
    // Raises OnDead and leaves the target registry.
    void Kill() override;
    TargetType GetTargetType() const override { return TargetType::People; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    // Shots pass through a civilian and go on to what lies behind.
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return false; }
    float MaxHealth() const override { return m_maxHealth; }
    float Health() const override;
    float MinHealth() const override { return 0.0f; }

    // ---- Damage and the level script ----------------------------------------------------------------
    // Nothing with m_god, for the player's weapons with m_disablePlayerDamage, or once dead. Otherwise
    // the health loses the damage's amount: dead, the death animation, the level ended failed and Kill;
    // alive, the hit effect at the damage's point and a hit animation.
    void OnHit(const IDamage& damageInfo) override;
    // Remembers the step's kind (the one its arrival of the player completes) and points the player's
    // guide arrow at the civilian when the step asks for it (never for MultiPick), else hides the arrow.
    void ReceiveAction(const LevelAction& action) override;

    // ---- Queries ------------------------------------------------------------------------------------
    PeopleState State() const { return m_state; }
    ActionType ActionTypeToComplete() const { return m_actionType; }
    // The path's points in the order still to walk (the next one first).
    const std::vector<engine::Ref<engine::Transform>>& Path() const { return m_path; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void ArtificialIntelligenceUpdate() override;
    void OnUpdateTargets() override {}
    void OnAnimatorStateChange(const engine::AnimatorStateInfo&, int) override {}
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float /*height*/) override {}
    void OnEndFalling() override {}
    void OnMoveToScene(engine::Scene scene) override;
    void OnCreateBlackboard(PeopleBlackboard& blackboard) override;

private:
    void OnGameStart();
    void OnCompletedMoveHandler();
    // Starts walking the path from its first point; nothing when already travelling or without a path.
    void GoToTravel();
    // The civilian joins the target registry and follows the player.
    void FollowPlayer();
    void ShowMarker(bool visible);

    // Authored.
    float m_maxHealth = 100.0f;
    bool m_disablePlayerDamage = false;
    bool m_god = false;
    bool m_autoFollowPlayer = false;
    engine::Ref<ParticleSettings> m_hitParticle;
    std::vector<engine::Ref<engine::Transform>> m_path;
    engine::Ref<engine::ParticleSystem> m_pickParticle;

    // Run time.
    PeopleState m_state = PeopleState::WaitPlayer;
    ActionType m_actionType = ActionType::ConfigSpawner;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::PeopleState>
{
    static constexpr EnumEntry entries[] = {
        {"WaitPlayer", 0}, {"FollowPlayer", 1}, {"Idle", 2}, {"Travel", 3}};
};
