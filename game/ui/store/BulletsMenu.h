#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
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

// The store's bullets window (scene "Bullets Window"): registered with the menu stack, opened by no
// screen; it shows nothing of its data and its close button pops it.
class BulletsMenu final : public Menu<BulletsMenuData>
{
public:
    enum class SelectedState
    {
        Off = 0,
        On = 1,
    };

    void Open(const BulletsMenuData& /*data*/) override {}
    void OnBuy(int /*index*/) {}
    void OnSelected(int /*index*/) {}
    void OnClose();
};

// One entry of the bullets window's layout (authored parts only).
class BulletButton final : public engine::Behaviour
{
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> on;
    engine::Ref<engine::GameObject> gameOject;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        engine::Behaviour::VisitFields(visitor);
        engine::Field(visitor, "icon", icon);
        engine::Field(visitor, "on", on);
        engine::Field(visitor, "gameOject", gameOject);
    }
};

} // namespace Vexmoor
