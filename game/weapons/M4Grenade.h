#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// The rifle's under-barrel grenade, as its launcher throws it: Throw puts it on the GRENADE layer and
// hands it the launch impulse, which its next physics step applies (velocities zeroed, the body made
// dynamic with discrete collision detection); from then on it falls. Each activation (a new life from
// the launcher's pool) starts with no impulse pending and not falling. Its sweep, its contacts and its
// explosion come with the thrown weapons.
class M4Grenade final : public Script
{
public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    void Throw(const engine::Vector3& impulse);

    bool IsThrow() const { return m_isThrow; }
    bool IsFalling() const { return m_isFalling; }
    const engine::Vector3& Impulse() const { return m_impulse; }

    void OnPhysicsStep() override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    engine::Vector3 m_impulse;
    bool m_isThrow = false;
    bool m_isFalling = false;
    engine::Ref<engine::Rigidbody> m_rigidBody;
};

} // namespace Vexmoor::Weapons
