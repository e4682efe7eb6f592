/*
 * Gives the player a random amount of one weapon's ammunition. The weapon reference decides both
 * what is added and which weapon type the box reports, and loading checks that it is there.
 */
#include "game/world/BulletItemSettings.h"

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor {

BulletItemSettings::BulletItemSettings() = default;
BulletItemSettings::~BulletItemSettings() = default;

Weapons::WeaponType BulletItemSettings::Weapon() const
{
    const Weapons::WeaponSettings* weapon = m_weapon.get();
    return weapon != nullptr ? weapon->type : Weapons::WeaponType::None;
}

void BulletItemSettings::SetWeapon(Weapons::WeaponSettings* weapon, Weapons::BulletType bullet)
{
    m_weapon = weapon;
    m_bullet = bullet;
}

void BulletItemSettings::Excecute(Player::PlayerHandler& player)
{
    // Without a weapon the pickup adds nothing and draws no random number.
    if (Weapons::WeaponSettings* weapon = m_weapon.get())
        player.AddBullet(*weapon, m_bullet, m_ammount.RandomInt());
}

void BulletItemSettings::OnAfterLoad()
{
    PlayerItemSettings::OnAfterLoad();
    // The base class loads first, then the weapon is required. SetWeapon makes no such check, so
    // Weapon and Excecute still test for null.
    if (!m_weapon)
        throw engine::ContentException(assetPath(), "m_weapon", "an ammunition box needs its weapon");
}

void BulletItemSettings::VisitFields(engine::FieldVisitor& visitor)
{
    PlayerItemSettings::VisitFields(visitor);
    engine::Field(visitor, "m_weapon", m_weapon);
    engine::Field(visitor, "m_bullet", m_bullet);
    engine::Field(visitor, "m_ammount", m_ammount);
}

} // namespace Vexmoor
