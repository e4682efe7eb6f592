#pragma once

// The low-cost zombie's test bed: the sample barricaded street (a barricade of crates across it, a "Jump
// Obstacle" with off-mesh links over it) with a wave of low-cost zombies, the sample street's scoreboard, and
// the world's managers of the standard zombie's tests. The player stand-in stands south of the barricade, the
// zombies come from the north.

#include "ZombieTestSupport.h"

#include "game/enemies/ZombieLowcost.h"
#include "game/enemies/ZombieLowcostSettings.h"

namespace zombietest {

using Vexmoor::ZombieLowcost;
using Vexmoor::ZombieLowcostBalckboard;
using Vexmoor::ZombieLowcostSettings;
using Vexmoor::ZombieLowcostState;

class ZombieLowcostTest : public ZombieWorldTest
{
protected:
    static constexpr const char* BARRICADE_STREET = "scenes/levels/Barricade Street.scene.json";
    static constexpr const char* LEVEL = "settings/levels/Barricade Street.asset.json";
    // South of the barricade, farther from it than the ring the crowd spreads in around its target.
    static constexpr Vector3 PLAYER_PLACE{0, 0, -7};
    static constexpr const char* SETTINGS = "settings/enemies/ZombieLowcost.asset.json";
    static constexpr const char* TEMPLATE = "templates/enemies/ZombieLowcost.template.json";

    const char* ScenePath() const override { return BARRICADE_STREET; }
    Vexmoor::LevelSettings* PlayedLevel() override { return ContentLevel(LEVEL); }
    void PrepareKinds() override
    {
        ZombieLowcost::s_randomAnimationID = {0, 0, 0, 0};
        settings = engine::AssetDatabase::Current().Load<ZombieLowcostSettings>(SETTINGS);
        settings->prefab = CountingDropsTemplate(TEMPLATE, "ZombieLowcost");
    }

    void SetUp() override
    {
        ZombieWorldTest::SetUp();
        target->transform()->SetPosition(PLAYER_PLACE);
        ASSERT_FALSE(Pool().empty()) << LogText();
    }

    void TearDown() override
    {
        AITest::TearDown();
        ZombieLowcost::s_randomAnimationID = {0, 0, 0, 0};
    }

    std::vector<ZombieLowcost*> Pool() const { return PoolOf<ZombieLowcost>(*settings); }

    ZombieLowcost* Spawn(const Vector3& position, const Quaternion& rotation = Quaternion::identity(),
                         int flags = 0)
    {
        return SpawnOf<ZombieLowcost>(*settings, position, rotation, flags);
    }

    static Vexmoor::IZombieHitCollider& Head(ZombieLowcost& zombie)
    {
        return *zombie.blackboard()->headCollider;
    }
    static Vexmoor::IZombieHitCollider& Body(ZombieLowcost& zombie)
    {
        return *zombie.blackboard()->bodyCollider;
    }
    static TestItemThrower& Drops(ZombieLowcost& zombie) { return *zombie.GetComponent<TestItemThrower>(); }

    // The barricade's solid crates.
    static engine::Collider* BarricadeCrates()
    {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name() == "Barricade")
                return root->transform()->GetChild(0)->GetComponent<engine::Collider>();
        return nullptr;
    }

    // A hit of `damage` on the volume by the gun, as a blow lands on it.
    void Hit(Vexmoor::IZombieHitCollider& volume, float damage)
    {
        volume.ApplyDamage(Vexmoor::HitDamage(
            damage, 0.0f, volume.gameObject()->GetComponent<engine::Collider>(), gun, false));
    }

    ZombieLowcostSettings* settings = nullptr;
};

} // namespace zombietest
