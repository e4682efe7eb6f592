#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Routine.h"

namespace Vexmoor {
class SceneSettings;
template <class T> class TemplatePool;
} // namespace Vexmoor

namespace Vexmoor::Weapons {
class SingleFragmentationGrenade;
class Throwable;
} // namespace Vexmoor::Weapons

namespace Vexmoor::Weapons::detail {

// What both grenade weapons share: the pool of grenade bodies of a scene, the grenade model held in the
// hand, and the throw of one body.
class GrenadeHand
{
public:
    static constexpr int GRENADE_POOL_SIZE = 16;

    GrenadeHand();
    ~GrenadeHand();

    // The weapon's single model variant, its throw position (the first part named like
    // throwableWeaponSettings.throwObjectName) and the held grenade (the last skinned renderer of the single
    // model, inactive ones included, named like "Grenade:weapon").
    void Initialize(Throwable& weapon);
    // A body from the pool, the held grenade hidden: placed at the throw position, restored in the hand, then
    // thrown with the weapon's impulse for power counted from `powerTime`; one of the current ammunition
    // spent. Nothing without a pool.
    void Throw(Throwable& weapon, float powerTime);
    void ShowHeld();
    // The weapon's reset for a scene: the base routine to its end, the pool of this scene (the old bodies
    // destroyed), then one frame.
    engine::Routine Reset(Throwable& weapon, SceneSettings* scene);
    TemplatePool<SingleFragmentationGrenade>* Grenades() const { return m_grenades.get(); }
    engine::Renderer* HeldGrenade() const { return m_grenadeRenderer.get(); }

private:
    std::unique_ptr<TemplatePool<SingleFragmentationGrenade>> m_grenades;
    engine::Ref<engine::Renderer> m_grenadeRenderer;
};

} // namespace Vexmoor::Weapons::detail
