// The zombie practice board: the zones a hit lands in, the board's health, and the figure knocked off
// its board by the final hit's own force when a weapon dealt it.

#include "engine/physics/Rigidbody.h"
#include "game/level/ZombieBoard.h"
#include "game/world/MovableBoard.h"
#include "tests/game/level/PracticeTestSupport.h"

namespace {

using namespace practicetest;
using Vexmoor::MovableBoard;
using Vexmoor::ZombieBoard;

// A standing board 5 m ahead (health 5, default 10 points) whose figure has a head (50 points), a chest
// (20) and a belly (15) that overlaps the chest between 0.8 and 1.1 m.
constexpr const char* BOARD = R"({"name": "Board", "transform": {"localPosition": [0, 0, 5]}, "components": [
    {"type": "MovableBoard", "fields": {"healthBoard": 5, "speed": 0, "boardDefaultPoints": 10, "pointDistances": [
        {"position": [0, 1.6, 0], "distance": 0.2, "points": 50, "isHead": true},
        {"position": [0, 1.1, 0], "distance": 0.3, "points": 20},
        {"position": [0, 0.8, 0], "distance": 0.3, "points": 15}]}}],
  "children": [{"name": "Figure", "components": [
    {"type": "MeshCollider", "fields": {"vertices": [[-0.3, 0, 0], [0.3, 0, 0], [0.3, 1.8, 0], [-0.3, 1.8, 0]],
                                        "triangles": [0, 2, 1, 0, 3, 2]}},
    {"type": "BoxCollider", "enabled": false, "fields": {"size": [0.6, 1.8, 0.1], "center": [0, 0.9, 0]}},
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "ZombieBoard"}]}]})";

// Builds the board described above for each case and reaches its parts through the figure.
class ZombieBoardTest : public PracticeTest
{
protected:
    // Returns the component on the child figure. The whole board is its parent object, so tests
    // that build several destroy board->gameObject(), not the figure.
    ZombieBoard* MakeFigure()
    {
        engine::GameObject* board = Make(BOARD);
        return board->GetComponentInChildren<ZombieBoard>();
    }
};

TEST_F(ZombieBoardTest, AHitScoresEveryZoneItLandsInAndAHeadFellsTheFigureAtOnce)
{
    // The chest-and-belly point at 0.95 m lies 0.15 m from both centres, inside both 0.3 m radii,
    // so it scores 20 + 15 = 35 and costs one health for each zone: 5 - 2 = 3. The head point is
    // 0.5 m from the chest's centre and scores alone. The last point is about 0.65 m from the
    // belly, the nearest zone, so it gets the default 10 points and costs 1.
    const struct
    {
        const char* where;
        Vector3 local;
        int points;
        int special;
        int health;
        std::vector<std::string> numbers;
    } cases[] = {
        {"head", {0, 1.6f, 0}, 50, 1, 0, {"+50"}},
        {"chest and belly", {0, 0.95f, 0}, 35, 0, 3, {"+20", "+15"}},
        {"no zone", {0.25f, 0.2f, 0}, 10, 0, 4, {"+10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The points and the floating texts add up across hits, so both are cleared or the second
        // case would include the first.
        Board().Reset();
        texts->texts.clear();
        ZombieBoard* figure = MakeFigure();
        MovableBoard* board = figure->Board();
        board->ExecuteTarget();
        // The zones are given in the board's own space, while the blow takes a world position; the
        // board stands at z = 5, so the point has to be converted.
        figure->ApplyDamage(Blow(board->transform()->TransformPoint(c.local)));
        EXPECT_EQ(Stats().practicePoints, c.points);
        EXPECT_EQ(Stats().practiceSpecialPoints, c.special);
        EXPECT_EQ(board->healthBoard, c.health);
        // Stops the test on a wrong count, because the loop below indexes the recorded texts by
        // the expected ones.
        ASSERT_EQ(texts->texts.size(), c.numbers.size());
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(texts->texts[i].text, c.numbers[i]);
        EXPECT_EQ(figure->IsDead(), c.health == 0);
        EXPECT_EQ(board->IsTargetFinalized(), c.health == 0) << "a felled figure ends its board's run";
        // Every case builds its board at the same place, so the old one has to be gone before the
        // next is made.
        engine::DestroyImmediate(board->gameObject());
    }
}

TEST_F(ZombieBoardTest, AFelledFigureFallsOffAsAPhysicsBodyAndTakesNoMoreHits)
{
    ZombieBoard* figure = MakeFigure();
    MovableBoard* board = figure->Board();
    auto* body = figure->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->isKinematic()) << "it rides its board";
    board->ExecuteTarget();
    // At 1.2 m the point is 0.1 m from the chest's centre but 0.4 m from both the head's and the
    // belly's. Each blow therefore lands in one zone and takes one health, and exactly five bring
    // the board from 5 to 0.
    const Vector3 chest = board->transform()->TransformPoint({0, 1.2f, 0});
    for (int i = 0; i < 5; ++i)
        figure->ApplyDamage(Blow(chest));
    EXPECT_EQ(board->healthBoard, 0);
    EXPECT_FALSE(body->isKinematic());
    // The colliders swap roles: the mesh that took the hits goes off, and the box that was
    // disabled in the description comes on as a trigger.
    EXPECT_FALSE(figure->GetComponent<engine::MeshCollider>()->enabled());
    auto* box = figure->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(board->IsTargetFinalized());
    EXPECT_FALSE(board->IsTargetActive());

    // The next blow is aimed at the head, which on a standing figure would add 50 points and a
    // special point, so any scoring after the fall would show.
    const int points = Stats().practicePoints;
    figure->ApplyDamage(Blow(board->transform()->TransformPoint({0, 1.6f, 0})));
    EXPECT_EQ(Stats().practicePoints, points) << "shots at a fallen figure are ignored";
    EXPECT_EQ(Stats().practiceSpecialPoints, 0);
}

TEST_F(ZombieBoardTest, TheFinalHitPushesTheFigureBackByItsOwnForceOnlyWhenAWeaponDealtIt)
{
    // Two real aggressors, only one of them a weapon, plus a null one in the table: the push
    // depends on the kind of aggressor, and having none at all must be handled.
    auto* weapon = engine::GameObject::Create("Gun")->AddComponent<leveltest::TestMagazine>();
    auto* explosion = engine::GameObject::Create("Barrel")->AddComponent<leveltest::RecordingListener>();
    const struct
    {
        const char* who;
        Vexmoor::Script* aggressor;
        float velocity; // along z after the push
    } cases[] = {
        {"a weapon", weapon, -40.0f}, {"something else", explosion, 0.0f}, {"nobody", nullptr, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        // A new figure for each case, since a felled one takes no more hits.
        ZombieBoard* figure = MakeFigure();
        MovableBoard* board = figure->Board();
        board->ExecuteTarget();
        // A head shot travelling along +z with a force of 40 fells it.
        figure->ApplyDamage(
            Blow(board->transform()->TransformPoint({0, 1.6f, 0}), Vector3::forward(), c.aggressor, 40.0f));
        // One step lets the push show in the body's velocity. For the weapon it has the size of
        // the hit's force, 40, with the sign against the shot's +z direction.
        h.Step();
        EXPECT_NEAR(figure->GetComponent<engine::Rigidbody>()->velocity().z, c.velocity, 0.5f);
        engine::DestroyImmediate(board->gameObject());
    }
}

} // namespace
