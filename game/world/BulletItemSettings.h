#pragma once

#include "engine/core/Ref.h"
#include "game/core/MinMax.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"
#include "game/world/PlayerItemSettings.h"

namespace Vexmoor {

namespace Weapons {
class WeaponSettings;
}

// An ammunition box of one weapon's bullet kind: a whole number drawn from m_ammount (both ends included)
// added to the player's ammunition of that kind (the box counts in the level's scoreboard even when nothing
// fits). The drop table offers it only while the weapon is enabled in the level. Loading refuses a box
// without its weapon (a content error naming the asset and "m_weapon").
class BulletItemSettings final : public PlayerItemSettings
{
public:
    BulletItemSettings();
    ~BulletItemSettings() override;

    // The weapon's type (None without a weapon).
    Weapons::WeaponType Weapon() const;
    Weapons::WeaponSettings* WeaponSettings() const { return m_weapon.get(); }
    void SetWeapon(Weapons::WeaponSettings* weapon, Weapons::BulletType bullet);

    void Excecute(Player::PlayerHandler& player) override;
    void OnAfterLoad() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Weapons::WeaponSettings> m_weapon;
    Weapons::BulletType m_bullet = Weapons::BulletType::Default;
    MinMax m_ammount{10.0f, 30.0f};
};

} // namespace Vexmoor
