/*
 * Turns the press, the second shot and the release into animator parameters, and turns layer 0
 * state changes back into loop events. The shot flag follows the requests while the loop flag
 * follows only the reported states, so the two can differ during a transition.
 */
#include "game/weapons/animations/AutoGunAnimator.h"

#include "game/player/AnimatorCallbacks.h"
#include "game/weapons/IRelodableWeapon.h"

namespace Vexmoor::Weapons::Animations {

AutoGunAnimator::~AutoGunAnimator() = default;

void AutoGunAnimator::OnCreate()
{
    GunAnimator::OnCreate();
    if (m_animatorCallbacks)
        m_animatorCallbacks->OnStateChange().AddListener(this, &AutoGunAnimator::OnStateChange);
}

void AutoGunAnimator::OnDestroyed()
{
    if (m_animatorCallbacks)
        m_animatorCallbacks->OnStateChange().RemoveListener(this, &AutoGunAnimator::OnStateChange);
    GunAnimator::OnDestroyed();
}

void AutoGunAnimator::OnStart()
{
    GunAnimator::OnStart();
    // Looked up once; both uses of the optional trigger test this flag first.
    m_isGoToShotLoop = ParameterExists(ID_GO_SHOT_LOOP);
}

void AutoGunAnimator::Shoot()
{
    m_isShoot = true;
    if (!m_animator) return;
    m_animator->SetBool(ID_SHOOT, true);
    m_animator->SetTrigger(ID_FIRST_SHOT);
    if (m_isGoToShotLoop) m_animator->ResetTrigger(ID_GO_SHOT_LOOP);
}

void AutoGunAnimator::GoToShotLoop()
{
    // Only ShootOut clears the guard, so a second call before the release does nothing.
    if (m_isFlagActive) return;
    m_isFlagActive = true;
    if (m_isGoToShotLoop && m_animator) m_animator->SetTrigger(ID_GO_SHOT_LOOP);
}

void AutoGunAnimator::ShootOut()
{
    m_isShoot = false;
    m_isFlagActive = false;
    if (m_animator) m_animator->SetBool(ID_SHOOT, false);
}

bool AutoGunAnimator::IsShooting() const
{
    return IsStateOrNextTagged(ID_TAG_FIRST_SHOOT) || IsStateOrNextTagged(ID_TAG_SHOOT);
}

void AutoGunAnimator::OnStateChange(engine::AnimatorStateInfo state, int layer)
{
    if (layer != 0) return;
    // Two SHOOT states in a row raise the start event twice, but the end event once, since the
    // flag is cleared with it.
    if (IsTag(state, ID_TAG_SHOOT)) {
        m_isShotLoop = true;
        OnStartLoopShot.Invoke();
    } else if (m_isShotLoop) {
        m_isShotLoop = false;
        OnEndLoopShot.Invoke();
    }
}

void AutoGunRelodableAnimator::OnCreate()
{
    AutoGunAnimator::OnCreate();
    // Kept as a component reference, so Reload has to cast back to the interface before asking for
    // the capacity.
    m_autogun = dynamic_cast<engine::Component*>(GetComponentInParent<IRelodableWeapon>(true));
}

void AutoGunRelodableAnimator::Reload()
{
    if (auto* gun = dynamic_cast<IRelodableWeapon*>(m_autogun.get()))
        SetMagazineCapacity(gun->MagazineCapacity());
    if (m_animator) m_animator->SetTrigger(ID_RELOAD);
    if (IsScope()) Scope(false);
}

} // namespace Vexmoor::Weapons::Animations
