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

namespace Vexmoor {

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
    registry.RegisterAsset<EnemyDatabase>("EnemyDatabase");
}

} // namespace Vexmoor
