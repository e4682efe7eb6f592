#pragma once

#include <algorithm>

#include "game/ai/BaseCharacterController.h"
#include "game/core/FAudioClip.h"
#include "game/enemies/SpecialZombie.h"
#include "game/enemies/ZombieSounds.h"
#include "game/level/IActionObject.h"

namespace Vexmoor {

// What the zombie kinds that die in a blast share (the fat and the kamikaze zombies): they stand in the
// target registry while active; a blow dealt by a fat zombie (exact class) does nothing to them, any other
// takes its amount from the health and shows blood at the hit point, and the blow that kills makes the one
// kill report of the life (scoreboard, OnDead, the blast, the special-kill achievement, the kill message,
// KillEnemy); Kill() is the blast without a report; once blown up they answer dead and the spawner takes
// them back at its next removal pass. They chase their target running; when it dies they take the
// registry's next one, and without any (none at the spawn, or none left) they stand idle until the registry
// offers one.
//
// T is the kind's blackboard (SpecialZombie's, plus `isDead`, AnimatorGoToRun and AnimatorGoToIdle); its
// settings hold the blast (explosionForce, explosionRadius, explosionParticle, explosionAudio) and `blood`.
// Main thread only.
template <class T> class ExplodingZombie : public SpecialZombie<T>, public virtual IActionObject
{
public:
    // Always: the spawner takes the zombie back at its first removal pass after the blast.
    bool RedyToRemove() const override { return true; }
    // The blast, without a kill report.
    void Kill() override { Exploit(); }
    bool IsSolid() const override { return true; }

    void OnHit(const IDamage& damage) override
    {
        T& board = *this->blackboard();
        const auto* settings = board.settings.get();
        if (settings == nullptr) return;
        // A fat's blast spares the fat and kamikaze zombies.
        if (SpecialZombieUtility::IsDealtByFat(damage)) return;
        board.health -= damage.GetDamage(*this);
        OnHitTaken();
        // One report a life: the blows that land after the killing one (the other pellets of a shot)
        // find the zombie blown up.
        if (this->IsDead() && !board.isDead) Died(damage);
        SpecialZombieUtility::SpawnBloodOn(settings->blood.get(), damage, *this->transform());
    }

    // The blast, once: the zombie answers dead (a boss wait or a soldier sees it at once), the explosion of
    // BlastDamage is queued at the motor's centre (fat zombies spared), the blast effect and sound play,
    // and the zombie leaves the wave, the target registry and its hit volume. Nothing when it has blown up
    // already.
    void Exploit()
    {
        T& board = *this->blackboard();
        const auto* settings = board.settings.get();
        if (board.isDead || settings == nullptr) return;
        board.isDead = true;
        board.health = std::min(board.health, 0.0f);
        OnBlast();
        const BaseCharacterController* motor = this->Controller();
        SpecialZombieUtility::Blast(*this, BlastDamage(), settings->explosionForce, settings->explosionRadius,
                                    motor != nullptr ? motor->Center() : this->transform()->position(),
                                    settings->explosionParticle.get(), settings->explosionAudio.get());
        this->LeavePlay();
    }

    // Animation event: a one-shot of the clip at the zombie.
    void PlaySound(FAudioClip* clip) { ZombieSounds::Play(clip, this->transform()); }

    // Template set-up: the ENEMY layer on the whole tree, the motor's shape (slope 45, step 0.4, skin 0.08,
    // minimum move 0.0001, centre (0, 1, 0), radius 0.5, height 2), the body renderer updated off screen.
    void OnEditorReset()
    {
        SpecialZombie<T>::OnEditorReset();
        SpecialZombieUtility::ResetExplodingTemplate(*this->gameObject());
        this->m_bodyRenderer = this->template GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        if (engine::SkinnedMeshRenderer* body = this->m_bodyRenderer.get())
            body->SetUpdateWhenOffscreen(true);
    }

protected:
    ExplodingZombie() = default;

    // The blast's damage.
    virtual float BlastDamage() const = 0;
    // A blow landed (before the death it may bring).
    virtual void OnHitTaken() {}
    // The blast is about to go off.
    virtual void OnBlast() {}
    // In the state that chases the target.
    virtual bool IsChasing() const = 0;
    // The target died and the registry offers no other: the zombie stands idle until it does.
    virtual void OnTargetLost() { Chase(); }

    void OnCreate() override
    {
        SpecialZombie<T>::OnCreate();
        this->OnTargetDead.Add(this, &ExplodingZombie::OnTargetDeadHandler);
    }
    void OnActivate() override
    {
        SpecialZombie<T>::OnActivate();
        TargetManager::Add(this);
    }
    void OnDeactivate() override
    {
        SpecialZombie<T>::OnDeactivate();
        TargetManager::Remove(this);
    }
    // A zombie waiting without a target runs at the one it takes.
    void OnUpdateTargets() override
    {
        const bool had = static_cast<bool>(this->blackboard()->target);
        SpecialZombie<T>::OnUpdateTargets();
        if (!had && this->blackboard()->target && IsChasing()) Chase();
    }

    // The run animation and the way to the target; idle and standing without one.
    void Chase()
    {
        T& board = *this->blackboard();
        if (board.target) {
            board.AnimatorGoToRun();
            this->MoveToTarget(board.target.get());
        } else {
            board.AnimatorGoToIdle();
            this->PauseMove();
        }
    }

private:
    void Died(const IDamage& damage)
    {
        T& board = *this->blackboard();
        ZombieKillReport::AddKill(board.levelSettings.get(), *board.settings, false);
        this->OnDead.Invoke(*this);
        Exploit();
        SpecialZombieUtility::CountSpecialKill();
        this->EndKillReport(damage.GetAggressor());
    }

    void OnTargetDeadHandler()
    {
        if (this->blackboard()->isDead) return;
        if (this->TakeNextTarget())
            this->MoveToTarget(this->blackboard()->target.get());
        else
            OnTargetLost();
    }
};

} // namespace Vexmoor
