#pragma once

#include "game/core/BaseManager.h"
#include "game/core/MessageTypes.h"

namespace Vexmoor::Data {

// Turns the kill messages of the message bus (GameEvent::AddWeaponKill, sent by the characters when
// they die, delivered at the end of the frame) into the weapons' kill statistics. A kill counts for the
// kind of the enemy that died (its settings' id) in the record of:
//   - the weapon that dealt it, through its definition (WeaponSettings::AddKill), when the aggressor is
//     a Weapon;
//   - the hand grenade (WeaponType::FragmentationGrenade), when it is a thrown grenade body;
//   - the C4 (WeaponType::C4), when it is a C4 charge or a kind derived from it;
// and for nobody otherwise (the turret, a soldier, an explosion's source). In every case it counts only
// when that record is owned or rented at that moment (WeaponData::AddKill). A message whose payload is
// not an AddWeaponKillMessage, whose aggressor is missing or destroyed, or that names no enemy settings
// is ignored; so is every message while no GameData lives.
//
// Its handler joins its object's endpoint in the creation hook, so the pump (MessageManager) must have
// been created before it. Main thread only.
class GameDataManager final : public BaseManager
{
public:
    ~GameDataManager() override;

    // The AddWeaponKill handler.
    void OnAddWeaponKill(IMessageData* data);

protected:
    void OnCreate() override;
};

} // namespace Vexmoor::Data
