/*
 * Credits each reported kill to the weapon that caused it. The creation hook attaches the handler
 * to the object's listener; the handler then tells the aggressor's kind by dynamic casts and
 * passes the enemy's id either to the weapon's settings or to a record of the GameData singleton.
 */
#include "game/data/GameDataManager.h"

#include "game/data/AddWeaponKillMessage.h"
#include "game/data/GameData.h"
#include "game/data/WeaponData.h"
#include "game/enemies/EnemySettings.h"
#include "game/weapons/C4Bomb.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Data {

GameDataManager::~GameDataManager() = default;

void GameDataManager::OnCreate()
{
    BaseManager::OnCreate();
    // Without a listener nothing is attached, and this object receives no kills.
    if (MessageListener* listener = Listener())
        listener->AttachListener(GameEvent::AddWeaponKill, this, &GameDataManager::OnAddWeaponKill);
}

void GameDataManager::OnAddWeaponKill(IMessageData* data)
{
    // The cast gives null for a null payload as well as for another message type.
    const auto* message = dynamic_cast<const AddWeaponKillMessage*>(data);
    if (message == nullptr) return;
    Script* aggressor = message->Aggressor();
    const EnemySettings* enemy = message->Settings();
    if (aggressor == nullptr || enemy == nullptr) return;

    if (auto* weapon = dynamic_cast<Weapons::Weapon*>(aggressor)) {
        if (Weapons::WeaponSettings* settings = weapon->weaponSettings.get()) settings->AddKill(enemy->id);
        // A Weapon is finished here even when it has no settings, so this path never needs
        // GameData.
        return;
    }
    GameData* game = GameData::Instance();
    if (game == nullptr) return;
    // GetWeapon appends the record when it is missing, so the reference is valid even for a
    // grenade never asked for before.
    if (dynamic_cast<const Weapons::SingleFragmentationGrenade*>(aggressor) != nullptr)
        game->GetWeapon(Weapons::WeaponType::FragmentationGrenade).AddKill(enemy->id);
    else if (dynamic_cast<const Weapons::C4Bomb*>(aggressor) != nullptr)
        game->GetWeapon(Weapons::WeaponType::C4).AddKill(enemy->id);
}

} // namespace Vexmoor::Data
