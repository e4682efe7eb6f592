#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "game/ai/GameAIController.h"
#include "game/core/IHittable.h"
#include "game/enemies/ZombieSounds.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/npc/CatBlackboard.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class FAudioClip;

// The states of the cat.
enum class CatState : std::int32_t
{
    Spawn = 0,
    Idle = 1,
    Walk = 2,
    Death = 3,
};

// The cat of the FollowCat and TakeCat level steps. It runs ahead one point of its path at a time: to
// the first at its first AI tick, to each next one when the player comes within m_runDistance (the
// player's radius taken off the squared distance), waiting at each facing the heading of the point,
// its walk speed following m_speedCurve from the start of each walk. Each arrival completes a FollowCat
// step; the cat vanishes at the last point of a follow path. In take mode (the step that addressed it
// is a TakeCat) it waits at its last point until the player comes within m_takeDistance, which takes it
// (the TakeCat step completes and the cat vanishes). A cat with no point to run to waits where it is.
//
// Zombies do not target it and explosions do not hurt it; the player walks through it. Any other hit
// takes its health (m_maxHealth from its creation, given back at every activation) and puts its hit
// volume away, so it takes at most one hit; a hit that kills it ends the level failed with
// "Character is Dead " followed by its object name, since a step waiting on a dead cat would wait for
// ever. Its hit volume (ENEMY_COLLIDERS) is active while the cat is, until that hit. Main thread only.
class Cat final : public GameAIController<CatBlackboard>,
                  public virtual IHittable<IDamage>,
                  public virtual IActionObject,
                  public virtual IActionListener
{
public:
    static constexpr float DEAD_HEALTH = 1e-6f;
    static constexpr float PATH_STOP_DISTANCE = 0.5f;
    // The waiting cat turns to its point's heading at this rate.
    static constexpr float IDLE_ROTATION_DAMP = 5.0f;
    // The turn rate along the path is the controller's times this.
    static constexpr float PATH_ROTATION_FACTOR = 1.5f;

    Cat();
    ~Cat() override;

    // ---- ITarget, IMortal -----------------------------------------------------------------------
    bool IsDead() const override;
    // Raises OnDead.
    void Kill() override;
    TargetType GetTargetType() const override { return TargetType::Cat; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return false; }

    // ---- Damage and the level script --------------------------------------------------------------
    // Nothing with m_god or for an explosion. Otherwise the health loses the damage's amount (dead: the
    // death, the level ended failed, Kill), and in every case the hit volume goes away and the cat leaves
    // the target registry.
    void OnHit(const IDamage& damageInfo) override;
    // Take mode when the step is a TakeCat; a TakeCat or FollowCat step that asks for the guide arrow
    // points it at the cat.
    void ReceiveAction(const LevelAction& action) override;

    // ---- State changes and step completions -----------------------------------------------------------
    // Runs to the next path point, which leaves the path. Without `force`, nothing in Walk or Death;
    // nothing without a point.
    void GoToWalk(bool force);
    // Nothing in Idle or Death; otherwise waits facing its point's heading and, unless `isSpawn`,
    // completes the follow step.
    void GoToIdle(bool isSpawn);
    void GoToDeath();
    // Not in take mode, nor at spawn: hides the guide arrow, signals FollowCat, and vanishes when no
    // point is left.
    void CompletedFollowCatAction(bool isSpawn);
    // Hides the guide arrow, signals TakeCat and vanishes.
    void CompletedTakeCatAction();

    // ---- Sounds (animation events) ------------------------------------------------------------------
    // A one-shot of the clip at the cat.
    void PlaySound(FAudioClip* clip);
    // Stops the held sound, then starts the clip's event at the cat's position, released (it plays to its
    // end unless StopEventSound cuts it).
    void PlayEventSound(FAudioClip* clip);
    // Stops the held sound at once; nothing when none is held.
    void StopEventSound();

    // ---- Queries -------------------------------------------------------------------------------------
    CatState State() const { return m_state; }
    bool IsTakeMode() const { return m_isTakeMode; }
    // The points still to run to, the next one first.
    const std::vector<engine::Ref<engine::Transform>>& Path() const { return m_path; }
    float WalkTime() const { return m_time; }
    const engine::EventInstance& Sound() const { return m_sound.voice(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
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
    void OnCreateBlackboard(CatBlackboard& blackboard) override;

private:
    void OnCompletedMoveHandler();
    void TickIdle();
    void HideArrow();

    // Authored.
    float m_maxHealth = 100.0f;
    std::vector<engine::Ref<engine::Transform>> m_path;
    engine::AnimationCurve m_speedCurve{{0.0f, 1.0f}, {1.0f, 1.0f}};
    bool m_god = false;
    bool m_startPathInAwake = true;
    float m_runDistance = 2.0f;
    float m_takeDistance = 2.0f;

    // Run time.
    engine::Quaternion m_pointRotation = engine::Quaternion::identity();
    float m_time = 0.0f;
    bool m_isTakeMode = false;
    // The one hit it takes has come: its volume stays away.
    bool m_isHit = false;
    CatState m_state = CatState::Spawn;
    ZombieSounds m_sound;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::CatState>
{
    static constexpr EnumEntry entries[] = {{"Spawn", 0}, {"Idle", 1}, {"Walk", 2}, {"Death", 3}};
};
