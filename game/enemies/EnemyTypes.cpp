/*
 * Makes the enemy code known to the engine by name. One function hands the registry the scene
 * components first, then the asset types, then the methods that animation events call. No state is
 * kept here: all of it goes into the registry the caller passes in. Two templates in the anonymous
 * namespace hold the event sets that several zombie kinds share, so such a kind gets its events
 * from one line near the end of the function.
 */
#include "game/enemies/EnemyTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/enemies/CharacterJointController.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/EnemyDatabase.h"
#include "game/enemies/EnemyKiller.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HitVolumes.h"
#include "game/enemies/RagdollBone.h"
#include "game/enemies/SpawnPoint.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/enemies/TraceShotParticle.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieBodyPart.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieHitVolumes.h"
#include "game/enemies/ZombieInspector.h"
#include "game/enemies/ZombieInspectorSettings.h"
#include "game/enemies/ZombieLowcost.h"
#include "game/enemies/ZombieLowcostSettings.h"
#include "game/enemies/ZombiePhysicProp.h"
#include "game/enemies/ZombiePlasmaDeadAnimation.h"
#include "game/enemies/ZombiePoliceRiot.h"
#include "game/enemies/ZombiePoliceRiotSettings.h"
#include "game/enemies/ZombiePoliceStrong.h"
#include "game/enemies/ZombiePoliceStrongSettings.h"
#include "game/enemies/ZombieProp.h"
#include "game/enemies/ZombieSettings.h"
#include "game/enemies/ZombieShield.h"
#include "game/enemies/ZombieSpecialFat.h"
#include "game/enemies/ZombieSpecialFatSettings.h"
#include "game/enemies/ZombieSpecialKamikaze.h"
#include "game/enemies/ZombieSpecialKamikazeAnimationManager.h"
#include "game/enemies/ZombieSpecialKamikazeSettings.h"
#include "game/enemies/ZombieSpecialMonk.h"
#include "game/enemies/ZombieSpecialMonkSettings.h"

namespace Vexmoor {

namespace {
using Enemies::SpecialKamikaze::ZombieSpecialKamikaze;
using Enemies::SpecialKamikaze::ZombieSpecialKamikazeAnimationManager;
using Enemies::SpecialKamikaze::ZombieSpecialKamikazeSettings;

// The animation events of a biting zombie's clips with a voice (the police, monk and inspector zombies):
// the bite and the voice.
template <class T> void RegisterBiteEvents(engine::TypeRegistry& registry)
{
    // The cast does two jobs. It picks the overload without parameters, and it gives the pointer
    // the class type T even when a base declares the method, since &T::OnEnemyAttack then has the
    // base's type. A kind whose method has another signature, or inherits it through a virtual
    // base, fails to compile here.
    registry.RegisterMethod<T>("OnEnemyAttack", static_cast<void (T::*)()>(&T::OnEnemyAttack));
    // This event hands over the clip to play, while the stop below takes no argument, so the
    // object itself has to know which sound to end.
    registry.RegisterMethod<T>("PlayEventSound", static_cast<void (T::*)(FAudioClip*)>(&T::PlayEventSound));
    registry.RegisterMethod<T>("StopEventSound", static_cast<void (T::*)()>(&T::StopEventSound));
}

// A one-shot animation event, on a kind whose method a base may declare.
template <class T> void RegisterPlaySound(engine::TypeRegistry& registry)
{
    // For a kind that inherits PlaySound from ExplodingZombie, &T::PlaySound is a pointer to a
    // member of that base. The cast turns it into a pointer to a member of T, so the method is
    // registered for the kind itself and not for the template it derives from.
    registry.RegisterMethod<T>("PlaySound", static_cast<void (T::*)(FAudioClip*)>(&T::PlaySound));
}
} // namespace

// A new enemy kind needs its header above, a component line, an asset line for its settings if it
// has its own, and its animation events. Type and string are written separately and the compiler
// does not compare them, so a line copied with only one of the two changed still builds.
void RegisterEnemyTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<CharacterJointController>("CharacterJointController");
    // The string keeps the class's spelling letter for letter. Changing one without the other
    // would leave the class under a name that differs from its own.
    registry.RegisterComponent<CharacterJointDebuger>("CharacterJointDebuger");
    registry.RegisterComponent<CharacterSpawnAnimation>("CharacterSpawnAnimation");
    registry.RegisterComponent<DynamicHitBox>("DynamicHitBox");
    registry.RegisterComponent<DynamicHitCapsule>("DynamicHitCapsule");
    registry.RegisterComponent<DynamicHitSphere>("DynamicHitSphere");
    registry.RegisterComponent<EnemyKiller>("EnemyKiller");
    registry.RegisterComponent<EnemySpawner>("EnemySpawner");
    registry.RegisterComponent<RagdollBone>("RagdollBone");
    registry.RegisterComponent<RagdollController>("RagdollController");
    registry.RegisterComponent<SpawnPoint>("SpawnPoint");
    registry.RegisterComponent<SpawnPointManager>("SpawnPointManager");
    registry.RegisterComponent<StaticHitBox>("StaticHitBox");
    registry.RegisterComponent<StaticHitCapsule>("StaticHitCapsule");
    registry.RegisterComponent<StaticHitMesh>("StaticHitMesh");
    registry.RegisterComponent<StaticHitSphere>("StaticHitSphere");
    registry.RegisterComponent<TraceShotParticle>("TraceShotParticle");
    registry.RegisterComponent<Zombie>("Zombie");
    registry.RegisterComponent<ZombieBodyPart>("ZombieBodyPart");
    registry.RegisterComponent<ZombieCharacterJointController>("ZombieCharacterJointController");
    registry.RegisterComponent<ZombieHitAnimation>("ZombieHitAnimation");
    registry.RegisterComponent<ZombieHitBox>("ZombieHitBox");
    registry.RegisterComponent<ZombieHitCapsule>("ZombieHitCapsule");
    registry.RegisterComponent<ZombieHitSphere>("ZombieHitSphere");
    registry.RegisterComponent<ZombieLowcost>("ZombieLowcost");
    registry.RegisterComponent<ZombiePhysicProp>("ZombiePhysicProp");
    // The registered name leaves out the Enemies namespace, as it does for the kamikaze types
    // brought in by the using declarations. Two classes with the same short name in different
    // namespaces would therefore hand in the same string.
    registry.RegisterComponent<Enemies::ZombiePlasmaDeadAnimation>("ZombiePlasmaDeadAnimation");
    registry.RegisterComponent<ZombieProp>("ZombieProp");
    registry.RegisterComponent<ZombiePoliceRiot>("ZombiePoliceRiot");
    registry.RegisterComponent<ZombiePoliceStrong>("ZombiePoliceStrong");
    registry.RegisterComponent<ZombieShield>("ZombieShield");
    registry.RegisterComponent<ZombieSpecialFat>("ZombieSpecialFat");
    registry.RegisterComponent<ZombieSpecialKamikaze>("ZombieSpecialKamikaze");
    registry.RegisterComponent<ZombieSpecialMonk>("ZombieSpecialMonk");
    registry.RegisterComponent<ZombieInspector>("ZombieInspector");
    // From here on the types are content that components refer to, not parts of a scene object, so
    // they go through RegisterAsset.
    registry.RegisterAsset<EnemyDatabase>("EnemyDatabase");
    registry.RegisterAsset<ZombieSettings>("ZombieSettings");
    registry.RegisterAsset<ZombieLowcostSettings>("ZombieLowcostSettings");
    registry.RegisterAsset<ZombiePoliceRiotSettings>("ZombiePoliceRiotSettings");
    registry.RegisterAsset<ZombiePoliceStrongSettings>("ZombiePoliceStrongSettings");
    // The fat's and the kamikaze's settings are registered, but not the ExplodingZombieSettings
    // they share: its constructor is protected, so it cannot be created on its own.
    registry.RegisterAsset<ZombieSpecialFatSettings>("ZombieSpecialFatSettings");
    registry.RegisterAsset<ZombieSpecialKamikazeSettings>("ZombieSpecialKamikazeSettings");
    registry.RegisterAsset<ZombieSpecialKamikazeAnimationManager>("ZombieSpecialKamikazeAnimationManager");
    registry.RegisterAsset<ZombieSpecialMonkSettings>("ZombieSpecialMonkSettings");
    registry.RegisterAsset<ZombieInspectorSettings>("ZombieInspectorSettings");
    // The animation events of the zombie's clips.
    registry.RegisterMethod<Zombie>("OnEnemyAttack", &Zombie::OnEnemyAttack);
    // These pointers are passed without a cast, unlike those in the helper templates. Adding an
    // overload of such a method to the class can make the plain &Zombie:: form ambiguous.
    registry.RegisterMethod<Zombie>("OnCompletedJumpObstacle", &Zombie::OnCompletedJumpObstacle);
    registry.RegisterMethod<Zombie>("PlaySound", &Zombie::PlaySound);
    registry.RegisterMethod<Zombie>("DropItems", &Zombie::DropItems);
    // Methods are registered per class, so the names already given for Zombie are given again here
    // with this class's own functions.
    registry.RegisterMethod<ZombieLowcost>("OnEnemyAttack", &ZombieLowcost::OnEnemyAttack);
    registry.RegisterMethod<ZombieLowcost>("OnCompletedJumpObstacle",
                                           &ZombieLowcost::OnCompletedJumpObstacle);
    registry.RegisterMethod<ZombieLowcost>("PlaySound", &ZombieLowcost::PlaySound);
    registry.RegisterMethod<ZombieLowcost>("PlayEventSound", &ZombieLowcost::PlayEventSound);
    registry.RegisterMethod<ZombieLowcost>("StopEventSound", &ZombieLowcost::StopEventSound);
    registry.RegisterMethod<ZombieLowcost>("DropItems", &ZombieLowcost::DropItems);
    RegisterBiteEvents<ZombiePoliceStrong>(registry);
    RegisterBiteEvents<ZombiePoliceRiot>(registry);
    RegisterBiteEvents<ZombieSpecialMonk>(registry);
    RegisterBiteEvents<ZombieInspector>(registry);
    // The blast kinds get the one-shot sound alone, with no bite event.
    RegisterPlaySound<ZombieSpecialFat>(registry);
    RegisterPlaySound<ZombieSpecialKamikaze>(registry);
    // The inspector is the one kind that goes through both helpers, which gives it four event
    // methods: the bite, the start and stop of the voice, and the one-shot.
    RegisterPlaySound<ZombieInspector>(registry);
}

} // namespace Vexmoor
