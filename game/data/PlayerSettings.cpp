/*
 * Runs the store, rental and reward operations by joining three sources: this asset's definitions,
 * the current game's records and the level director's prices. A purchase first passes its checks,
 * then pays through the player record with this asset's coin ceiling, and delivers only when the
 * answer is Succesfull. Initialize hooks the record's balance event to this asset's own, and the
 * destructor unhooks it. The rest steps the animation curves, exposes the fields to a visitor and
 * checks the loaded values.
 */
#include "game/data/PlayerSettings.h"

#include <cmath>
#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Sprite.h"
#include "game/data/EnumText.h"
#include "game/data/GameData.h"
#include "game/data/InvalidAttachmentException.h"
#include "game/data/InvalidMaxBulletsException.h"
#include "game/data/LockBulletException.h"
#include "game/data/PropSettings.h"
#include "game/data/SkinIDUtility.h"
#include "game/data/WeaponLockException.h"
#include "game/level/GameManager.h"
#include "game/weapons/AttachmentIDUtility.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Data {

using Weapons::AttachmentId;
using Weapons::AttachmentIDUtility;
using Weapons::BulletSettings;
using Weapons::BulletType;
using Weapons::WeaponSettings;
using Weapons::WeaponType;

namespace {

// It must stay above EXPERIENCE_EXCEPTION_INDEX, since the default table is written at that index
// without a bounds check.
constexpr std::size_t EXPERIENCE_TABLE_LENGTH = 100;
constexpr double EXPERIENCE_BASE = 500.0;
// The precision matters because the result is floored: a tiny rounding error just below a whole
// number would cost a full point.
constexpr long double EXPERIENCE_GROWTH = 1.09L;
// The one entry of the default table that is not the formula's value.
constexpr std::size_t EXPERIENCE_EXCEPTION_INDEX = 88;
constexpr int EXPERIENCE_EXCEPTION_VALUE = 982883;

GameData& CurrentGame()
{
    // The instance is looked up on each call and not cached, so an operation acts on the game that
    // is current at that moment.
    GameData* gameData = GameData::Instance();
    if (gameData == nullptr)
        throw engine::InvalidOperationException("PlayerSettings: no game data is loaded");
    return *gameData;
}

const GameManager& Prices()
{
    const GameManager* manager = GameManager::Instance();
    if (manager == nullptr)
        throw engine::InvalidOperationException("PlayerSettings: no GameManager gives the prices");
    return *manager;
}

// The weapon's record must be owned or rented before anything is charged for it.
void RequireUnlocked(WeaponType weapon)
{
    if (!CurrentGame().GetWeapon(weapon).IsUnlock()) throw WeaponLockException(weapon);
}

} // namespace

PlayerSettings::~PlayerSettings()
{
    // The game's record holds a handler bound to this object, and leaving it there would let a
    // later coin change call into a destroyed asset.
    StopRelay();
}

std::vector<int> PlayerSettings::DefaultExperienceTable()
{
    std::vector<int> table(EXPERIENCE_TABLE_LENGTH);
    // Entry 0 is 500 and entry 2 is 594, from 594.05. The last, entry 99, is about 2.5 million,
    // well within an int.
    for (std::size_t k = 0; k < table.size(); ++k)
        table[k] = static_cast<int>(
            std::floor(EXPERIENCE_BASE * std::pow(EXPERIENCE_GROWTH, static_cast<long double>(k))));
    table[EXPERIENCE_EXCEPTION_INDEX] = EXPERIENCE_EXCEPTION_VALUE;
    return table;
}

WeaponSettings* PlayerSettings::GetWeaponSettings(WeaponType type) const
{
    // Empty references are skipped. OnAfterLoad refuses a type listed twice, so in a loaded asset
    // the first match is the only one.
    for (const engine::Ref<WeaponSettings>& weapon : weapons)
        if (WeaponSettings* settings = weapon.get(); settings != nullptr && settings->type == type)
            return settings;
    return nullptr;
}

namespace {

// Turns a missing definition into an exception, so the purchase methods can call it ahead of the
// payment and then use the reference without a null check.
WeaponSettings& RequireWeaponSettings(const PlayerSettings& player, WeaponType weapon)
{
    WeaponSettings* settings = player.GetWeaponSettings(weapon);
    if (settings == nullptr)
        throw engine::KeyNotFoundException("PlayerSettings " + player.name() + ": no weapon settings for " +
                                           EnumText(weapon));
    return *settings;
}

} // namespace

PurhcaseResult PlayerSettings::PurchaseWeapon(WeaponType weapon)
{
    return PurchaseWeapon(RequireWeaponSettings(*this, weapon));
}

// This overload works on the definition it is given and does not look it up in the weapons list.
PurhcaseResult PlayerSettings::PurchaseWeapon(WeaponSettings& weapon)
{
    const BulletSettings* ammunition = weapon.GetBulletByType(BulletType::Default);
    // A weapon without a Default kind passes this check. One that lists the kind with no room for
    // a single bullet is refused while the coins are still untouched.
    if (ammunition != nullptr && ammunition->maxAmmo <= 0) throw InvalidMaxBulletsException();
    const int price = Prices().GetWeaponPrice(weapon.type);
    const PurhcaseResult result = CurrentGame().Player().Purchase(EnumText(weapon.type), price, maxMoney);
    if (result == PurhcaseResult::Succesfull) weapon.Unlock();
    return result;
}

PurhcaseResult PlayerSettings::PurchaseAttachment(AttachmentId attachment)
{
    const WeaponType weapon = AttachmentIDUtility::IdToWeaponType(attachment);
    // An id that belongs to no weapon stops here, before a definition is searched for.
    if (weapon == WeaponType::None) throw InvalidAttachmentException(weapon, attachment);
    WeaponSettings& settings = RequireWeaponSettings(*this, weapon);
    // The order is definition, ownership, price, payment: a failure at any of the first three
    // throws with the wallet unchanged.
    RequireUnlocked(weapon);
    const int price = Prices().GetAttachmentPrice(attachment);
    const PurhcaseResult result = CurrentGame().Player().Purchase(EnumText(attachment), price, maxMoney);
    if (result == PurhcaseResult::Succesfull) settings.UnlockAttachment(attachment);
    return result;
}

PurhcaseResult PlayerSettings::PurchaseSkin(SkinID skin)
{
    const WeaponType weapon = SkinIDUtility::SkinToWeaponType(skin);
    WeaponSettings& settings = RequireWeaponSettings(*this, weapon);
    RequireUnlocked(weapon);
    const int price = Prices().GetSkinPrice(skin);
    const PurhcaseResult result = CurrentGame().Player().Purchase(EnumText(skin), price, maxMoney);
    if (result == PurhcaseResult::Succesfull) {
        settings.UnlockSkin(skin);
        // Unlocking comes before selecting, so the skin is already owned when it becomes the
        // weapon's current one.
        settings.ChangeSkin(skin);
    }
    return result;
}

// The props list is not consulted: the price and the record are found by type alone, so a gadget
// needs no definition there to be sold.
PurhcaseResult PlayerSettings::PurchaseProp(PropType prop)
{
    GameData& game = CurrentGame();
    const int price = Prices().GetPropPrice(prop);
    const PurhcaseResult result = game.Player().Purchase(EnumText(prop), price, maxMoney);
    if (result == PurhcaseResult::Succesfull) {
        game.GetProp(prop).Unlock();
        game.EnableProp(prop);
    }
    return result;
}

PurhcaseResult PlayerSettings::PurchaseProp(const PropSettings& prop)
{
    // Only the definition's type is used, so both overloads charge and deliver in the same way.
    return PurchaseProp(prop.type);
}

PurhcaseResult PlayerSettings::PurchaseBullet(WeaponType weapon, BulletType bullet)
{
    WeaponSettings& settings = RequireWeaponSettings(*this, weapon);
    const BulletSettings* ammunition = settings.GetBulletByType(bullet);
    if (ammunition == nullptr)
        throw engine::ArgumentException("Bullet: " + EnumText(bullet) +
                                        " is not an ammunition of the weapon " + EnumText(weapon) + ".");
    // This comes ahead of the lock checks, so a full kind answers FullInventory even on a locked
    // weapon. With a cap of 120, holding 110 passes and pays the full price, while holding 120
    // stops here.
    if (settings.GetBullets(bullet) >= ammunition->maxAmmo) return PurhcaseResult::FullInventory;
    RequireUnlocked(weapon);
    // The weapon and its ammunition kinds are locked separately, so an available weapon can still
    // refuse one of its kinds.
    if (!CurrentGame().GetWeapon(weapon).IsUnlockBullet(bullet)) throw LockBulletException(bullet);
    const int price = Prices().GetBulletPrice(weapon, bullet);
    const std::string item = EnumText(weapon) + "-bullet-" + EnumText(bullet);
    const PurhcaseResult result = CurrentGame().Player().Purchase(item, price, maxMoney);
    if (result == PurhcaseResult::Succesfull) settings.AddBullets(bullet, ammunition->bulletsCountForBuy);
    return result;
}

// With a definition the other overload does the whole job. Without one only the game's record is
// rented, and no rental bullets are added because they go in through the definition.
void PlayerSettings::RentalWeapon(WeaponType weapon)
{
    if (WeaponSettings* settings = GetWeaponSettings(weapon)) {
        RentalWeapon(*settings);
        return;
    }
    WeaponData& record = CurrentGame().GetWeapon(weapon);
    record.Rental(Prices().GetWeaponRentalTime(weapon));
    if (record.IsUnlock()) record.UnlockBullet(BulletType::Default);
}

void PlayerSettings::RentalWeapon(WeaponSettings& weapon)
{
    // Fetching the prices first means that a missing level director throws before the record is
    // touched.
    const GameManager& prices = Prices();
    WeaponData& record = CurrentGame().GetWeapon(weapon.type);
    record.Rental(prices.GetWeaponRentalTime(weapon.type));
    // LockBulletException exists for changing the count of a locked kind, so Default is made
    // available before bullets are added to it.
    if (record.IsUnlock()) record.UnlockBullet(BulletType::Default);
    // The bullets are added whether or not this call started a new rental, so calling it for an
    // owned weapon still tops up its ammunition.
    weapon.AddBullets(BulletType::Default, prices.GetWeaponRentalAmmo(weapon.type));
}

void PlayerSettings::EarnMoney(int count)
{
    // A negative count is ignored here, whereas EarnExperience below throws for one.
    CurrentGame().Player().EarnCoins(count, maxMoney);
}

void PlayerSettings::EarnExperience(int experience)
{
    CurrentGame().Player().EarnExperience(experience, experienceTable);
}

float PlayerSettings::NormalizeExperience() const
{
    return CurrentGame().Player().GetNormalizeExperience(experienceTable);
}

engine::Sprite* PlayerSettings::GetRankIcon(int level) const
{
    for (const RankIcon& badge : rankIcons)
        if (badge.min <= level && level < badge.max) return badge.icon.get();
    return nullptr;
}

void PlayerSettings::Initialize()
{
    // The game is resolved before the old relay is dropped, so when no game is loaded the
    // exception leaves an existing relay working.
    GameData& game = CurrentGame();
    StopRelay();
    game.Player().OnChangeMoney.Add(this, &PlayerSettings::RelayMoney);
    // The game is remembered so that StopRelay removes the handler from the record it was added
    // to, even if another game has become current since.
    m_relayedGame = &game;
}

void PlayerSettings::RelayMoney(int money)
{
    OnChangeMoney.Invoke(money);
}

void PlayerSettings::StopRelay()
{
    // Before the first Initialize there is no game to detach from, and the call does nothing.
    // Clearing the reference afterwards makes repeated calls harmless.
    if (GameData* game = m_relayedGame.get())
        game->Player().OnChangeMoney.Remove(this, &PlayerSettings::RelayMoney);
    m_relayedGame = nullptr;
}

void PlayerSettings::RankIcon::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "min", min);
    engine::Field(visitor, "max", max);
    engine::Field(visitor, "icon", icon);
}

void PlayerSettings::WeaponAmmo::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "settings", settings);
    engine::Field(visitor, "bulletType", bulletType);
    engine::Field(visitor, "bullets", bullets);
}

float PlayerSettings::AnimationData::Evaluate(float t)
{
    // Time moves before the curve is read: a frame of 0.02 seconds with speed 2 and t 0.5 advances
    // it by 0.02. While disabled the time stands still, but the curve's value at that point is
    // still returned, not zero.
    if (enabled) m_time += engine::Time::deltaTime() * speed * t;
    return curve.Evaluate(m_time) * amplitude;
}

// The running time is left out, so the curve's current position is not part of the visited data.
void PlayerSettings::AnimationData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enabled", enabled);
    engine::Field(visitor, "curve", curve);
    engine::Field(visitor, "amplitude", amplitude);
    engine::Field(visitor, "speed", speed);
}

void PlayerSettings::WeaponCameraAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "stickMaxAngle", stickMaxAngle);
    engine::Field(visitor, "offsetAngle", offsetAngle);
    engine::Field(visitor, "offsetDamp", offsetDamp);
    engine::Field(visitor, "offsetReturnDamp", offsetReturnDamp);
}

// The names given here are the ones the loading checks quote after "fields.", so renaming one
// means changing both places. The balance event and the relayed game are runtime state and are not
// visited.
void PlayerSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "height", height);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "maxShield", maxShield);
    engine::Field(visitor, "maxHitsBySecond", maxHitsBySecond);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "rotationFlipSpeed", rotationFlipSpeed);
    engine::Field(visitor, "automaticRotationHeadSpeed", automaticRotationHeadSpeed);
    engine::Field(visitor, "explosionDamageRatio", explosionDamageRatio);
    engine::Field(visitor, "physicImpulseInDead", physicImpulseInDead);
    engine::Field(visitor, "pushPropsForce", pushPropsForce);
    engine::Field(visitor, "lookSpeed", lookSpeed);
    engine::Field(visitor, "oscillationPositionX", oscillationPositionX);
    engine::Field(visitor, "oscillationPositionY", oscillationPositionY);
    engine::Field(visitor, "oscillationRotationX", oscillationRotationX);
    engine::Field(visitor, "oscillationRotationY", oscillationRotationY);
    engine::Field(visitor, "weaponCameraAnimation", weaponCameraAnimation);
    engine::Field(visitor, "deadAudio", deadAudio);
    engine::Field(visitor, "stepsAudios", stepsAudios);
    engine::Field(visitor, "stepsTime", stepsTime);
    engine::Field(visitor, "maxMoney", maxMoney);
    engine::Field(visitor, "experienceTable", experienceTable);
    engine::Field(visitor, "rankIcons", rankIcons);
    engine::Field(visitor, "weapons", weapons);
    engine::Field(visitor, "props", props);
    engine::Field(visitor, "weaponAmmoStartLevel", weaponAmmoStartLevel);
    engine::Field(visitor, "hudMessageDuration", hudMessageDuration);
    engine::Field(visitor, "hudMessageSpeed", hudMessageSpeed);
    engine::Field(visitor, "autoShotRaycastRadius", autoShotRaycastRadius);
    engine::Field(visitor, "autoShotRaycastDistance", autoShotRaycastDistance);
    engine::Field(visitor, "autoShotRaycastDistanceMelee", autoShotRaycastDistanceMelee);
    engine::Field(visitor, "hudRadarRadius", hudRadarRadius);
    engine::Field(visitor, "hudRadarRefresh", hudRadarRefresh);
    engine::Field(visitor, "pushPeopleForece", pushPeopleForece);
    engine::Field(visitor, "pushZombieForce", pushZombieForce);
    engine::Field(visitor, "hudLaserSprite", hudLaserSprite);
    engine::Field(visitor, "hudLaserSize", hudLaserSize);
    engine::Field(visitor, "jumpSpeed", jumpSpeed);
}

void PlayerSettings::OnAfterLoad()
{
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const WeaponSettings* weapon = weapons[i].get();
        if (weapon == nullptr) continue;
        // Each entry is compared only with those before it, so a pair is tested once and the error
        // points at the later one. If entries 0 and 2 share a type, the error names weapons[2] and
        // mentions weapons[0].
        for (std::size_t k = 0; k < i; ++k)
            if (weapons[k].get() != nullptr && weapons[k]->type == weapon->type)
                throw engine::ContentException(assetPath(), "fields.weapons[" + std::to_string(i) + "]",
                                               "the weapon type " + EnumText(weapon->type) +
                                                   " is listed twice (also at weapons[" + std::to_string(k) +
                                                   "])");
    }
    // Written as a negated comparison so that NaN is refused too: every comparison with NaN is
    // false, and a plain test for 0 or less would let it through.
    if (!(rotationFlipSpeed > 0.0f))
        throw engine::ContentException(assetPath(), "fields.rotationFlipSpeed",
                                       "must be above 0, or a half turn never ends");
    if (!(automaticRotationHeadSpeed > 0.0f))
        throw engine::ContentException(assetPath(), "fields.automaticRotationHeadSpeed",
                                       "must be above 0, or the head levelling never ends");
    CheckMaxima();
    CheckStartAmmunition();
}

void PlayerSettings::CheckMaxima() const
{
    if (health < 1)
        throw engine::ContentException(assetPath(), "fields.health",
                                       "must be 1 or more, or the player starts every level dead");
    if (maxShield < 0) throw engine::ContentException(assetPath(), "fields.maxShield", "must be 0 or more");
    // The same negated form keeps NaN out of the damage ratio, while exactly 0 is accepted.
    if (!(explosionDamageRatio >= 0.0f))
        throw engine::ContentException(assetPath(), "fields.explosionDamageRatio",
                                       "must be 0 or more, or explosions heal the player");
    // A ceiling of 0 loads, but Purchase then throws for every positive price, since each is above
    // the ceiling.
    if (maxMoney < 0)
        throw engine::ContentException(assetPath(), "fields.maxMoney",
                                       "must be 0 or more, or no coin can be held");
}

void PlayerSettings::CheckStartAmmunition() const
{
    for (std::size_t i = 0; i < weaponAmmoStartLevel.size(); ++i) {
        const WeaponAmmo& ammo = weaponAmmoStartLevel[i];
        // The index is built into the path so that the error leads straight to the faulty entry of
        // the list.
        const std::string field = "fields.weaponAmmoStartLevel[" + std::to_string(i) + "].";
        if (ammo.bullets < 0)
            throw engine::ContentException(assetPath(), field + "bullets",
                                           "a start of " + std::to_string(ammo.bullets) +
                                               " bullets: it needs to be 0 or more");
        const WeaponSettings* weapon = ammo.settings.get();
        // An entry without a weapon is accepted, since there is no ammunition list to check its
        // kind against. Its bullet count has already been tested.
        if (weapon != nullptr && weapon->GetBulletByType(ammo.bulletType) == nullptr)
            throw engine::ContentException(assetPath(), field + "bulletType",
                                           "the weapon " + EnumText(weapon->type) + " has no " +
                                               EnumText(ammo.bulletType) + " ammunition");
    }
}

} // namespace Vexmoor::Data
