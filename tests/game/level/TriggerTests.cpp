// The zones and named objects a level script arms: the pickup and reach zone, its random chooser, the
// plain named object and the zone that wakes spawn points.

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioRuntime.h"
#include "game/enemies/SpawnPoint.h"
#include "game/level/ActionTrigger.h"
#include "game/level/ActionTriggerRandomizer.h"
#include "game/level/TriggerSpawnController.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;

// Must stay equal to the m_pickSound written in ZoneDescription, or Played(PICK) finds nothing.
constexpr const char* PICK = "event:/Sounds/Ambient/Pick";

// Builds zones from inline descriptions and hands colliders straight to their zone callbacks, so
// most tests need neither movement nor physics steps. The test with the walking player is the one
// that goes through the real overlap.
class TriggerTest : public LevelTest
{
public:
    // A copy of a template described inline, created and active.
    engine::GameObject* Spawn(const std::string& description)
    {
        // Each template is held by unique_ptr, so its address stays fixed while the vector grows,
        // and it lives as long as the fixture rather than ending with this call.
        m_templates.push_back(std::make_unique<engine::Template>(
            engine::Template::ParseDescription(description, "test template")));
        return engine::Instantiate(*m_templates.back());
    }
    // A collider on an object of that tag.
    engine::Collider& Tagged(const std::string& tag)
    {
        // The body needs no position, because the tests pass its collider directly to the zone's
        // callback.
        engine::GameObject* object = engine::GameObject::Create(tag + " Body");
        object->SetTag(tag);
        return *object->AddComponent<engine::BoxCollider>();
    }
    // The player's character controller is itself a collider, and it is what a zone receives when
    // the player walks in.
    engine::Collider& PlayerCollider() { return *player->GetComponent<engine::CharacterController>(); }
    static void Enter(engine::Behaviour& zone, engine::Collider& other) { zone.OnZoneEnter(other); }
    static void Stay(engine::Behaviour& zone, engine::Collider& other) { zone.OnZoneStay(other); }
    static void Exit(engine::Behaviour& zone, engine::Collider& other) { zone.OnZoneExit(other); }
    // The step as the level script would hand it to ReceiveAction; arrow asks for the player's
    // arrow to point at the receiver.
    static LevelAction Armed(ActionType type, bool arrow = false)
    {
        LevelAction action = Step(type);
        action.enabledArrow = arrow;
        return action;
    }
    // Stopped entries are skipped, so a sound that starts and later ends counts once.
    std::size_t Played(std::string_view path)
    {
        std::size_t count = 0;
        for (const engine::AudioRecordEntry& entry : engine::Audio::system().record())
            if (entry.kind != engine::AudioRecordKind::Stopped && entry.path() == path) ++count;
        return count;
    }

private:
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

// The id is pasted in as a bare number, so "1" becomes "id": 1 and can be the target of {"ref":
// 1}. A null id leaves the key out, which suits zones that nothing refers to.
std::string ZoneDescription(const std::string& name, bool completes = true, const char* id = nullptr)
{
    return std::string(R"({"name": ")") + name + R"(", )" +
           (id != nullptr ? std::string(R"("id": )") + id + ", " : "") +
           R"("components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}},
            {"type": "ActionTrigger", "fields": {"m_pickSound": "event:/Sounds/Ambient/Pick", "m_completedAction": )" +
           (completes ? "true" : "false") + "}}]}";
}

TEST_F(TriggerTest, AZoneOnlyReactsToThePlayerOnceAStepArmedIt)
{
    // The audio manager is added only in the tests that count sounds.
    managers->AddComponent<Vexmoor::AudioManager>();
    auto* zone = Spawn(ZoneDescription("Crate"))->GetComponent<Vexmoor::ActionTrigger>();
    // Before any step arrives even the player changes nothing: the zone stays active and no step
    // completes.
    Enter(*zone, PlayerCollider());
    EXPECT_TRUE(zone->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::Pick));

    zone->ReceiveAction(Armed(ActionType::Pick, true));
    ASSERT_FALSE(player->arrows.empty());
    EXPECT_EQ(player->arrows.back(), zone->transform());
    // An armed zone must ignore other bodies without using itself up, since the player's entry
    // below still has to work.
    Enter(*zone, Tagged("Zombie"));
    EXPECT_TRUE(zone->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::Pick));

    Enter(*zone, PlayerCollider());
    EXPECT_TRUE(GameManager::HasCompletedAction(ActionType::Pick));
    // Completing the step sends a null target, which clears the arrow set when the zone was armed.
    EXPECT_EQ(player->arrows.back(), nullptr);
    EXPECT_FALSE(zone->gameObject()->activeSelf());
    // Three entries but one sound: the unarmed entry and the zombie's were silent.
    EXPECT_EQ(Played(PICK), 1u);
}

TEST_F(TriggerTest, AZoneThatCompletesNothingPlaysItsSoundClearsTheArrowAndVanishes)
{
    managers->AddComponent<Vexmoor::AudioManager>();
    auto* zone = Spawn(ZoneDescription("Decoy", false))->GetComponent<Vexmoor::ActionTrigger>();
    // Apart from the completion flag the zone is the same as a real one, so to the player the
    // decoy behaves alike; only the level's step stays open.
    zone->ReceiveAction(Armed(ActionType::Open, true));
    Enter(*zone, PlayerCollider());
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::Open));
    EXPECT_FALSE(zone->gameObject()->activeSelf());
    EXPECT_EQ(player->arrows.back(), nullptr);
    EXPECT_EQ(Played(PICK), 1u);
}

TEST_F(TriggerTest, ArmingKindsArmAndPointTheArrowExceptMultiPickAndActivationDisarms)
{
    auto* zone = Spawn(ZoneDescription("Crate"))->GetComponent<Vexmoor::ActionTrigger>();
    // The arrow is requested here, yet the zone sends a null target for MultiPick. An entry is
    // still recorded, which is why back() can be read.
    zone->ReceiveAction(Armed(ActionType::MultiPick, true));
    EXPECT_TRUE(zone->IsEnable());
    EXPECT_EQ(player->arrows.back(), nullptr);
    // An arming kind without the arrow flag also sends null, and so clears whatever an earlier
    // step pointed at.
    zone->ReceiveAction(Armed(ActionType::Open, false));
    EXPECT_EQ(player->arrows.back(), nullptr);
    // Another kind only records itself.
    player->arrows.clear();
    zone->ReceiveAction(Armed(ActionType::EnableObjects, true));
    EXPECT_EQ(zone->ActionKind(), ActionType::EnableObjects);
    EXPECT_TRUE(player->arrows.empty());

    // Switching the object off and on drops the arming, so a reused zone has to receive its step
    // again. The player's entry that follows therefore has no effect.
    zone->gameObject()->SetActive(false);
    zone->gameObject()->SetActive(true);
    EXPECT_FALSE(zone->IsEnable());
    Enter(*zone, PlayerCollider());
    EXPECT_TRUE(zone->gameObject()->activeSelf());
}

TEST_F(TriggerTest, ThePlayerWalkingIntoAnArmedZoneCompletesItsStep)
{
    auto* zone = Spawn(ZoneDescription("Exit"))->GetComponent<Vexmoor::ActionTrigger>();
    zone->transform()->SetPosition({0, 1, 6});
    // The player is put 12 m from the zone's centre, and two steps pass before the zone is armed,
    // so the completion can come only from the later move into it.
    player->MoveTo({0, 0, -6});
    h.Steps(2);
    zone->ReceiveAction(Armed(ActionType::Open));
    player->MoveTo({0, 0, 6});
    ASSERT_TRUE(StepUntil([&] { return GameManager::HasCompletedAction(ActionType::Open); }, 5));
    EXPECT_FALSE(zone->gameObject()->activeSelf());
}

// The root starts inactive, so each SetActive(true) in the loop is a fresh activation with its own
// draw, the first pass included.
TEST_F(TriggerTest, TheRandomizerLetsExactlyItsCountOfTriggersCompleteAndDrawsAgainAtEachActivation)
{
    const std::string description =
        R"({"name": "Parts", "active": false, "children": [)" + ZoneDescription("Part A", true, "1") + "," +
        ZoneDescription("Part B", true, "2") + "," + ZoneDescription("Part C", true, "3") + R"(,
        {"name": "Randomizer", "components": [{"type": "ActionTriggerRandomizer",
            "fields": {"m_completedCount": 1, "m_triggers": [{"ref": 1}, {"ref": 2}, {"ref": 3}]}}]}]})";
    engine::GameObject* parts = Spawn(description);
    // The randomizer sits under a root that is still inactive, hence the true argument.
    auto* randomizer = parts->GetComponentInChildren<Vexmoor::ActionTriggerRandomizer>(true);
    std::set<std::string> chosen;
    // If the three triggers were equally likely and the draws independent, twelve draws would all
    // pick the same one with a chance of 3 x (1/3)^12, about 1 in 177,000. That makes the check
    // for more than one name practically stable.
    for (int draw = 0; draw < 12; ++draw) {
        parts->SetActive(true);
        int completing = 0;
        for (const engine::Ref<Vexmoor::ActionTrigger>& trigger : randomizer->Triggers()) {
            if (!trigger->CompletedAction()) continue;
            ++completing;
            chosen.insert(trigger->gameObject()->name());
        }
        // The count stays at 1 on every pass, so a new draw must also clear the trigger chosen
        // before; otherwise the number would climb towards 3.
        EXPECT_EQ(completing, 1);
        parts->SetActive(false);
    }
    EXPECT_GT(chosen.size(), 1u);
}

TEST_F(TriggerTest, ARandomizerCountAboveItsTriggersLetsThemAllComplete)
{
    // Both zones are described as completing nothing, so a true flag afterwards can only come from
    // the randomizer. The root is active, so the draw has already happened when Spawn returns.
    const std::string description = R"({"name": "Parts", "children": [)" +
                                    ZoneDescription("Part A", false, "1") + "," +
                                    ZoneDescription("Part B", false, "2") + R"(,
        {"name": "Randomizer", "components": [{"type": "ActionTriggerRandomizer",
            "fields": {"m_completedCount": 5, "m_triggers": [{"ref": 1}, {"ref": 2}]}}]}]})";
    auto* randomizer = Spawn(description)->GetComponentInChildren<Vexmoor::ActionTriggerRandomizer>();
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_EQ(randomizer->Triggers().size(), 2u);
    for (const engine::Ref<Vexmoor::ActionTrigger>& trigger : randomizer->Triggers())
        EXPECT_TRUE(trigger->CompletedAction());
}

TEST_F(TriggerTest, ASpawnZoneWakesItsSpawnPointsWhileThePlayerIsInside)
{
    engine::GameObject* zone = Spawn(R"({"name": "Street", "children": [
        {"name": "Point A", "id": 1, "components": [{"type": "SpawnPoint"}]},
        {"name": "Point B", "id": 2, "components": [{"type": "SpawnPoint"}]},
        {"name": "Wake Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "TriggerSpawnController", "fields": {"m_spawnPoints": [{"ref": 1}, {"ref": 2}]}}]}]})");
    auto* controller = zone->GetComponentInChildren<Vexmoor::TriggerSpawnController>();
    // Counts through the controller's own references, so it also shows that both refs were
    // resolved.
    const auto awake = [&] {
        int count = 0;
        for (const engine::Ref<Vexmoor::SpawnPoint>& point : controller->SpawnPoints())
            count += point->gameObject()->activeSelf() ? 1 : 0;
        return count;
    };
    // The description does not mark the points inactive, so a count of 0 here means they are put
    // to sleep on creation.
    EXPECT_EQ(awake(), 0);
    Stay(*controller, Tagged("Zombie"));
    EXPECT_EQ(awake(), 0);
    // Waking hangs on the stay callback, so no enter call is needed first.
    Stay(*controller, PlayerCollider());
    EXPECT_EQ(awake(), 2);
    // The level's count of spawn points follows the active ones, going to 2 here and back to 0
    // once the player leaves.
    EXPECT_EQ(spawnPoints->Count(), 2);
    Exit(*controller, PlayerCollider());
    EXPECT_EQ(awake(), 0);
    EXPECT_EQ(spawnPoints->Count(), 0);
}

TEST_F(TriggerTest, AZoneWithoutATriggerColliderIsReportedAtCreation)
{
    // This collider lacks isTrigger, which the other zones set. The expected name ends in
    // "(Clone)" because the message names the instantiated copy.
    Spawn(R"({"name": "Solid Crate", "components": [{"type": "BoxCollider"}, {"type": "ActionTrigger"}]})");
    EXPECT_TRUE(LoggedError("Solid Crate(Clone) must be a trigger"));
}

} // namespace
