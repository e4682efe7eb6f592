/*
 * Runs the grenade throw that the grenade weapons share. Initialize looks up the throw position
 * and the held model's renderer, Reset builds the pool for a scene, and Throw needs both the
 * position and the pool. Throw hides the held grenade and sends out a pooled body in its place;
 * the held one stays hidden until ShowHeld is called.
 */
#include "game/weapons/detail/GrenadeHand.h"

#include "game/core/ObjectExtensions.h"
#include "game/core/Utility.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/weapons/Throwable.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/detail/ThrownPool.h"

namespace Vexmoor::Weapons::detail {

namespace {
constexpr const char* HELD_GRENADE = "Grenade:weapon";
} // namespace

GrenadeHand::GrenadeHand() = default;
GrenadeHand::~GrenadeHand() = default;

void GrenadeHand::Initialize(Throwable& weapon)
{
    weapon.SetDoubleWeapon(false);
    // The weapon's settings must be set by now, as they are read without a test. An empty part
    // name gives a null throw position, and Throw then does nothing.
    const std::string& part = weapon.weaponSettings->throwableWeaponSettings.throwObjectName;
    weapon.SetThrowPosition(part.empty()
                                ? nullptr
                                : TransformExtension::FindContains(*weapon.transform(), part,
                                                                   StringComparison::OrdinalIgnoreCase));
    // Cleared before the search, so a repeated call that finds no match does not keep the renderer
    // of an earlier model.
    m_grenadeRenderer = nullptr;
    const InnerWeapon* single = weapon.SingleWeapon().get();
    if (single == nullptr || single->model == nullptr) return;
    for (engine::SkinnedMeshRenderer* renderer :
         single->model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (Utility::StringContain(renderer->gameObject()->name(), HELD_GRENADE,
                                   StringComparison::OrdinalIgnoreCase))
            m_grenadeRenderer = renderer;
}

void GrenadeHand::ShowHeld()
{
    if (engine::Renderer* held = m_grenadeRenderer.get()) held->SetEnabled(true);
}

void GrenadeHand::Throw(Throwable& weapon, float powerTime)
{
    engine::Transform* hand = weapon.GetThrowPosition();
    // Leaving here comes before any change: the held grenade stays visible and no ammunition is
    // spent.
    if (!m_grenades || hand == nullptr) return;
    const engine::Vector3 impulse = weapon.ThrowImpulse(powerTime);
    SingleFragmentationGrenade* grenade = m_grenades->Get();
    if (engine::Renderer* held = m_grenadeRenderer.get()) held->SetEnabled(false);
    grenade->transform()->SetPositionAndRotation(hand->position(), hand->rotation());
    grenade->Restore(hand);
    grenade->Throw(impulse);
    if (const BulletSettings* bullet = weapon.CurrentBullet())
        weapon.weaponSettings->DiscountBullets(bullet->type, 1);
}

engine::Routine GrenadeHand::Reset(Throwable& weapon, SceneSettings* scene)
{
    // The qualified name calls Throwable's own routine without virtual dispatch, so an override
    // that delegates to this method does not call itself again. The weapon is held by reference
    // across the waits and must outlive the routine.
    co_await weapon.Throwable::ResetWeapon(scene);
    // The old pool goes first, so the two sets of 16 bodies never exist together, and Throw finds
    // no pool if building the new one throws.
    m_grenades.reset();
    m_grenades = MakeThrownPool<SingleFragmentationGrenade>(*weapon.weaponSettings, scene, GRENADE_POOL_SIZE,
                                                            "SingleFragmentationGrenade");
    co_await engine::NextFrame();
}

} // namespace Vexmoor::Weapons::detail
