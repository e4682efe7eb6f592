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
#include "game/enemies/ZombiePhysicProp.h"
#include "game/enemies/ZombiePlasmaDeadAnimation.h"
#include "game/enemies/ZombieProp.h"
#include "game/enemies/ZombieSettings.h"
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

// The animation events with a clip, on a kind whose method a base declares.
template <class T> using ClipEvent = void (T::*)(FAudioClip*);
} // namespace

void RegisterEnemyTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<CharacterJointController>("CharacterJointController");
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
    registry.RegisterComponent<ZombiePhysicProp>("ZombiePhysicProp");
    registry.RegisterComponent<Enemies::ZombiePlasmaDeadAnimation>("ZombiePlasmaDeadAnimation");
    registry.RegisterComponent<ZombieProp>("ZombieProp");
    registry.RegisterComponent<ZombieSpecialFat>("ZombieSpecialFat");
    registry.RegisterComponent<ZombieSpecialKamikaze>("ZombieSpecialKamikaze");
    registry.RegisterComponent<ZombieSpecialMonk>("ZombieSpecialMonk");
    registry.RegisterComponent<ZombieInspector>("ZombieInspector");
    registry.RegisterAsset<EnemyDatabase>("EnemyDatabase");
    registry.RegisterAsset<ZombieSettings>("ZombieSettings");
    registry.RegisterAsset<ZombieSpecialFatSettings>("ZombieSpecialFatSettings");
    registry.RegisterAsset<ZombieSpecialKamikazeSettings>("ZombieSpecialKamikazeSettings");
    registry.RegisterAsset<ZombieSpecialKamikazeAnimationManager>("ZombieSpecialKamikazeAnimationManager");
    registry.RegisterAsset<ZombieSpecialMonkSettings>("ZombieSpecialMonkSettings");
    registry.RegisterAsset<ZombieInspectorSettings>("ZombieInspectorSettings");
    // The animation events of the zombie's clips.
    registry.RegisterMethod<Zombie>("OnEnemyAttack", &Zombie::OnEnemyAttack);
    registry.RegisterMethod<Zombie>("OnCompletedJumpObstacle", &Zombie::OnCompletedJumpObstacle);
    registry.RegisterMethod<Zombie>("PlaySound", &Zombie::PlaySound);
    registry.RegisterMethod<Zombie>("DropItems", &Zombie::DropItems);
    registry.RegisterMethod<ZombieSpecialFat>("PlaySound",
                                              ClipEvent<ZombieSpecialFat>(&ZombieSpecialFat::PlaySound));
    registry.RegisterMethod<ZombieSpecialKamikaze>(
        "PlaySound", ClipEvent<ZombieSpecialKamikaze>(&ZombieSpecialKamikaze::PlaySound));
    registry.RegisterMethod<ZombieSpecialMonk>("OnEnemyAttack", &ZombieSpecialMonk::OnEnemyAttack);
    registry.RegisterMethod<ZombieSpecialMonk>(
        "PlayEventSound", ClipEvent<ZombieSpecialMonk>(&ZombieSpecialMonk::PlayEventSound));
    registry.RegisterMethod<ZombieSpecialMonk>("StopEventSound", &ZombieSpecialMonk::StopEventSound);
    registry.RegisterMethod<ZombieInspector>("OnEnemyAttack", &ZombieInspector::OnEnemyAttack);
    registry.RegisterMethod<ZombieInspector>("PlaySound", &ZombieInspector::PlaySound);
    registry.RegisterMethod<ZombieInspector>("PlayEventSound",
                                             ClipEvent<ZombieInspector>(&ZombieInspector::PlayEventSound));
    registry.RegisterMethod<ZombieInspector>("StopEventSound", &ZombieInspector::StopEventSound);
}

} // namespace Vexmoor
