/*
 * Manages the one turret a scene owns, from its creation at the scene reset to its placing by the
 * assembly clip event. The reset leaves it inactive and records it in m_turretInstance;
 * OnAssembleTurret later moves that same object into place and starts its life, so nothing is
 * created during play. Initialize must run first, because it finds the two model points that
 * placing and the carried display use. Finishing the assembly and releasing fire both end in
 * ExecuteWeaponOut.
 */
#include "game/weapons/TurretWeapon.h"

#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/level/SceneSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/Turret.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/WeaponAnimation.h"
#include "game/weapons/detail/Launching.h"

namespace Vexmoor::Weapons {

namespace {
constexpr std::string_view ROOT_NAME = ":root";
constexpr std::string_view CARRIED_NAME = ":weapon";
} // namespace

TurretWeapon::TurretWeapon() = default;
TurretWeapon::~TurretWeapon() = default;

void TurretWeapon::Initialize()
{
    Weapon::Initialize();
    m_turretTransform = &detail::RequireModelPoint(*this, ROOT_NAME);
    m_turretWeapon = &detail::RequireModelPoint(*this, CARRIED_NAME);
    // The kit has no dual form; this makes the single form current, which AnimatorController needs
    // to return an animation.
    SetDoubleWeapon(false);
}

Turret* TurretWeapon::TurretInstance() const
{
    return m_turretInstance.get();
}

void TurretWeapon::ShowCarriedTurret(bool show)
{
    if (engine::Transform* carried = m_turretWeapon.get()) carried->gameObject()->SetActive(show);
}

engine::Routine TurretWeapon::ResetWeapon(SceneSettings* scene)
{
    co_await engine::NextFrame();
    if (Turret* previous = m_turretInstance.get()) engine::Destroy(previous->gameObject());
    // Cleared before the early exits, so a reset that makes no turret leaves TurretInstance null.
    m_turretInstance = engine::Ref<Turret>();
    const BulletSettings* bullet = CurrentBullet();
    if (!weaponSettings || bullet == nullptr) co_return;
    // The pointer's distance from the start of the array is the bullet's index, used only in the
    // error text: the first bullet gives 0. It holds only while the current bullet lies in
    // weaponSettings->bullets.
    const std::size_t index = static_cast<std::size_t>(bullet - weaponSettings->bullets.data());
    const engine::Template* prefab = bullet->bulletPrefab.get();
    if (prefab == nullptr)
        throw detail::BulletPrefabError(*weaponSettings, index, "no turret template is given");
    engine::GameObject* made = engine::Instantiate(*prefab);
    Turret* turret = made->GetComponent<Turret>();
    if (turret == nullptr) {
        made->SetActive(false);
        engine::Destroy(made);
        throw detail::BulletPrefabError(*weaponSettings, index, prefab->name() + " has no Turret");
    }
    if (scene != nullptr) scene->MoveGameObject(made);
    made->SetActive(false);
    m_turretInstance = turret;
    ShowCarriedTurret(true);
    co_await engine::NextFrame();
}

void TurretWeapon::Rise()
{
    Weapon::Rise();
    ShowCarriedTurret(true);
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->AlignViewToFront();
}

void TurretWeapon::ReleaseShoot()
{
    ExecuteWeaponOut();
}

void TurretWeapon::OnAssembleTurret()
{
    Turret* turret = m_turretInstance.get();
    const engine::Transform* point = m_turretTransform.get();
    // Checked before anything changes, so without a turret or a point the kit stays in the hands.
    if (turret == nullptr || point == nullptr) return;
    turret->gameObject()->SetActive(true);
    turret->transform()->SetPositionAndRotation(point->position() + engine::Vector3::up() * ASSEMBLY_LIFT,
                                                point->rotation());
    ShowCarriedTurret(false);
    // Without a definition the health is 0, which starts no life.
    turret->Assemble(weaponSettings ? static_cast<float>(weaponSettings->turretSettings.health) : 0.0f);
    ExecuteWeaponOut();
}

void TurretWeapon::OnFrame()
{
    Weapon::OnFrame();
    // Before Initialize the model points and the current form are not set up, so the bar is left
    // alone.
    if (!m_isInitialized) return;
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    UI::Hud::HudMenu* hud = player != nullptr ? player->Hud() : nullptr;
    const Animations::WeaponAnimation* animation = AnimatorController();
    if (hud != nullptr && animation != nullptr)
        hud->SetPowerBarAmmount(animation->GetNormalizedTimeAnimation());
}

} // namespace Vexmoor::Weapons
