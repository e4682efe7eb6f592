// The objects that take part in a level script with a life of their own: the defended objective, the
// doors, the delivery zone, the enemy zone and the zombie door.

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/ai/ActionTarget.h"
#include "game/ai/TargetManager.h"
#include "game/core/HitDamage.h"
#include "game/enemies/SpawnPoint.h"
#include "game/level/ActionAttackObjective.h"
#include "game/level/ActionCharacterTrigger.h"
#include "game/level/ActionEnemyTrigger.h"
#include "game/level/DestructibleDoor.h"
#include "game/level/PlayerDoor.h"
#include "game/level/ZombieDoor.h"
#include "game/weapons/Weapon.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;
using Vexmoor::TargetManager;

// An enemy body without a mind: what a zone needs of an enemy (its tag, its spawn point).
class FakeEnemy final : public Vexmoor::Script, public virtual Vexmoor::IEnemy
{
public:
    // Set to a SpawnPoint's instance id by the enemy-zone tests, which is how a zone tells its own
    // enemies from strangers. The default of -1 names no particular point and is enough for the
    // zombie door, which counts such bodies too.
    std::int32_t spawnPointID = -1;
    // One flag answers both RedyToRemove and IsDead, so a killed body is removable at once, with
    // no dying phase in between.
    bool dead = false;
    void Spawn(const Vexmoor::SpawnInfo&) override {}
    bool RedyToRemove() const override { return dead; }
    bool IsDead() const override { return dead; }
    void Kill() override { dead = true; }
    engine::Sprite* GetRadarIcon() const override { return nullptr; }
    std::int32_t GetSpawnPointID() const override { return spawnPointID; }
    void MoveToScene(engine::Scene) override {}
};

// One of the player's weapons, as the aggressor of its shots.
class TestGun final : public Vexmoor::Weapons::Weapon
{
public:
    // Empty because the gun is handed to HitDamage as the aggressor and is never fired; what
    // matters to the objective is that the aggressor is a Weapon.
    void Shoot() override {}
    void ReleaseShoot() override {}
};

// Shared fixture: it puts an enemy spawner, a target registry and a registered player into the
// level, then offers helpers that build objects from JSON and feed colliders to their zones by
// hand. Its members are public because free functions further down, such as Delivery and
// Checkpoint, take the fixture and call Spawn on it.
class ObjectiveObjectTest : public LevelTest
{
public:
    void SetUp() override
    {
        // Must come first: the lines below already use the player, which this fixture does not
        // create itself.
        LevelTest::SetUp();
        spawner = engine::GameObject::Create("Enemy Spawner")->AddComponent<Vexmoor::EnemySpawner>();
        // The registry is looked up on the spawner's own object. Nothing here adds a
        // TargetManager, so it has to arrive together with the spawner; if that changed, registry
        // would be null and the tests that ask it would fail.
        registry = spawner->GetComponent<TargetManager>();
        player->UseHud();
        // The player starts as a registered target, so that a test can see an objective or a door
        // push it out of the registry.
        TargetManager::Add(player);
    }

    // Parses the JSON into a template, stores the template in the fixture and returns the root of
    // a fresh instance. Callers look up the component they need on that root or among its
    // children. The instance's name carries a "(Clone)" suffix, which shows up in the zombie
    // door's end reason.
    engine::GameObject* Spawn(const std::string& description)
    {
        // Each template sits behind its own unique_ptr, so a second Spawn that makes the vector
        // grow does not move the templates parsed before it.
        m_templates.push_back(std::make_unique<engine::Template>(
            engine::Template::ParseDescription(description, "test template")));
        return engine::Instantiate(*m_templates.back());
    }
    // Builds a body that zones recognise as an enemy: the Zombie tag, a collider to pass to Enter,
    // and the FakeEnemy that answers for its spawn point. The id is written before the body is
    // returned, so it is in place before a zone can ask for it.
    FakeEnemy& Enemy(std::int32_t spawnPoint = -1)
    {
        engine::GameObject* object = engine::GameObject::Create("Zombie Body");
        object->SetTag("Zombie");
        object->AddComponent<engine::BoxCollider>();
        FakeEnemy* enemy = object->AddComponent<FakeEnemy>();
        enemy->spawnPointID = spawnPoint;
        return *enemy;
    }
    // Asks for the base Collider type, so box, sphere and other shapes are all found. The result
    // is dereferenced unchecked: the script's object must have a collider.
    static engine::Collider& ColliderOf(Vexmoor::IScript& script)
    {
        return *script.GetComponent<engine::Collider>();
    }
    // The player's collider is its CharacterController, so zones receive that as the entering
    // collider.
    engine::Collider& PlayerCollider() { return *player->GetComponent<engine::CharacterController>(); }
    // Makes a body with a tag and a collider but no character script. The delivery tests count
    // such bodies, which shows that a delivery goes by tag alone.
    engine::Collider& Tagged(const std::string& tag)
    {
        engine::GameObject* object = engine::GameObject::Create(tag + " Body");
        object->SetTag(tag);
        return *object->AddComponent<engine::BoxCollider>();
    }
    // Enter, Stay and Exit call the handler directly instead of moving bodies through physics. A
    // call therefore reaches the zone even when its component or collider is disabled, and nothing
    // is entered or left unless the test says so.
    static void Enter(engine::Behaviour& zone, engine::Collider& other) { zone.OnZoneEnter(other); }
    static void Stay(engine::Behaviour& zone, engine::Collider& other) { zone.OnZoneStay(other); }
    static void Exit(engine::Behaviour& zone, engine::Collider& other) { zone.OnZoneExit(other); }

    TargetManager* registry = nullptr;
    Vexmoor::EnemySpawner* spawner = nullptr;

private:
    // Holds the parsed templates until the fixture is destroyed, so they outlast the test body
    // that spawned from them.
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

// ---- defended objective -------------------------------------------------------------------------

constexpr const char* GENERATOR = R"({"name": "Generator", "layer": "DINAMYC_OBJECT", "components": [
    {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}, {"type": "MeshRenderer"},
    {"type": "ActionAttackObjective", "fields": {"m_maxHealth": 100}}],
    "children": [{"name": "Generator Target", "components": [{"type": "ActionTarget"}]}]})";

// Follows the registry through a step of the wrong kind, the attack step itself, and a proxy that
// is switched off and on again.
TEST_F(ObjectiveObjectTest, AnAttackedObjectiveTakesThePlayersPlaceAsTargetThroughItsProxies)
{
    auto* objective = Spawn(GENERATOR)->GetComponent<Vexmoor::ActionAttackObjective>();
    auto* proxy = objective->GetComponentInChildren<Vexmoor::ActionTarget>();
    // A step of another type must change nothing, so the player is still registered after it.
    objective->ReceiveAction(Named(ActionType::Pick, ""));
    EXPECT_TRUE(registry->Contains(player));
    LevelAction attack = Step(ActionType::AttackObjective);
    // With the arrow enabled, the step also hands the objective's transform to the player as the
    // newest arrow target.
    attack.enabledArrow = true;
    objective->ReceiveAction(attack);
    EXPECT_FALSE(registry->Contains(player));
    EXPECT_TRUE(registry->Contains(proxy));
    // With a proxy present the objective stays out of the registry itself; otherwise enemies would
    // find the same object twice.
    EXPECT_FALSE(registry->Contains(objective));
    EXPECT_EQ(proxy->Parent(), objective);
    EXPECT_EQ(player->arrows.back(), objective->transform());
    // Once the attack has begun, the proxy's registration follows its object: inactive means
    // withdrawn, active again means registered again, with no second step.
    proxy->gameObject()->SetActive(false);
    EXPECT_FALSE(registry->Contains(proxy));
    proxy->gameObject()->SetActive(true);
    EXPECT_TRUE(registry->Contains(proxy));
}

TEST_F(ObjectiveObjectTest, AnObjectiveWithoutProxiesRegistersItself)
{
    // No ActionTarget child here, so the objective has to stand in the registry itself. It also
    // has no renderer and no health setting, and still accepts the step.
    auto* objective = Spawn(R"({"name": "Truck", "components": [{"type": "BoxCollider"},
        {"type": "ActionAttackObjective"}]})")
                          ->GetComponent<Vexmoor::ActionAttackObjective>();
    objective->ReceiveAction(Step(ActionType::AttackObjective));
    EXPECT_TRUE(registry->Contains(objective));
    EXPECT_EQ(objective->GetTargetType(), Vexmoor::TargetType::Object);
}

// Checks three rules in turn: a Weapon as aggressor does no damage, activation restores health,
// and death is reported exactly once however many blows follow.
TEST_F(ObjectiveObjectTest, ThePlayersWeaponsNeverHurtTheObjectiveAndAFatalHitFailsTheLevel)
{
    auto* objective = Spawn(GENERATOR)->GetComponent<Vexmoor::ActionAttackObjective>();
    auto* renderer = objective->GetComponent<engine::MeshRenderer>();
    int deaths = 0;
    objective->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    auto* weapon = engine::GameObject::Create("Gun")->AddComponent<TestGun>();
    // 500 is five times the maximum of 100, so the objective would die at once if the weapon's hit
    // counted. Health stays at 100.
    objective->ApplyDamage(Vexmoor::HitDamage(500, 0, &ColliderOf(*objective), weapon, false));
    EXPECT_FLOAT_EQ(objective->Health(), 100.0f);

    // Its health is full again at each activation.
    objective->ApplyDamage(Vexmoor::HitDamage(30, 0, &ColliderOf(*objective), nullptr, false));
    EXPECT_FLOAT_EQ(objective->Health(), 70.0f);
    // Switching the object off and on takes health from 70 back to 100, so the next hit of 100 is
    // needed in full to kill it.
    objective->gameObject()->SetActive(false);
    objective->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(objective->Health(), 100.0f);

    // Damage equal to the remaining health is fatal: 100 - 100 leaves 0, and the level fails in
    // the same call, with no frame in between.
    objective->ApplyDamage(Vexmoor::HitDamage(100, 0, &ColliderOf(*objective), nullptr, false));
    EXPECT_TRUE(objective->IsDead());
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(deaths, 1);
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, GameScoreResult::Faild);
    EXPECT_EQ(hud->score().reason, "Action Attack Object is Dead.");
    // Neither a further hit nor an explicit Kill may repeat the death: OnDead has fired once and
    // the score screen has been opened once.
    objective->ApplyDamage(Vexmoor::HitDamage(100, 0, &ColliderOf(*objective), nullptr, false));
    objective->Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hud->calledOpenScore, 1);
}

// ---- doors --------------------------------------------------------------------------------------

constexpr const char* GATE =
    R"({"name": "Gate", "components": [{"type": "BoxCollider", "fields": {"size": [6, 3, 0.5]}},
    {"type": "MeshRenderer", "id": 2}, {"type": "DestructibleDoor", "fields": {"m_renderer": {"ref": 2}, "m_maxHealth": 100}}]})";

// The door's life in order: immune before its step, immune to the player's blows after it, then
// worn down and broken, completing the step a single time.
TEST_F(ObjectiveObjectTest, ADoorTakesNoDamageBeforeItsStepAndBreaksOnceAfterIt)
{
    auto* door = Spawn(GATE)->GetComponent<Vexmoor::DestructibleDoor>();
    int deaths = 0;
    door->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    // No step has arrived yet, so this hit of 80 is dropped and the door keeps its 100.
    door->ApplyDamage(Vexmoor::HitDamage(80, 0, &ColliderOf(*door), nullptr, false));
    EXPECT_FLOAT_EQ(door->Health(), 100.0f);

    door->ReceiveAction(Step(ActionType::DestroyDoor));
    // The player's own blows do not count unless the door allows them.
    door->ApplyDamage(Vexmoor::HitDamage(80, 0, &ColliderOf(*door), player, false));
    EXPECT_FLOAT_EQ(door->Health(), 100.0f);
    // A hit without an aggressor counts once the step is there: 100 - 60 = 40. The step is not
    // complete while any health is left.
    door->ApplyDamage(Vexmoor::HitDamage(60, 0, &ColliderOf(*door), nullptr, false));
    EXPECT_FLOAT_EQ(door->Health(), 40.0f);
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::DestroyDoor));
    // The second 60 is more than the 40 left. The door dies, completes DestroyDoor and switches
    // off both its collider and its renderer, which opens the way.
    door->ApplyDamage(Vexmoor::HitDamage(60, 0, &ColliderOf(*door), nullptr, false));
    EXPECT_TRUE(door->IsDead());
    EXPECT_TRUE(GameManager::HasCompletedAction(ActionType::DestroyDoor));
    EXPECT_FALSE(ColliderOf(*door).enabled());
    EXPECT_FALSE(door->GetComponent<engine::MeshRenderer>()->enabled());
    // Clears the completion first, so that the check after Kill can tell a second report from the
    // one already made.
    GameManager::ConsumeCompletedAction(ActionType::DestroyDoor);
    door->Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::DestroyDoor));
}

// The damage particle and the damage itself are separate: the effect plays for a hit that takes no
// health away.
TEST_F(ObjectiveObjectTest, ADoorShowsItsDamageParticleAtEveryHitEvenBeforeItsStep)
{
    auto* particles = managers->AddComponent<Vexmoor::ParticleManager>();
    auto* door = Spawn(R"({"name": "Gate", "components": [{"type": "BoxCollider"},
        {"type": "DestructibleDoor", "fields": {"m_damageParticle": "settings/particles/Bullet Impact.asset.json"}}]})")
                     ->GetComponent<Vexmoor::DestructibleDoor>();
    // Counts the systems that are playing, not those that merely exist, since an idle instance of
    // the same name says nothing about a hit.
    const auto playing = [] {
        int count = 0;
        for (engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>())
            if (system->gameObject()->name() == "Bullet Impact(Clone)" && system->isPlaying()) ++count;
        return count;
    };
    // Loads the same asset path as the door's field, so IsLoaded is asked about the very settings
    // the door will use.
    auto* impact = engine::AssetDatabase::Current().Load<Vexmoor::ParticleSettings>(
        "settings/particles/Bullet Impact.asset.json");
    // Loading may take several frames, so up to 10 are stepped. The hit comes after it, because
    // the effect has to be ready by then to be seen playing.
    ASSERT_TRUE(StepUntil([&] { return particles->IsLoaded(*impact); }, 10));
    door->ApplyDamage(Vexmoor::HitDamage(50, 0, &ColliderOf(*door), nullptr, false));
    EXPECT_EQ(playing(), 1);
    // The description sets no m_maxHealth, so this also shows the default of 100, untouched
    // because no step was received.
    EXPECT_FLOAT_EQ(door->Health(), 100.0f);
}

// With m_isAttackbleByPlayer set, the same kind of blow that the gate ignored now counts: 10
// damage against 10 health breaks the planks.
TEST_F(ObjectiveObjectTest, ADoorMadeToBeBrokenByThePlayerTakesItsBlows)
{
    auto* door = Spawn(R"({"name": "Planks", "components": [{"type": "BoxCollider"},
        {"type": "DestructibleDoor", "fields": {"m_isAttackbleByPlayer": true, "m_maxHealth": 10}}]})")
                     ->GetComponent<Vexmoor::DestructibleDoor>();
    door->ReceiveAction(Step(ActionType::DestroyDoor));
    door->ApplyDamage(Vexmoor::HitDamage(10, 0, &ColliderOf(*door), player, false));
    EXPECT_TRUE(door->IsDead());
}

// The door remembers the type of the step that opened it and completes that type, here
// EnableObjects, rather than a fixed one.
TEST_F(ObjectiveObjectTest, APlayerDoorOpenedByAnyStepCompletesThatKindOnceWhenThePlayerStandsInIt)
{
    auto* door =
        Spawn(R"({"name": "Yard Door", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "PlayerDoor"}]})")
            ->GetComponent<Vexmoor::PlayerDoor>();
    // The player stands in the doorway before any step has come, and nothing completes.
    Stay(*door, PlayerCollider());
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::Open));
    door->ReceiveAction(Step(ActionType::EnableObjects));
    // A collider that is not the player's must not complete the step, even with the door armed.
    Stay(*door, Tagged("Zombie"));
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::EnableObjects));
    Stay(*door, PlayerCollider());
    // Consuming reads and clears the completion in one call, so the last check of the test sees
    // only what the final Stay adds.
    EXPECT_TRUE(GameManager::ConsumeCompletedAction(ActionType::EnableObjects));
    EXPECT_FALSE(door->enabled());
    EXPECT_FALSE(ColliderOf(*door).enabled());
    // The door is disabled by now, but the direct call still reaches its handler, which must not
    // complete the step a second time.
    Stay(*door, PlayerCollider());
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::EnableObjects));
}

// ---- delivery zone ------------------------------------------------------------------------------

Vexmoor::ActionCharacterTrigger* Delivery(ObjectiveObjectTest& test, bool requiredPlayer = true)
{
    // The description is glued together around the boolean. The closing piece ends the fields, the
    // component, the component list and the object, in that order, so a new field has to go in
    // before it.
    return test
        .Spawn(
            std::string(
                R"({"name": "Shelter", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "ActionCharacterTrigger", "fields": {"m_requiredPlayer": )") +
            (requiredPlayer ? "true" : "false") + "}}]}")
        ->GetComponent<Vexmoor::ActionCharacterTrigger>();
}

// Builds the step that arms a delivery zone. Each row pairs a tag with the number of characters
// wanted, so {"Civil", 2} asks for two colliders tagged Civil.
LevelAction DeliveryStep(std::vector<Vexmoor::CharacterDeliveryData> rows)
{
    LevelAction action = LevelTest::Step(ActionType::CharacterDelivery);
    action.characterDelivery = std::move(rows);
    return action;
}

// Completion needs both conditions at once, full rows and the player inside. The test offers each
// one without the other before it offers both.
TEST_F(ObjectiveObjectTest, ADeliveryCompletesWhenEveryRowIsReachedWithThePlayerInside)
{
    auto* zone = Delivery(*this);
    engine::Collider& ignored = Tagged("Civil");
    // Enters before the step, when the zone has no rows to count against, so the counter is still
    // 0 after a frame.
    Enter(*zone, ignored);
    h.Step();
    EXPECT_EQ(manager->GetCounter(), 0);

    zone->ReceiveAction(DeliveryStep({{"Civil", 2}, {"Cat", 1}}));
    engine::Collider& first = Tagged("Civil");
    engine::Collider& second = Tagged("Civil");
    engine::Collider& cat = Tagged("Cat");
    Enter(*zone, first);
    Enter(*zone, second);
    Enter(*zone, cat);
    // The zone is given a frame before the level's counter is read: two civilians and one cat make
    // 3.
    h.Step();
    EXPECT_EQ(manager->GetCounter(), 3);
    // The rows are full but the player is outside, so a Stay completes nothing.
    Stay(*zone, cat);
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::CharacterDelivery));
    // A counted character that leaves lowers its row and the counter.
    Exit(*zone, second);
    h.Step();
    EXPECT_EQ(manager->GetCounter(), 2);
    // Now the player is inside, but the Civil row stands at 1 of 2 since one has left, so the Stay
    // still completes nothing.
    Enter(*zone, PlayerCollider());
    Stay(*zone, cat);
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::CharacterDelivery));
    // The returning civilian is counted again and fills the row. The completing Stay comes from
    // the cat: any collider in the zone can bring it about, not just the player's.
    Enter(*zone, second);
    Stay(*zone, cat);
    EXPECT_TRUE(GameManager::HasCompletedAction(ActionType::CharacterDelivery));
    EXPECT_FALSE(zone->gameObject()->activeSelf());
}

// Covers the two ways a condition drops out: a zone that does not require the player, and a step
// with no rows, where there is nothing left to reach.
TEST_F(ObjectiveObjectTest, ADeliveryWithoutThePlayerOrWithoutRowsCompletesOnTheFirstStay)
{
    auto* free = Delivery(*this, false);
    free->ReceiveAction(DeliveryStep({{"Cat", 1}}));
    engine::Collider& cat = Tagged("Cat");
    Enter(*free, cat);
    Stay(*free, cat);
    // Consumed here so that the second half starts without a completion and has to earn its own.
    EXPECT_TRUE(GameManager::ConsumeCompletedAction(ActionType::CharacterDelivery));

    auto* empty = Delivery(*this);
    empty->ReceiveAction(DeliveryStep({}));
    Enter(*empty, PlayerCollider());
    Stay(*empty, PlayerCollider());
    EXPECT_TRUE(GameManager::HasCompletedAction(ActionType::CharacterDelivery));
}

// Guards the row against a departure that was never counted as an arrival.
TEST_F(ObjectiveObjectTest, ACharacterInsideBeforeTheStepLeavesWithoutTakingTheCountBelowZero)
{
    auto* zone = Delivery(*this, false);
    engine::Collider& early = Tagged("Civil");
    Enter(*zone, early);
    zone->ReceiveAction(DeliveryStep({{"Civil", 1}}));
    // The row stands at 0 and must stay there. If this exit took it to -1, the later arrival would
    // bring it to 0 of 1 and the delivery would never complete.
    Exit(*zone, early);
    h.Step();
    EXPECT_EQ(manager->GetCounter(), 0);
    ASSERT_NE(zone->Counter(), nullptr);
    EXPECT_EQ(zone->Counter()->TotalCount(), 0);
    // The next character to arrive is the one the row needs.
    engine::Collider& late = Tagged("Civil");
    Enter(*zone, late);
    Stay(*zone, late);
    EXPECT_TRUE(GameManager::HasCompletedAction(ActionType::CharacterDelivery));
}

// Nothing groups colliders by character: body and head share one object and one tag, and each
// Enter adds 1, so a row of 2 is filled by one civilian. Give a counted character one tagged
// collider.
TEST_F(ObjectiveObjectTest, TwoTaggedCollidersOfOneCharacterCountTwice)
{
    auto* zone = Delivery(*this, false);
    zone->ReceiveAction(DeliveryStep({{"Civil", 2}}));
    engine::GameObject* civilian = engine::GameObject::Create("Civilian");
    civilian->SetTag("Civil");
    auto* body = civilian->AddComponent<engine::BoxCollider>();
    auto* head = civilian->AddComponent<engine::SphereCollider>();
    Enter(*zone, *body);
    Enter(*zone, *head);
    Stay(*zone, *head);
    EXPECT_TRUE(GameManager::HasCompletedAction(ActionType::CharacterDelivery));
}

// ---- enemy zone ---------------------------------------------------------------------------------

constexpr const char* ENEMY_ZONE = R"({"name": "Checkpoint", "children": [
    {"name": "Watched Point", "id": 1, "components": [{"type": "SpawnPoint"}]},
    {"name": "Other Point", "id": 2, "components": [{"type": "SpawnPoint"}]},
    {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "ActionEnemyTrigger", "fields": {"m_spawnsPoints": [{"ref": 1}]}}],
     "children": [{"name": "Zone Target", "components": [{"type": "ActionTarget"}]}]}]})";

// A checkpoint's zone and the instance ids of its watched and its other spawn point.
struct EnemyZone
{
    Vexmoor::ActionEnemyTrigger* zone;
    // Kept as ids rather than pointers because an enemy reports its spawn point by id.
    std::int32_t watched;
    std::int32_t other;
};

// Each call spawns a complete checkpoint with its own points, so two checkpoints have different
// ids. The result relies on points coming back in the order of the description: the watched one
// first, the other second.
EnemyZone Checkpoint(ObjectiveObjectTest& test)
{
    engine::GameObject* checkpoint = test.Spawn(ENEMY_ZONE);
    std::vector<Vexmoor::SpawnPoint*> points = checkpoint->GetComponentsInChildren<Vexmoor::SpawnPoint>();
    return {checkpoint->GetComponentInChildren<Vexmoor::ActionEnemyTrigger>(), points[0]->GetInstanceID(),
            points[1]->GetInstanceID()};
}

// Builds the step that starts a hunt; maxCounter is the counter value at which the zone fails the
// level.
LevelAction Hunt(int maxCounter)
{
    LevelAction hunt = LevelTest::Step(ActionType::EnemyHunt);
    hunt.maxCounter = maxCounter;
    return hunt;
}

TEST_F(ObjectiveObjectTest, AnEnemyZoneFailsTheLevelWhenTheSharedCounterReachesItsLimit)
{
    const EnemyZone checkpoint = Checkpoint(*this);
    Vexmoor::ActionEnemyTrigger& zone = *checkpoint.zone;

    // Before its hunt the limit is 0: the first watched enemy fails the level.
    FakeEnemy& early = Enemy(checkpoint.watched);
    // The counter goes from 0 to 1, which is past a limit of 0. The enemy's object is switched off
    // as it is counted, so it cannot be counted again.
    Enter(zone, ColliderOf(early));
    EXPECT_FALSE(early.gameObject()->activeSelf());
    EXPECT_EQ(manager->GetCounter(), 1);
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().reason, "Counter is more to 0 in Zone");
    // Resets the HUD's end so that the second half can see a new one.
    hud->ClearScore();

    // The counter is the level's: what another step counted brings the limit nearer.
    manager->SetCounter(1);
    // The step sets the limit to 3 and leaves the counter at 1. Only two more watched enemies are
    // needed.
    zone.ReceiveAction(Hunt(3));
    auto* proxy = zone.GetComponentInChildren<Vexmoor::ActionTarget>();
    EXPECT_TRUE(registry->Contains(proxy));
    EXPECT_EQ(proxy->Parent(), &zone);
    FakeEnemy& stranger = Enemy(checkpoint.other);
    // This enemy comes from a point the zone does not list, so it stays active and adds nothing.
    Enter(zone, ColliderOf(stranger));
    EXPECT_TRUE(stranger.gameObject()->activeSelf());
    FakeEnemy& first = Enemy(checkpoint.watched);
    Enter(zone, ColliderOf(first));
    EXPECT_FALSE(first.gameObject()->activeSelf());
    EXPECT_EQ(manager->GetCounter(), 2);
    EXPECT_FALSE(hud->Ended());
    // The counter goes from 2 to 3. Reaching the limit is enough to fail, although the reason text
    // says "more".
    Enter(zone, ColliderOf(Enemy(checkpoint.watched)));
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, GameScoreResult::Faild);
    EXPECT_EQ(hud->score().reason, "Counter is more to 3 in Zone");
}

// Both zones add to the one counter of the level, so west, east and west again give 1, 2, 3 and
// fail a limit of 3, though neither zone saw three enemies.
TEST_F(ObjectiveObjectTest, TwoZonesOfOneHuntShareItsLimitAndAZoneSwitchedOffAndOnStillCounts)
{
    const EnemyZone west = Checkpoint(*this);
    const EnemyZone east = Checkpoint(*this);
    west.zone->ReceiveAction(Hunt(3));
    east.zone->ReceiveAction(Hunt(3));
    Enter(*west.zone, ColliderOf(Enemy(west.watched)));
    Enter(*east.zone, ColliderOf(Enemy(east.watched)));
    // Switching a zone off and on must not lose its limit or its watched points; the hunt step is
    // not sent again.
    west.zone->gameObject()->SetActive(false);
    west.zone->gameObject()->SetActive(true);
    EXPECT_FALSE(hud->Ended());
    Enter(*west.zone, ColliderOf(Enemy(west.watched)));
    EXPECT_EQ(manager->GetCounter(), 3);
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().reason, "Counter is more to 3 in Zone");
}

// ---- zombie door --------------------------------------------------------------------------------

TEST_F(ObjectiveObjectTest, AZombieDoorCountsZombiesOnceArmedAndFailsTheLevelAtItsLimit)
{
    auto* door =
        Spawn(R"({"name": "Door", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "ZombieDoor"}]})")
            ->GetComponent<Vexmoor::ZombieDoor>();
    // The door has not been armed, so this zombie passes without being counted.
    Enter(*door, ColliderOf(Enemy()));
    EXPECT_EQ(door->Count(), 0);

    // Arming puts the door itself into the registry in the player's place, since it has no
    // proxies.
    door->ReceiveAction(Step(ActionType::AttackObjective));
    EXPECT_TRUE(registry->Contains(door));
    EXPECT_FALSE(registry->Contains(player));
    EXPECT_EQ(door->GetTargetType(), Vexmoor::TargetType::NoAttackableObect);
    // The player walks through the armed door and is not counted; the 29 below come from zombies
    // alone.
    Enter(*door, PlayerCollider());
    for (int i = 0; i < 29; ++i)
        Enter(*door, ColliderOf(Enemy()));
    EXPECT_FALSE(hud->Ended());
    // Health here rises with the count instead of falling: 29 zombies give 29 of 30.
    EXPECT_FLOAT_EQ(door->Health(), 29.0f);
    EXPECT_FLOAT_EQ(door->MaxHealth(), 30.0f);
    // The thirtieth zombie reaches the limit and fails the level. The description sets no limit,
    // so 30 is the door's default.
    Enter(*door, ColliderOf(Enemy()));
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().reason, "Zombie Door 30 is more whith max zombies:30 in Door(Clone)");
    EXPECT_EQ(manager->GetCounter(), 30);
}

} // namespace
