/*
 * Splits a melee attack into a press, which starts the animation, and a later hit event, which
 * resolves the blow. Initialize builds one resolver and shares it with the single variant.
 * OnMeleeWeaponHit runs the current variant's resolver, whose OnAttack event leads back to
 * AttackCallback for the impact sound.
 */
#include "game/weapons/MeleeWeapon.h"

#include "engine/content/ContentException.h"
#include "game/core/AudioManager.h"
#include "game/core/Log.h"
#include "game/core/ObjectExtensions.h"
#include "game/player/CameraController.h"
#include "game/weapons/MeleeWeaponRaycaster.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/MeleeWeaponAnimator.h"

namespace Vexmoor::Weapons {

namespace {
constexpr const char* WEAPONS_FOLDER = "Weapons";
constexpr const char* IMPACT_SOUND = "Impact";
} // namespace

MeleeWeapon::MeleeWeapon() = default;
MeleeWeapon::~MeleeWeapon() = default;

void MeleeWeapon::Initialize()
{
    Weapon::Initialize();
    // Taken by reference because the resolver keeps a pointer to this block and reads the hit box
    // from it at each blow. Damage and force are copied instead, so later changes to those two do
    // not reach the resolver.
    const MeleeWeaponSettings& settings = weaponSettings->meleeSettings;
    m_raycaster = std::make_shared<MeleeWeaponRaycaster>(this, attackPoint.get(), settings, settings.damage,
                                                         settings.force);
    m_raycaster->OnAttack.Add(this, &MeleeWeapon::AttackCallback);
    if (m_singleWeapon) m_singleWeapon->raycaster = m_raycaster;
}

void MeleeWeapon::Shoot()
{
    if (auto* driver = dynamic_cast<Animations::MeleeWeaponAnimator*>(AnimatorController())) {
        driver->Attack();
        // Marked only when a melee driver took the attack; without one, no attack state would run
        // to end the swing.
        m_isAttacking = true;
    }
}

void MeleeWeapon::ReleaseShoot()
{
    // False returns at once in this class, so a release matters only where a subclass overrides
    // the callback.
    AttackCallback(false);
}

void MeleeWeapon::AttackCallback(bool damaged)
{
    if (!damaged || !weaponSettings) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(WEAPONS_FOLDER, weaponSettings->name(), IMPACT_SOUND);
}

void MeleeWeapon::OnMeleeWeaponHit()
{
    // Comes before the resolver check, so the crosshair reacts even when the variant has no
    // resolver.
    SetCrossairRecoilPercentage(1.0f);
    InnerWeapon* variant = CurrentWeapon();
    if (variant == nullptr || !variant->raycaster) return;
    const Vexmoor::CameraController* cameras = CameraController();
    m_misseds.clear();
    variant->raycaster->Raycast(0.0f, cameras != nullptr ? cameras->SceneCamera() : nullptr, m_misseds);
}

engine::Transform* MeleeWeapon::FindModelPart(std::string_view part) const
{
    engine::Transform* found =
        TransformExtension::FindContains(*transform(), part, StringComparison::OrdinalIgnoreCase);
    // The message needs the definition's path, so without settings the failed search is silent;
    // the caller gets null either way.
    if (found == nullptr && weaponSettings)
        Log::Error(engine::ContentException(weaponSettings->assetPath(), "fields.model",
                                            "the model has no part named like \"" + std::string(part) + "\"")
                       .what());
    return found;
}

void MeleeWeapon::OnDeactivate()
{
    Weapon::OnDeactivate();
    // Putting the weapon away can cut the attack state short, and IsAttacking would then stay
    // true.
    m_isAttacking = false;
}

} // namespace Vexmoor::Weapons
