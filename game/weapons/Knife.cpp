/*
 * Adds a thrown-knife attack to the melee weapon. Attachment events switch the thrower on and off,
 * and the count in m_ammo together with that switch decides whether secondary fire is offered. A
 * throw is split in two: the press spends a knife and starts the animation, and StartThrow later
 * launches the pooled body. Between the press and EndThrow, m_isThrow blocks another throw.
 */
#include "game/weapons/Knife.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/scene/Routine.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/KnifeThrowing.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/MeleeWeaponAnimator.h"
#include "game/weapons/detail/ThrownPool.h"

namespace Vexmoor::Weapons {

namespace {
constexpr const char* KNIFE_ATTACK_POINT = "Throwing_Knife_ep";
} // namespace

Knife::Knife() = default;
Knife::~Knife() = default;

void Knife::Initialize()
{
    attackPoint = FindModelPart(KNIFE_ATTACK_POINT);
    SemiAutoMeeleWeapon::Initialize();
    SetDoubleWeapon(false);
}

void Knife::InitializeAttachments()
{
    SemiAutoMeeleWeapon::InitializeAttachments();
    if (AttachmentComponent* thrower = GetAttachment(AttachmentId::KnifeThrower)) {
        thrower->OnAttachmentEnable.Add(this, &Knife::OnThrowerEnabled);
        thrower->OnAttachmentDisable.Add(this, &Knife::OnThrowerDisabled);
    }
}

const ThrowerSettings* Knife::Thrower() const
{
    if (!weaponSettings) return nullptr;
    const AttachmentSettings* thrower = weaponSettings->GetAttachmentByID(AttachmentId::KnifeThrower);
    return thrower != nullptr ? &thrower->throwerSettings : nullptr;
}

int Knife::MaxAmmo() const
{
    const ThrowerSettings* thrower = Thrower();
    return thrower != nullptr && !thrower->bullets.empty() ? thrower->bullets.front().maxAmmo : 0;
}

bool Knife::IsSecondaryShootEnable() const
{
    return m_isThrowerActive && m_ammo > 0;
}

void Knife::SecondaryShoot()
{
    if (!IsSecondaryShootEnable() || m_isThrow || m_isAttacking) return;
    // The driver is looked up before anything is spent, so a missing or different driver costs no
    // knife and leaves m_isThrow clear.
    auto* driver = dynamic_cast<Animations::KnifeAnimator*>(AnimatorController());
    if (driver == nullptr) return;
    driver->Throw();
    m_isThrow = true;
    --m_ammo;
}

void Knife::StartThrow()
{
    const ThrowerSettings* thrower = Thrower();
    const engine::Transform* from = attackPoint.get();
    if (!m_pool || thrower == nullptr || from == nullptr) return;
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    const engine::Transform* head = player != nullptr ? player->GetHeadTransform() : nullptr;
    // The throw follows the head's view when a player exists, otherwise the weapon's own forward
    // axis. Only the start position comes from the attack point.
    const engine::Vector3 forward = head != nullptr ? head->forward() : transform()->forward();
    KnifeThrowing* knife = m_pool->Get();
    knife->transform()->SetPositionAndRotation(from->position(), engine::Quaternion::LookRotation(forward));
    knife->Throw(forward * thrower->impulse);
}

void Knife::AddAmmo(int count)
{
    // With 2 knives, a maximum of 3 and count 5, the sum 7 is cut to 3. The inner max keeps the
    // upper bound from falling below 0, which std::clamp requires.
    m_ammo = std::clamp(m_ammo + count, 0, std::max(0, MaxAmmo()));
}

engine::Routine Knife::ResetWeapon(SceneSettings* scene)
{
    co_await SemiAutoMeeleWeapon::ResetWeapon(scene);
    m_pool.reset();
    m_ammo = MaxAmmo();
    // A scene change in the middle of a throw may never deliver EndThrow, so the flag is cleared
    // here or secondary fire would stay blocked.
    m_isThrow = false;
    m_pool = detail::MakeThrownPool<KnifeThrowing>(*weaponSettings, scene, KNIFE_POOL_SIZE, "KnifeThrowing");
    co_await engine::NextFrame();
}

} // namespace Vexmoor::Weapons
