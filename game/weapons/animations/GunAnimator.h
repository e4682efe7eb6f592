#pragma once

#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons::Animations {

// The driver base of firearms: the shot trigger and the optional scope ("is-scope" with its
// "scope-in" and "scope-out" triggers and the "SCOPE_IN" / "SCOPE_OUT" state tags).
class GunAnimator : public WeaponAnimation
{
public:
    static constexpr std::int32_t ID_SHOOT = engine::StringToHash("Shoot");
    static constexpr std::int32_t ID_IS_SCOPE = engine::StringToHash("is-scope");
    static constexpr std::int32_t ID_SCOPE_IN = engine::StringToHash("scope-in");
    static constexpr std::int32_t ID_SCOPE_OUT = engine::StringToHash("scope-out");
    static constexpr std::int32_t ID_TAG_SCOPE_IN = engine::StringToHash("SCOPE_IN");
    static constexpr std::int32_t ID_TAG_SCOPE_OUT = engine::StringToHash("SCOPE_OUT");

    void OnStart() override;

    // Fires "Shoot".
    virtual void Shoot();
    // False without "is-scope"; else layer 0 is in (or moving to) a state tagged SCOPE_IN or SCOPE_OUT.
    virtual bool IsScopeTransition() const;
    // Only with "is-scope": sets it, then fires "scope-in" or "scope-out".
    virtual void Scope(bool enable);
    // "is-scope" is declared and on.
    bool IsScope() const;

protected:
    bool m_isScope = false;
};

} // namespace Vexmoor::Weapons::Animations
