/*
 * Gives the engine's type registry the strings under which content can name this folder's types.
 * Data assets and components go through separate calls, and a few methods are registered as well
 * so that content can bind to them. A new type needs its header included here and one call. The
 * strings are a contract with the content: renaming one means changing the content that uses it.
 */
#include "game/world/WorldTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/world/AnimateProperty.h"
#include "game/world/ApplyDamageParticleSystem.h"
#include "game/world/AttackablePhysicProp.h"
#include "game/world/AutoDisableParticleSystem.h"
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSplatter.h"
#include "game/world/BloodSplatterBuffer.h"
#include "game/world/BloodWall.h"
#include "game/world/BulletItemSettings.h"
#include "game/world/CoinItemSettings.h"
#include "game/world/DecalRenderer.h"
#include "game/world/DecalSystem.h"
#include "game/world/DestructibleProp.h"
#include "game/world/DropBomb.h"
#include "game/world/DropItemSettings.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ExplosiveCar.h"
#include "game/world/ExplosiveObject.h"
#include "game/world/ForceManager.h"
#include "game/world/HealthItemSettings.h"
#include "game/world/Item.h"
#include "game/world/ItemDropAnimation.h"
#include "game/world/ItemSpacer.h"
#include "game/world/ItemSpacerManager.h"
#include "game/world/ItemSpawnPoint.h"
#include "game/world/ItemSpawner.h"
#include "game/world/ItemThrower.h"
#include "game/world/KnifeItemSettings.h"
#include "game/world/Ladder.h"
#include "game/world/MovableBoard.h"
#include "game/world/Parachute.h"
#include "game/world/ParachuteRelease.h"
#include "game/world/ParachuteSettings.h"
#include "game/world/ParachuteSpawner.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"
#include "game/world/ParticleSystemCallback.h"
#include "game/world/PhysicProp.h"
#include "game/world/PickItemController.h"
#include "game/world/PlayerAlignmentToView.h"
#include "game/world/RaycastCommandTransformSet.h"
#include "game/world/SupplyBox.h"

namespace Vexmoor {

void RegisterWorldTypes(engine::TypeRegistry& registry)
{
    // Derives from ScriptableAsset, so it goes in as an asset; the manager on the next line is a
    // component.
    registry.RegisterAsset<ParticleSettings>("ParticleSettings");
    registry.RegisterComponent<ParticleManager>("ParticleManager");
    // Its listeners arrive from the content through the field m_onStopped, so the event itself
    // needs no registration here.
    registry.RegisterComponent<ParticleSystemCallback>("ParticleSystemCallback");
    registry.RegisterComponent<AutoDisableParticleSystem>("AutoDisableParticleSystem");
    registry.RegisterComponent<AnimateProperty>("AnimateProperty");
    // Declares no content fields, since it finds its camera at run time; the name is all that
    // content has to give.
    registry.RegisterComponent<PlayerAlignmentToView>("PlayerAlignmentToView");

    registry.RegisterComponent<ExplosionManager>("ExplosionManager");
    // The string is the bare class name without its namespace, as for the Decals types further
    // down. Two classes that differ just by namespace would therefore end up with the same string.
    registry.RegisterComponent<GamePhysics::ForceManager>("ForceManager");
    registry.RegisterComponent<ApplyDamageParticleSystem>("ApplyDamageParticleSystem");

    // The plain prop is registered in its own right, besides being a base class, so content can
    // place one directly.
    registry.RegisterComponent<PhysicProp>("PhysicProp");
    registry.RegisterComponent<AttackablePhysicProp>("AttackablePhysicProp");
    registry.RegisterComponent<ExplosiveObject>("ExplosiveObject");
    registry.RegisterComponent<ExplosiveCar>("ExplosiveCar");
    registry.RegisterComponent<DestructibleProp>("DestructibleProp");

    // PlayerItemSettings has no entry among the item assets: its Excecute is pure virtual, so no
    // object of it can be made.
    registry.RegisterAsset<HealthItemSettings>("HealthItemSettings");
    registry.RegisterAsset<CoinItemSettings>("CoinItemSettings");
    registry.RegisterAsset<BulletItemSettings>("BulletItemSettings");
    registry.RegisterAsset<KnifeItemSettings>("KnifeItemSettings");
    registry.RegisterComponent<Item>("Item");
    // A marker without behaviour still needs its entry, because objects in the content carry it by
    // name.
    registry.RegisterComponent<PickItemController>("PickItemController");

    registry.RegisterAsset<DropItemSettings>("DropItemSettings");
    registry.RegisterComponent<ItemSpawner>("ItemSpawner");

    registry.RegisterComponent<BloodSplatter>("BloodSplatter");
    registry.RegisterComponent<BloodSplatterBuffer>("BloodSplatterBuffer");
    registry.RegisterComponent<BloodWall>("BloodWall");
    // No header above bears this class's name; the type comes in through one of the others.
    registry.RegisterComponent<BloodWallIgnoreBuild>("BloodWallIgnoreBuild");
    registry.RegisterComponent<BloodParticleController>("BloodParticleController");
    registry.RegisterComponent<ItemSpacer>("ItemSpacer");
    registry.RegisterComponent<ItemSpacerManager>("ItemSpacerManager");
    registry.RegisterComponent<Decals::DecalRenderer>("DecalRenderer");
    // Holds run-time arrays and declares no content fields, yet it is a Script that sits on an
    // object and so is registered like the other components.
    registry.RegisterComponent<Decals::RaycastCommandTransformSet>("RaycastCommandTransformSet");
    registry.RegisterComponent<Decals::DecalSystem>("DecalSystem");
    registry.RegisterComponent<MovableBoard>("MovableBoard");
    registry.RegisterComponent<DropBomb>("DropBomb");
    registry.RegisterComponent<Ladder>("Ladder");
    // What scenes bind to their events.
    registry.RegisterMethod<Ladder>("Drop", &Ladder::Drop);
    registry.RegisterComponent<ItemThrower>("ItemThrower");
    registry.RegisterComponent<ItemDropAnimation>("ItemDropAnimation");

    registry.RegisterAsset<ParachuteSettings>("ParachuteSettings");
    registry.RegisterComponent<ItemSpawnPoint>("ItemSpawnPoint");
    registry.RegisterComponent<ParachuteSpawner>("ParachuteSpawner");
    registry.RegisterComponent<Parachute>("Parachute");
    registry.RegisterComponent<ParachuteRelease>("ParachuteRelease");
    registry.RegisterComponent<SupplyBox>("SupplyBox");
    // The event of the opening animation reaches DropItems through this string; without the entry
    // the crate would open and throw nothing.
    registry.RegisterMethod<SupplyBox>("DropItems", &SupplyBox::DropItems);
}

} // namespace Vexmoor
