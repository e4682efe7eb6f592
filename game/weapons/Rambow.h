#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/Timer.h"
#include "game/weapons/Weapon.h"
#include "game/world/TemplatePool.h"

namespace Vexmoor::Weapons {

class ArrowObject;

namespace Animations {
class RambowAnimator;
}

// The bow: a press draws the arrow on the string (unless the bow reloads or its animator is in a
// transition), the release looses the loose animation, whose RealThrowArrow clip event sends the arrow
// from the weapon's scene camera along its view with an impulse that grows with the draw time, from the
// bullet's throwForce minimum (a release at once) to its maximum (a draw of throwTime or more); the
// reload clip's RecallArrow event puts the next arrow on the string. The arrow carries the bow's impact
// effect (its bullet's missingShotParticle) from the loose. Arrows are unlimited: the bow never spends
// ammunition.
//
// Each scene reset replaces the pool of POOL_SIZE arrows (from the current bullet's bulletPrefab, in the
// scene) and puts the first arrow on the string. A raise puts an arrow on the string when none is there
// (the animations start again from the draw, so a reload that a swap cut short cannot leave the bow
// without an arrow). A definition whose model has no ":ep_arrow" point or whose bullet's throwTime is
// not above 0 fails Initialize, one whose bulletPrefab is missing or carries no ArrowObject fails the
// reset, with an engine::ContentException naming the definition and the field.
class Rambow final : public Weapon
{
public:
    static constexpr int POOL_SIZE = 16;
    // Where the arrow sits on the string, in the ":ep_arrow" point's space.
    static constexpr engine::Vector3 ARROW_LOCAL_POSITION{0.0f, 0.05f, -0.18f};

    Rambow();
    ~Rambow() override;

    void Initialize() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;
    // With an arrow on the string and the animator ready: drawing, the draw timer from 0, "Shoot" on.
    // Otherwise not drawing.
    void Shoot() override;
    // While drawing an arrow on the string: not drawing, "Shoot" off (the loose), the draw timer paused.
    void ReleaseShoot() override;
    // The base steps, then an arrow on the string when none is.
    void Rise() override;

    // The next arrow from the pool goes on the string (on the WEAPON layer, facing along the point); an
    // arrow already there stays. Nothing without a pool.
    void RecallArrow();
    // The loose of the arrow on the string (nothing without one).
    void RealThrowArrow();

    ArrowObject* CurrentArrow() const;
    bool IsDrawing() const { return m_shooted; }
    const Timer& PowerTimer() const { return m_powerTimer; }
    // The arrow pool, or null before the first reset.
    Pool<ArrowObject>* Arrows() const;

    void OnFrame() override;

private:
    Animations::RambowAnimator* Animator() const;
    // The bullet's throwForce minimum up to its maximum, by the draw's normalised time.
    float LooseImpulse() const;

    engine::Ref<engine::Transform> m_arrowOrigin;
    std::unique_ptr<TemplatePool<ArrowObject>> m_arrows;
    engine::Ref<ArrowObject> m_currentArrow;
    Timer m_powerTimer;
    bool m_shooted = false;
};

} // namespace Vexmoor::Weapons
