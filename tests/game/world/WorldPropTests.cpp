// The world's props: the moving practice board's run and sinking, and the falling bomb's one explosion
// per arming.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/world/DropBomb.h"
#include "game/world/ExplosionManager.h"
#include "game/world/MovableBoard.h"
#include "game/world/ParticleManager.h"
#include "tests/game/world/JobWorldTestSupport.h"
#include "tests/game/world/WorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::MovableBoard;

// Takes a practice board and a falling bomb through their turns and checks their state at chosen
// moments. Both are built from inline JSON and stepped in frames of 0.02 s, so positions and times
// can be worked out by hand. The board runs the same course with its timers on and off, and the
// two endings are compared. The bomb is dropped twice onto a floor beside two damage recorders,
// one within its radius and one outside; the near one's list of blows grows over both drops, so
// its expected size is the number of the drop.
class WorldPropTest : public JobWorldTest
{
protected:
    MovableBoard* MakeBoard(bool finishEnable)
    {
        // The doubled braces are literal JSON braces for fmt; the single pair takes the flag,
        // printed as true or false. The end position is an offset from where the board is placed,
        // so x runs from 10 to 14, and a speed of 0.5 covers the path in 2 s.
        return Make(fmt::format(R"({{"name": "Board", "components": [{{"type": "MovableBoard", "fields": {{
                        "speed": 0.5, "finishEnable": {}, "totalTime": 3, "m_endPosition": [4, 0, 0]}}}}]}})",
                                finishEnable),
                    Vector3(10, 1, 0))
            ->GetComponent<MovableBoard>();
    }
};

TEST_F(WorldPropTest, ABoardTravelsOnceToItsEndAndSinksAfterItsTimeOnlyWhenItsTimersRun)
{
    for (bool finishEnable : {true, false}) {
        SCOPED_TRACE(finishEnable ? "timers on" : "timers off");
        MovableBoard* board = MakeBoard(finishEnable);
        EXPECT_TRUE(Near(board->WorldStartPosition(), {10, 1, 0}));
        EXPECT_TRUE(Near(board->WorldEndPosition(), {14, 1, 0}))
            << "the path's ends fixed in world space at creation";
        board->ExecuteTarget();
        EXPECT_TRUE(board->IsTargetActive());
        h.Steps(50); // 1 s: half way
        EXPECT_NEAR(board->transform()->position().x, 12.0f, 0.05f);
        h.Steps(50); // 2 s: at its end
        EXPECT_NEAR(board->transform()->position().x, 14.0f, 0.01f);
        h.Steps(10); // its run is over; it stops where the last steps left it, within a step or two
        EXPECT_FALSE(board->IsTargetActive());
        EXPECT_NEAR(board->transform()->position().x, 14.0f, 0.1f);
        const float stopped = board->transform()->position().x;
        // 130 frames are 2.6 s in all, still short of the total time of 3 s.
        h.Steps(20);
        EXPECT_EQ(board->transform()->position().x, stopped);
        EXPECT_NEAR(board->transform()->position().y, 1.0f, CLOSE) << "not sinking before its time";

        // 200 frames make 4 s, one second after the timer runs out.
        h.Steps(70); // past 3 s and most of the sinking second
        if (finishEnable) {
            EXPECT_TRUE(board->IsTargetFinalized());
            EXPECT_LT(board->transform()->position().y, -1.5f);
            EXPECT_EQ(board->transform()->position().x, stopped);
        } else {
            // Six more seconds, to show that the board is not merely late.
            h.Steps(300);
            EXPECT_FALSE(board->IsTargetFinalized()) << "without its timers only a fall ends its turn";
            EXPECT_NEAR(board->transform()->position().y, 1.0f, CLOSE);
            // Ends the turn by hand, the way left to a board without timers.
            board->DestroyTarget();
            EXPECT_TRUE(board->IsTargetFinalized());
        }
    }
}

// Something the bomb's explosions can reach, on a collider of its own.
DamageRecorder& Receiver(const char* name, const Vector3& position)
{
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    object->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    return *object->AddComponent<DamageRecorder>();
}

TEST_F(WorldPropTest, ABombExplodesOnceAtItsFirstContactAndIsArmedAgainWhenActivatedAgain)
{
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<Vexmoor::ExplosionManager>();
    managers->AddComponent<Vexmoor::ParticleManager>();
    // The floor's top is at y = 0, so the receivers, 0.5 m cubes centred at 0.25, rest on it.
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, Vexmoor::LayersAndTags::Layers::DEFAULT);
    DamageRecorder& near = Receiver("Near", {1, 0.25f, 0});
    // Placed relative to the radius constant, so it stays out of reach if that value changes.
    DamageRecorder& beyond = Receiver("Beyond", {Vexmoor::DropBomb::DEFAULT_RADIUS + 1.0f, 0.25f, 0});
    engine::GameObject* bomb = Make(R"({"name": "Bomb", "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.2}}, {"type": "Rigidbody"}, {"type": "MeshFilter"},
        {"type": "MeshRenderer"},
        {"type": "DropBomb", "fields": {"m_particle": "settings/particles/Bullet Impact.asset.json"}}]})",
                                    Vector3(0, 3, 0));
    auto* dropBomb = bomb->GetComponent<Vexmoor::DropBomb>();

    for (int drop = 1; drop <= 2; ++drop) {
        SCOPED_TRACE(drop);
        EXPECT_TRUE(dropBomb->IsArmed());
        // The limit is 3 s, while a fall from 3 m takes less than one second under Earth's
        // gravity. The loop stops at the blow, so the checks see the bomb as it is right after
        // exploding.
        for (int i = 0; i < 150 && near.blows.size() < static_cast<std::size_t>(drop); ++i)
            h.Step();
        ASSERT_EQ(near.blows.size(), static_cast<std::size_t>(drop)) << "it met the floor and went off";
        EXPECT_TRUE(beyond.blows.empty()) << "beyond its radius";
        const DamageRecorder::Blow& blow = near.blows.back();
        EXPECT_EQ(blow.type, Vexmoor::DamageType::Explosion);
        EXPECT_EQ(blow.aggressor, dropBomb);
        EXPECT_GE(blow.amount, 10.0f);
        EXPECT_LE(blow.amount, 30.0f);
        EXPECT_EQ(blow.amount, static_cast<float>(static_cast<int>(blow.amount))) << "a whole number";
        EXPECT_GE(blow.force.amount, 10.0f);
        EXPECT_LE(blow.force.amount, 30.0f);
        // The bomb starts at a height of 3 and its sphere has a radius of 0.2, so a low origin
        // shows that the push comes from the point of contact, not from the release.
        EXPECT_LT(blow.force.position.y, 0.5f) << "pushed from where the bomb met the floor";
        EXPECT_FALSE(dropBomb->IsArmed());
        EXPECT_FALSE(bomb->GetComponent<engine::MeshRenderer>()->enabled());
        EXPECT_FALSE(bomb->GetComponent<engine::SphereCollider>()->enabled());
        EXPECT_TRUE(bomb->activeSelf()) << "its owner puts it away";
        // On the second drop, a count of one also means that the first particle has finished.
        EXPECT_EQ(Vexmoor::ParticleManager::Instance()->ActiveCount(), 1) << "its particle plays";
        h.Steps(30);
        EXPECT_EQ(near.blows.size(), static_cast<std::size_t>(drop)) << "once per arming";

        // Put away and dropped again.
        bomb->SetActive(false);
        bomb->transform()->SetPosition({0, 3, 0});
        // The speed of the last fall would otherwise carry over into the next one.
        bomb->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3::zero());
        // Activation alone brings back the renderer and the collider, with no frame in between;
        // the top of the loop then checks that the bomb is armed.
        bomb->SetActive(true);
        EXPECT_TRUE(bomb->GetComponent<engine::MeshRenderer>()->enabled());
        EXPECT_TRUE(bomb->GetComponent<engine::SphereCollider>()->enabled());
    }
}

} // namespace
