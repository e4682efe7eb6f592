#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/data/PropType.h"
#include "game/data/PurhcaseResult.h"
#include "game/data/SkinID.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Sprite;
}

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor::Data {

class GameData;
class PropSettings;

// The player's settings asset, as far as the coin economy uses it: the wallet's ceiling, the rank table
// and badges, the game's weapon and gadget definitions, and the store's purchase operations. The
// player controller's tuning fields come with the player.
//
// Every operation works on the current game (GameData) and its player record, and reads prices from
// the level director (GameManager); without either it throws engine::InvalidOperationException.
//
// Purchases answer PlayerData.Purchase's result and let its InvalidPriceException through. Every check
// that can refuse the delivery runs before any coin is taken, and a refused purchase takes nothing:
// a weapon missing from `weapons` (engine::KeyNotFoundException), an ammunition kind the weapon does
// not list (engine::ArgumentException), and the weapon record's own errors (a weapon neither owned nor
// rented, an attachment of another weapon, a locked ammunition kind, a cap of zero).
class PlayerSettings : public engine::ScriptableAsset
{
public:
    struct RankIcon
    {
        int min = 0;
        int max = 0;
        engine::Ref<engine::Sprite> icon;
        void VisitFields(engine::FieldVisitor& visitor);
    };

    // Ammunition of one kind granted for a weapon at the start of a level that allows it.
    struct WeaponAmmo
    {
        engine::Ref<Weapons::WeaponSettings> weapon;
        Weapons::BulletType type = Weapons::BulletType::Default;
        int count = 0;
        void VisitFields(engine::FieldVisitor& visitor);
    };

    static constexpr int DEFAULT_MAX_MONEY = 9999999;
    static constexpr int DEFAULT_HEALTH = 100;

    // The player's health at the start of a level.
    int health = DEFAULT_HEALTH;

    int maxMoney = DEFAULT_MAX_MONEY;
    // Rank thresholds; by default 100 entries, entry k the whole part of 500 x 1.09^k, entry 88 982883.
    std::vector<int> experienceTable = DefaultExperienceTable();
    std::vector<RankIcon> rankIcons;
    std::vector<engine::Ref<Weapons::WeaponSettings>> weapons;
    std::vector<engine::Ref<PropSettings>> props;
    std::vector<WeaponAmmo> weaponAmmoStartLevel;
    // Read by the HUD's messages.
    float hudMessageDuration = 1.0f;
    float hudMessageSpeed = 5.0f;

    // The player record's balance, relayed once Initialize has run.
    engine::Event<int> OnChangeMoney;

    PlayerSettings() = default;
    ~PlayerSettings() override;

    static std::vector<int> DefaultExperienceTable();

    // The first definition of that type in `weapons`, or null.
    Weapons::WeaponSettings* GetWeaponSettings(Weapons::WeaponType type) const;

    // Buys the weapon (item name: the WeaponType's name); on success it is owned, with its default
    // ammunition and that ammunition's purchase amount.
    PurhcaseResult PurchaseWeapon(Weapons::WeaponType weapon);
    PurhcaseResult PurchaseWeapon(Weapons::WeaponSettings& weapon);
    // Buys an attachment of an owned or rented weapon (item name: the AttachmentId's name); on success it
    // is bought and fitted within its slot.
    PurhcaseResult PurchaseAttachment(Weapons::AttachmentId attachment);
    // Buys a skin of an owned or rented weapon (item name: the SkinID's name); on success it is bought
    // and selected.
    PurhcaseResult PurchaseSkin(SkinID skin);
    // Buys a gadget (item name: the PropType's name); on success it is owned and switched on.
    PurhcaseResult PurchaseProp(PropType prop);
    PurhcaseResult PurchaseProp(const PropSettings& prop);
    // Buys one purchase of ammunition (item name "{weapon}-bullet-{bullet}"): FullInventory, without
    // charging, when the weapon already holds that kind's maxAmmo; on success the kind's
    // bulletsCountForBuy is added, capped at maxAmmo.
    PurhcaseResult PurchaseBullet(Weapons::WeaponType weapon, Weapons::BulletType bullet);

    // Rents the weapon for the rental time of the economy values (only a weapon neither owned nor rented
    // starts a rental), makes its Default ammunition available when it is unlocked, and adds the rental
    // ammunition to the Default kind (capped at its maxAmmo). Charges nothing.
    void RentalWeapon(Weapons::WeaponType weapon);
    void RentalWeapon(Weapons::WeaponSettings& weapon);

    void EarnMoney(int count);
    void EarnExperience(int experience);
    float NormalizeExperience() const;
    // The icon of the first badge with min <= level < max, or null.
    engine::Sprite* GetRankIcon(int level) const;

    // Relays the current game's player record's OnChangeMoney as this asset's OnChangeMoney. The record
    // stays the game's player record through loads and new games, so the relay follows the game that
    // is current. Calling it again does not relay twice.
    void Initialize();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void RelayMoney(int money);
    void StopRelay();

    engine::Ref<GameData> m_relayedGame;
};

} // namespace Vexmoor::Data
