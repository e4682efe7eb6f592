/*
 * Writes the grenade launcher's requests to animator parameters and reads its progress back from
 * state tags, keeping no state here.
 */
#include "game/weapons/animations/M4Animator.h"

namespace Vexmoor::Weapons::Animations {

void M4Animator::ThrowGrenade()
{
    if (m_animator) m_animator->SetTrigger(ID_THROW_GRENADE);
}

void M4Animator::ReloadGrenade(bool status)
{
    if (m_animator) m_animator->SetBool(ID_RELOAD_GRENADE, status);
}

void M4Animator::SetM203Enabled(bool status)
{
    if (m_animator) m_animator->SetBool(ID_IS_M203_ENABLED, status);
}

bool M4Animator::IsReloadingOrThrowGrenade() const
{
    return IsStateOrNextTagged(ID_TAG_THROW_GRENADE) || IsStateOrNextTagged(ID_TAG_RELOAD_GRENADE);
}

// The next state's tag counts too, so a launch is already refused during the blend into a grenade
// state.
bool M4Animator::AbleToLaunchGrenade() const
{
    return !IsReloadingOrThrowGrenade() && !IsShooting() && !IsReloading();
}

} // namespace Vexmoor::Weapons::Animations
