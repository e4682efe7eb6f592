/*
 * Adds one to the ammo of the player's knife; the cast yields null for an absent or different
 * weapon, which leaves the player unchanged.
 */
#include "game/world/KnifeItemSettings.h"

#include "game/weapons/Knife.h"

namespace Vexmoor {

KnifeItemSettings::KnifeItemSettings() = default;

void KnifeItemSettings::Excecute(Player::PlayerHandler& player)
{
    if (auto* knife = dynamic_cast<Weapons::Knife*>(player.GetWeapon(Weapons::WeaponType::Knife)))
        knife->AddAmmo(1);
}

} // namespace Vexmoor
