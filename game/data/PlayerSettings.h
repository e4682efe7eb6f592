#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "game/core/FAudioClip.h"
#include "game/core/MinMax.h"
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

// The player's settings asset: the player controller's tuning (health, shield, movement, view, head bob
// and sway, sounds, auto-shot, radar, the laser crosshair, the jump), the wallet's ceiling, the rank
// table and badges, the game's weapon and gadget definitions, and the store's purchase operations.
//
// Loading refuses, naming the asset and the field, a weapon type listed twice in `weapons` (the player
// files one weapon object per type), a half-turn or head-levelling rate that is not positive (the
// turn would never end and would keep the view from the player), a maximum health below 1, a negative
// maximum shield, explosion ratio or coin ceiling, and a start-level ammunition grant of fewer than 0
// bullets or of a kind its weapon does not list (it would give nothing).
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
        engine::Ref<Weapons::WeaponSettings> settings;
        Weapons::BulletType bulletType = Weapons::BulletType::Default;
        int bullets = 0;
        void VisitFields(engine::FieldVisitor& visitor);
    };

    // One curve of the head bob: `Evaluate(t)` advances the curve's time by the frame time x `speed` x t
    // (only while `enabled`) and answers the curve at that time x `amplitude`.
    struct AnimationData
    {
        bool enabled = true;
        engine::AnimationCurve curve;
        float amplitude = 1.0f;
        float speed = 1.0f;

        float Evaluate(float t);
        // Back to the start of the curve.
        void Reset() { m_time = 0.0f; }
        float time() const { return m_time; }
        void VisitFields(engine::FieldVisitor& visitor);

    private:
        float m_time = 0.0f;
    };

    // The weapon camera's sideways sway while walking (degrees, and the rates towards the target).
    struct WeaponCameraAnimation
    {
        float stickMaxAngle = 0.0f;
        float offsetAngle = 0.0f;
        float offsetDamp = 0.0f;
        float offsetReturnDamp = 0.0f;
        void VisitFields(engine::FieldVisitor& visitor);
    };

    static constexpr int DEFAULT_MAX_MONEY = 9999999;
    static constexpr int DEFAULT_HEALTH = 100;

    // Head height above the body's origin.
    float height = 1.2f;
    // The maximum health; the level director starts each level with it.
    int health = DEFAULT_HEALTH;
    int maxShield = 100;
    // The hit window: with n, n - 1 hits per window pass.
    float maxHitsBySecond = 3.0f;
    // Metres per second at full stick, before the weapon's multiplier and the speed factor.
    float speed = 4.5f;
    // Half-turn progress per second.
    float rotationFlipSpeed = 2.5f;
    // Head levelling rate.
    float automaticRotationHeadSpeed = 8.0f;
    // Share of explosion damage taken.
    float explosionDamageRatio = 0.5f;
    // Push given to the falling head at death.
    float physicImpulseInDead = 150.0f;
    // Pushes given to what the player walks into.
    float pushPropsForce = 200.0f;
    float pushPeopleForece = 200.0f;
    float pushZombieForce = 200.0f;
    // Look rates for yaw (x) and pitch (y).
    engine::Vector2 lookSpeed{10.0f, 5.0f};
    AnimationData oscillationPositionX;
    AnimationData oscillationPositionY;
    AnimationData oscillationRotationX;
    AnimationData oscillationRotationY;
    WeaponCameraAnimation weaponCameraAnimation;
    engine::Ref<FAudioClip> deadAudio;
    engine::Ref<FAudioClip> stepsAudios;
    // Seconds between footsteps at full stick with a weapon multiplier of 1.
    float stepsTime = 0.0f;
    // The auto-shot's probe: radius and lengths (melee weapons use the short one).
    float autoShotRaycastRadius = 0.1f;
    float autoShotRaycastDistance = 100.0f;
    float autoShotRaycastDistanceMelee = 3.0f;
    // The radar's range (metres) and refresh period (real seconds).
    float hudRadarRadius = 7.0f;
    float hudRadarRefresh = 0.2f;
    // The crosshair while the laser sight is on, and its scale range.
    engine::Ref<engine::Sprite> hudLaserSprite;
    MinMax hudLaserSize;
    // Take-off speed of a jump.
    float jumpSpeed = 100.0f;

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
    void OnAfterLoad() override;

private:
    // The checks of loading beyond the rates.
    void CheckMaxima() const;
    void CheckStartAmmunition() const;
    void RelayMoney(int money);
    void StopRelay();

    engine::Ref<GameData> m_relayedGame;
};

} // namespace Vexmoor::Data
