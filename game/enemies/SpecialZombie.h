#pragma once

#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/GameAIController.h"
#include "game/ai/TargetManager.h"
#include "game/core/IDamage.h"
#include "game/core/IHittable.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Utility.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/HitColliderSettings.h"
#include "game/enemies/ICharacterRenderer.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/IHitCollider.h"
#include "game/enemies/NpcUtility.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/SpecialZombieUtility.h"
#include "game/enemies/ZombieBodyMaterial.h"
#include "game/enemies/ZombieKillReport.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/level/IActionListener.h"

namespace Vexmoor {

// The pooled life that the zombie kinds with a single body hit volume share (the fat, kamikaze, monk and
// inspector zombies): the body hit volume (a capsule of m_bodyColliderSettings, made with the blackboard
// on ENEMY_COLLIDERS at the scene's root, following its target, parked with the zombie and destroyed
// with it), the body's own material copy (shader values of the fade-in and the dissolve), the spawn fade-in,
// the spawn's common steps (see BeginSpawn), the kill report's last steps, and the answers every such kind
// gives alike: a zombie target, no critical hits, penetrable, dead below 1e-6 health, the SpawnBoss
// guide arrow. Each kind supplies its state machine, its hit handling and its death.
//
// T is the kind's blackboard: it holds `settings` (a Ref to the kind's EnemySettings), `bodyCollider`,
// `health` and `spawnPointID`. The kind names its body renderer's field itself (m_bodyRenderer).
// Main thread only.
template <class T>
class SpecialZombie : public GameAIController<T>,
                      public virtual IEnemy,
                      public virtual IHittable<IDamage>,
                      public virtual IActionListener,
                      public virtual ICharacterRenderer
{
public:
    // Health below this counts as dead.
    static constexpr float DEAD_HEALTH = 1e-6f;

    bool IsDead() const override { return this->blackboard()->health < DEAD_HEALTH; }
    engine::Sprite* GetRadarIcon() const override
    {
        const auto* settings = this->blackboard()->settings.get();
        return settings != nullptr ? settings->radarIcon.get() : nullptr;
    }
    std::int32_t GetSpawnPointID() const override { return this->blackboard()->spawnPointID; }
    TargetType GetTargetType() const override { return TargetType::Zombie; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return true; }
    void ReceiveAction(const LevelAction& action) override
    {
        ZombieKindUtility::PointGuideArrow(action, this->transform());
    }
    // Sets a float property of the body's own material.
    void SetMaterialFloat(std::int32_t id, float value) override { m_body.SetFloat(id, value); }
    void MoveToScene(engine::Scene scene) override { GameAIController<T>::MoveToScene(scene); }

    IHitCollider<IDamage>* BodyCollider() const { return this->blackboard()->bodyCollider.get(); }
    engine::SkinnedMeshRenderer* BodyRenderer() const { return m_bodyRenderer.get(); }
    engine::Material* BodyMaterial() const { return m_body.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        GameAIController<T>::VisitFields(visitor);
        engine::Field(visitor, "m_bodyColliderSettings", m_bodyColliderSettings);
    }

protected:
    SpecialZombie() = default;

    // The body's own material and the fade-in are taken before the controller's creation, which makes the
    // blackboard and the body hit volume.
    void OnCreate() override
    {
        if (m_bodyRenderer.isUnset())
            m_bodyRenderer = this->template GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        m_body.TakeFrom(m_bodyRenderer.get());
        m_spawnAnimation = this->template GetComponent<CharacterSpawnAnimation>();
        GameAIController<T>::OnCreate();
    }
    void OnDeactivate() override
    {
        GameAIController<T>::OnDeactivate();
        Utility::SetActiveIScript(BodyCollider(), false);
    }
    // The body hit volume lives outside the zombie's hierarchy.
    void OnDestroyed() override
    {
        if (this->blackboard() != nullptr)
            if (IHitCollider<IDamage>* volume = BodyCollider()) engine::Destroy(volume->gameObject());
        GameAIController<T>::OnDestroyed();
    }
    void OnCreateBlackboard(T& blackboard) override
    {
        blackboard.bodyCollider = NpcUtility::CreateHitCollider(m_bodyColliderSettings, this,
                                                                LayersAndTags::Layers::ENEMY_COLLIDERS);
    }
    // Without a target, takes one from the registry.
    void OnUpdateTargets() override { ZombieKindUtility::TakeTargetWhenNone(*this); }
    void OnMoveToScene(engine::Scene scene) override
    {
        Utility::MoveGameObjectToScene(BodyCollider(), scene);
    }
    void OnAnimatorStateChange(const engine::AnimatorStateInfo&, int) override {}
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float) override {}
    void OnEndFalling() override {}

    // The record's settings as the kind's class S (exactly, named `expected`); throws
    // engine::InvalidOperationException naming the kind, the zombie and what it was given otherwise.
    template <class S>
    S& SettingsOf(const SpawnInfo& spawnInfo, std::string_view kind, std::string_view expected) const
    {
        EnemySettings* settings = spawnInfo.enemySettings.get();
        if (settings == nullptr || typeid(*settings) != typeid(S))
            ZombieKindUtility::ThrowWrongSettings(kind, *this, settings, expected);
        return static_cast<S&>(*settings);
    }

    // The steps every such kind's spawn begins with, so that a pooled copy starts as a fresh one: every
    // animator parameter back to its controller's default, no target of a former life, the fade-in when
    // the record asks for it, the body hit volume switched off and on, and the body placed at the record's
    // place and scale (the navigation forgetting what it followed).
    void BeginSpawn(const SpawnInfo& spawnInfo)
    {
        this->ResetAnimatorParameters();
        ForgetTarget();
        ZombieKindUtility::StartFadeIn(m_spawnAnimation.get(), spawnInfo);
        Utility::SetActiveIScript(BodyCollider(), false);
        Utility::SetActiveIScript(BodyCollider(), true);
        this->SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, spawnInfo.scale);
    }

    // The target dead: the registry's next one, or none when it offers none (the zombie then waits for
    // OnUpdateTargets rather than go on after the dead one). True when there is a target.
    bool TakeNextTarget()
    {
        ITarget* next = ZombieKindUtility::ZombieTarget(TargetManager::Instance());
        if (next == nullptr) {
            ForgetTarget();
            return false;
        }
        this->SetTarget(next);
        return true;
    }
    // No target, none watched.
    void ForgetTarget()
    {
        T& board = *this->blackboard();
        board.target = nullptr;
        board.isValidTarget = false;
        board.isTargetDead = false;
    }

    // The squared distance from the body to its target's position; false without a target.
    bool TargetDistanceSquared(float& distance) const
    {
        if (!this->blackboard()->target) return false;
        distance = ZombieKindUtility::TargetDistanceSquared(*this->blackboard());
        return true;
    }

    // Out of play at the end of a life: out of the wave (Remove, not forced, on the zombie's spawner or
    // the level's), out of the target registry, the body hit volume switched off (nothing hits it any
    // more).
    void LeavePlay()
    {
        ZombieKillReport::LeaveSpawner(this->blackboard()->spawner.get(), *this);
        TargetManager::Remove(this);
        Utility::SetActiveIScript(BodyCollider(), false);
    }

    // The last steps of every kill report: the kill message to the aggressor's weapon statistics and the
    // global KillEnemy event.
    void EndKillReport(Script* aggressor)
    {
        this->AddEnemyKillInPlayerStats(aggressor, this->blackboard()->settings.get());
        ZombieKillReport::BroadcastKill();
    }

    CapsuleHitColliderSettings m_bodyColliderSettings;
    engine::Ref<engine::SkinnedMeshRenderer> m_bodyRenderer;
    // The body's own material copy, and the dissolve of the kinds that dissolve.
    ZombieBodyMaterial m_body;
    engine::Ref<CharacterSpawnAnimation> m_spawnAnimation;
};

} // namespace Vexmoor
