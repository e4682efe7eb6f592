#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/weapons/IThrowableWeapon.h"
#include "game/weapons/SemiAutoMeeleWeapon.h"

namespace Vexmoor {
template <class T> class TemplatePool;
}

namespace Vexmoor::Weapons {

class KnifeThrowing;
struct ThrowerSettings;

// The knife: a semi-automatic melee weapon whose blows are anchored at the model's first part named
// like "Throwing_Knife_ep", that also throws knives (secondary fire) while its knife-thrower attachment
// (KnifeThrower) is fitted and knives are left.
//
// A throw: SecondaryShoot takes one knife from the count and fires the driver's "throw" (refused silently
// while the thrower is off, no knife is left, a throw runs or a swing runs); the clip event ThrowKnife
// (StartThrow) sends a pooled KnifeThrowing from the attack point along the player's view with the
// thrower's impulse; the end of the throw state (EndThrow) lets the next one start. The count is capped
// by the thrower's first ammunition kind's maxAmmo and refilled to it for each scene, when the pool of
// knives (two copies of throwableWeaponSettings.throwablePrefab, more when needed) is rebuilt. A
// definition without a knife template is logged naming the field, and the knife then throws nothing.
class Knife : public SemiAutoMeeleWeapon, public IThrowableWeapon
{
public:
    static constexpr int KNIFE_POOL_SIZE = 2;

    Knife();
    ~Knife() override;

    void Initialize() override;
    void InitializeAttachments() override;
    bool IsSecondaryShootEnable() const override;
    void SecondaryShoot() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;

    // IThrowableWeapon: the knife leaves; the throw ended; the throw position is only kept.
    void StartThrow() override;
    void EndThrow() override { m_isThrow = false; }
    bool IsThrowing() const override { return m_isThrow; }
    engine::Transform* GetThrowPosition() const override { return m_attackPoint.get(); }
    void SetThrowPosition(engine::Transform* throwPosition) override { m_attackPoint = throwPosition; }

    // The throwing knives carried: clamp(count + given, 0, the thrower's maxAmmo). The knife pickup gives 1.
    virtual void AddAmmo(int count);
    int GetAmmo() const { return m_ammo; }
    // The thrower's maxAmmo (0 without a thrower).
    int MaxAmmo() const;
    bool IsThrowerActive() const { return m_isThrowerActive; }
    // The knives of this scene, thrown or waiting (null before the first reset or without a template).
    TemplatePool<KnifeThrowing>* Knives() const { return m_pool.get(); }

protected:
    int m_ammo = 0;

private:
    const ThrowerSettings* Thrower() const;
    void OnThrowerEnabled() { m_isThrowerActive = true; }
    void OnThrowerDisabled() { m_isThrowerActive = false; }

    bool m_isThrowerActive = false;
    bool m_isThrow = false;
    engine::Ref<engine::Transform> m_attackPoint;
    std::unique_ptr<TemplatePool<KnifeThrowing>> m_pool;
};

} // namespace Vexmoor::Weapons
