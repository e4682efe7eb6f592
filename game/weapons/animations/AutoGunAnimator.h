#pragma once

#include "engine/core/Event.h"
#include "game/weapons/animations/GunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The driver of automatic guns: the "Shoot" bool held while the trigger is, the "is-first-shot"
// trigger at the press, the optional "go-to-shot-loop" trigger once per burst, and the loop events:
// on layer 0, a new state tagged "SHOOT" raises OnStartLoopShot, and the first new state with another
// tag after it raises OnEndLoopShot. The states are reported by the AnimatorCallbacks of the model.
class AutoGunAnimator : public GunAnimator
{
public:
    static constexpr std::int32_t ID_SHOOT = engine::StringToHash("Shoot");
    static constexpr std::int32_t ID_FIRST_SHOT = engine::StringToHash("is-first-shot");
    static constexpr std::int32_t ID_GO_SHOT_LOOP = engine::StringToHash("go-to-shot-loop");
    static constexpr std::int32_t ID_TAG_FIRST_SHOOT = engine::StringToHash("FIRST_SHOOT");
    static constexpr std::int32_t ID_TAG_SHOOT = engine::StringToHash("SHOOT");

    ~AutoGunAnimator() override;

    engine::Event<> OnStartLoopShot;
    engine::Event<> OnEndLoopShot;

    void OnStart() override;

    // The press: "Shoot" on, "is-first-shot" fired, a loop request left from a previous burst dropped.
    void Shoot() override;
    virtual void OnStateChange(engine::AnimatorStateInfo state, int layer);
    // The release: "Shoot" off, the once-per-burst guard cleared.
    virtual void ShootOut();
    // Layer 0 is in (or moving to) a state tagged FIRST_SHOOT or SHOOT.
    virtual bool IsShooting() const;

    // The gun's second shot: fires "go-to-shot-loop" once per burst, when declared.
    void GoToShotLoop();
    bool IsShot() const { return m_isShoot; }
    bool IsShotLoop() const { return m_isShotLoop; }
    void CallOnStartLoopShot() { OnStartLoopShot.Invoke(); }
    void CallOnEndLoopShot() { OnEndLoopShot.Invoke(); }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

    bool m_isShotLoop = false;
    bool m_isShoot = false;
    bool m_isFlagActive = false;
    bool m_isGoToShotLoop = false;
};

// With a magazine: the reload request as the semi-automatic one's (the gun is found among the model's
// parents at creation).
class AutoGunRelodableAnimator : public AutoGunAnimator
{
public:
    static constexpr std::int32_t ID_RELOAD = engine::StringToHash("Reload");

    void Reload();

protected:
    void OnCreate() override;

    engine::Ref<engine::Component> m_autogun;
};

} // namespace Vexmoor::Weapons::Animations
