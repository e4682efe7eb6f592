// The level steps that stop and release the soldiers' and the companion's wandering, through the level
// director.

#include "NpcTestSupport.h"

namespace {

using namespace npctest;
using Vexmoor::Miller;
using Vexmoor::MillerState;
using Vexmoor::Soldier;
using Vexmoor::SoldierState;

// Loads a small room with two travel points, a soldier and the companion, and lets the level
// director run a script of waits and move steps over them. The waits space the steps out, so the
// test steps frames until each effect shows and then checks that both characters stop at the first
// step and only the named one leaves at the second. Staying still is checked over a longer stretch
// than a character needs to set off.
class MoveStepTest : public NpcLevelTest
{
protected:
    // Two travel points (before the characters, which collect them at their creation), a soldier and
    // the companion.
    static constexpr const char* ROOM = R"({"name": "Room Objects", "children": [
        {"name": "Player Start", "transform": {"localPosition": [0, 0, -15]}, "components": [{"type": "PlayerSpawnPoint"}]},
        {"name": "Travel West", "transform": {"localPosition": [-15, 0, 12]}, "components": [{"type": "TravelPoint"}]},
        {"name": "Travel East", "transform": {"localPosition": [15, 0, 12]}, "components": [{"type": "TravelPoint"}]},
        {"template": "templates/npc/Soldier.template.json", "name": "Soldier", "transform": {"localPosition": [-2, 0, 0]}},
        {"template": "templates/npc/Miller.template.json", "name": "Miller", "transform": {"localPosition": [2, 0, 0]}}]})";

    // Holds the script at this step for the given game time before the next one runs.
    static LevelAction Wait(float seconds)
    {
        LevelAction wait = Step(ActionType::WaitTime);
        wait.waitTime = seconds;
        return wait;
    }
    // The step reaches the characters by their object names in the room, so a name left out keeps
    // its present state.
    static LevelAction Move(ActionType type, std::vector<std::string> names)
    {
        LevelAction action = Step(type);
        action.objectNames = std::move(names);
        return action;
    }
};

TEST_F(MoveStepTest, DisableSoldierMoveStopsTheTravellersAndEnableSoldierMoveLetsTheNamedOnesGoAgain)
{
    // The first 1.5 s outlast the second of idling, so both are travelling when the stop comes.
    // The last wait keeps the script from running out, which would complete the level during the
    // checks.
    StartAndLoad(MakeLevel({Wait(1.5f), Move(ActionType::DisableSoldierMove, {"Soldier", "Miller"}),
                            Wait(3.0f), Move(ActionType::EnableSoldierMove, {"Soldier"}), Wait(1000.0f)},
                           {ROOM}));
    auto* soldier = Object<Soldier>("Soldier");
    auto* miller = Object<Miller>("Miller");
    ASSERT_NE(soldier, nullptr) << manager->LevelError();
    ASSERT_NE(miller, nullptr);
    EXPECT_EQ(soldier->State(), SoldierState::Idle) << "the player's game start";
    EXPECT_EQ(miller->State(), MillerState::Idle);

    ASSERT_TRUE(StepUntil([&] { return soldier->State() == SoldierState::Travel; }, 70))
        << "a second of idling";
    ASSERT_TRUE(StepUntil([&] { return miller->State() == MillerState::Travel; }, 10));
    ASSERT_TRUE(StepUntil([&] { return !soldier->IsMoveEnabled(); }, 60));
    EXPECT_FALSE(miller->IsMoveEnabled());
    EXPECT_EQ(soldier->State(), SoldierState::Idle) << "a traveller idles at the step";
    EXPECT_EQ(miller->State(), MillerState::Idle);

    // A free soldier sets off within 70 steps, so 100 steps of idling show the stop and not the
    // usual pause.
    h.Steps(100);
    EXPECT_EQ(soldier->State(), SoldierState::Idle) << "and travels no more";
    EXPECT_EQ(miller->State(), MillerState::Idle);
    // The release only permits moving. The soldier still idles for a while before it travels,
    // hence the second wait.
    ASSERT_TRUE(StepUntil([&] { return soldier->IsMoveEnabled(); }, 100));
    ASSERT_TRUE(StepUntil([&] { return soldier->State() == SoldierState::Travel; }, 70)) << "released";
    // Long enough for the companion to have set off too, had the step freed it.
    h.Steps(100);
    EXPECT_EQ(miller->State(), MillerState::Idle) << "not named by the step";
}

} // namespace
