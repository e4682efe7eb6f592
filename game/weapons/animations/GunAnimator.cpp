/*
 * Passes shot and scope requests to the animator as parameters. OnStart caches whether the
 * controller declares the scope bool, and the scope methods go by that cache, so until it runs
 * they behave as for a gun without a scope.
 */
#include "game/weapons/animations/GunAnimator.h"

namespace Vexmoor::Weapons::Animations {

void GunAnimator::OnStart()
{
    WeaponAnimation::OnStart();
    m_isScope = ParameterExists(ID_IS_SCOPE);
}

void GunAnimator::Shoot()
{
    if (m_animator) m_animator->SetTrigger(ID_SHOOT);
}

bool GunAnimator::IsScopeTransition() const
{
    if (!m_isScope) return false;
    return IsStateOrNextTagged(ID_TAG_SCOPE_IN) || IsStateOrNextTagged(ID_TAG_SCOPE_OUT);
}

void GunAnimator::Scope(bool enable)
{
    if (!m_isScope || !m_animator) return;
    m_animator->SetBool(ID_IS_SCOPE, enable);
    m_animator->SetTrigger(enable ? ID_SCOPE_IN : ID_SCOPE_OUT);
}

bool GunAnimator::IsScope() const
{
    return m_isScope && m_animator && m_animator->GetBool(ID_IS_SCOPE);
}

} // namespace Vexmoor::Weapons::Animations
