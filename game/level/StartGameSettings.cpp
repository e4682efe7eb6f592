/*
 * Grants the starting coins, weapons, ammunition and levels. Initialize and Check share
 * UnlockWeapon and UnlockLevels, and differ in that Check passes over weapons already unlocked and
 * pays no coins.
 */
#include "game/level/StartGameSettings.h"

#include "game/data/PlayerSettings.h"
#include "game/level/LevelSettings.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor {

void StartGameSettings::Bullet::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "count", count);
}

void StartGameSettings::Weapon::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "settings", settings);
    engine::Field(visitor, "bullets", bullets);
}

void StartGameSettings::Initialize()
{
    // Without player settings only the coins are skipped; weapons and levels are still granted.
    if (Data::PlayerSettings* player = m_playerSettings.get()) player->EarnMoney(m_money);
    for (const Weapon& entry : m_weapons)
        UnlockWeapon(entry);
    UnlockLevels();
}

void StartGameSettings::Check()
{
    for (const Weapon& entry : m_weapons) {
        const Weapons::WeaponSettings* weapon = entry.settings.get();
        // The lock test keeps an owned weapon from receiving its starting ammunition again at
        // every start.
        if (weapon != nullptr && weapon->IsLock()) UnlockWeapon(entry);
    }
    UnlockLevels();
}

void StartGameSettings::UnlockWeapon(const Weapon& entry)
{
    Weapons::WeaponSettings* weapon = entry.settings.get();
    // An entry whose weapon reference is empty is skipped with its bullet rows.
    if (weapon == nullptr) return;
    weapon->Unlock();
    for (const Bullet& bullet : entry.bullets) {
        // Each type is unlocked before its bullets are added, and a type listed in two rows goes
        // through both calls twice.
        weapon->UnlockBullet(bullet.type);
        weapon->AddBullets(bullet.type, bullet.count);
    }
}

void StartGameSettings::UnlockLevels()
{
    for (const engine::Ref<LevelSettings>& level : m_levels)
        if (LevelSettings* live = level.get()) live->Unlock();
}

void StartGameSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_money", m_money);
    engine::Field(visitor, "m_weapons", m_weapons);
    engine::Field(visitor, "m_levels", m_levels);
}

} // namespace Vexmoor
