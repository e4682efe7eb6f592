#pragma once

#include "engine/core/Ref.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"
#include "game/weapons/BulletType.h"

namespace Vexmoor {

namespace Weapons {
class WeaponSettings;
}

// The open data of the bullets window: the weapon, the ammunition shown first and whether buying is
// offered.
class BulletsMenuData : public IMenuData
{
public:
    engine::Ref<Weapons::WeaponSettings> settings;
    Weapons::BulletType currentBullet = Weapons::BulletType::Default;
    bool enablePurchase = true;
};

// The store's bullets window (scene "Bullets Window"). Only what the menu stack needs is declared
// here: it keeps its open data and the back key closes it; the window itself comes with the store.
class BulletsMenu : public Menu<BulletsMenuData>
{
public:
    void Open(const BulletsMenuData& data) override { m_data = data; }
    const BulletsMenuData& data() const { return m_data; }

private:
    BulletsMenuData m_data;
};

} // namespace Vexmoor
