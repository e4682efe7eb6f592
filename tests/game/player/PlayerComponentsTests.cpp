// The components beside the player controller: the touch areas and their dispatch, the radar, the head
// bob, the weapon sway, the cursor and the animator state events.

#include "tests/game/player/PlayerTestSupport.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorTestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "game/enemies/IEnemy.h"
#include "game/player/AnimatorCallbacks.h"
#include "game/player/CursorController.h"
#include "game/player/InputTouchAreaCollection.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerRadar.h"
#include "game/player/PlayerWeaponCameraAnimation.h"
#include "game/player/TouchInputController.h"
#include "game/player/UITouchArea.h"

namespace playertest {
namespace {

using Vexmoor::Player::PlayerRadar;

// ---- Touch areas ----------------------------------------------------------------------------------

// A touch area that records its calls as "press 0 (x,y) (dx,dy)" and answers the delta.
class RecordingArea final : public Vexmoor::InputTouchArea
{
public:
    std::vector<std::string> calls;

protected:
    engine::Vector2 OnPress(int finger, engine::Vector2 point, engine::Vector2 delta) override
    {
        return Record("press", finger, point, delta);
    }
    engine::Vector2 OnRelease(int finger, engine::Vector2 point, engine::Vector2 delta) override
    {
        return Record("release", finger, point, delta);
    }
    engine::Vector2 OnMove(int finger, engine::Vector2 point, engine::Vector2 delta) override
    {
        return Record("move", finger, point, delta);
    }

private:
    // The casts to int cut off any fraction, so the tests use whole coordinates. Finger 0 pressed
    // at (50, 50) and dragged to (500, 80) gives "press 0 (50,50) (0,0)" and then "move 0 (500,80)
    // (450,30)".
    engine::Vector2 Record(const char* kind, int finger, engine::Vector2 point, engine::Vector2 delta)
    {
        calls.push_back(std::string(kind) + " " + std::to_string(finger) + " (" +
                        std::to_string(int(point.x)) + "," + std::to_string(int(point.y)) + ") (" +
                        std::to_string(int(delta.x)) + "," + std::to_string(int(delta.y)) + ")");
        return delta;
    }
};

// The fixture puts two overlapping areas on one canvas and wires them to the touch controller
// through the collection. A test sets the fingers on the input driver and then steps the harness;
// the areas hear of a finger only through such a step.
class TouchAreas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        canvas = engine::GameObject::CreateWithRect("Canvas");
        canvas->AddComponent<engine::Canvas>();
        collection = canvas->AddComponent<Vexmoor::InputTouchAreaCollection>();
        // Drawn first (sibling 0): the left area; drawn on top of it (sibling 1): the right one, which
        // overlaps it between x 150 and 200.
        left = MakeArea("Left", 0.0f, 200.0f);
        right = MakeArea("Right", 150.0f, 300.0f);
        // The list is given in drawing order with a gap in the middle, so both things the order
        // test looks at start out different: the bottom area comes first and the missing entry
        // does not.
        collection->areas = {left, nullptr, right};
        canvas->AddComponent<Vexmoor::TouchInputController>()->areaCollection = collection;
        // The order test has no step of its own, so the sorting it checks has to be done by the
        // end of this one.
        h.Step();
    }

    // Anchors and pivot all sit at the bottom left corner, so the anchored position is that corner
    // and the size is the plain width and height. "Right" with 150 and 300 covers x 150 to 300 and
    // y 0 to 100.
    RecordingArea* MakeArea(const std::string& name, float x0, float x1)
    {
        engine::GameObject* object = engine::GameObject::CreateWithRect(name);
        object->transform()->SetParent(canvas->transform(), false);
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetSizeDelta({x1 - x0, 100.0f});
        rect->SetAnchoredPosition({x0, 0.0f});
        object->AddComponent<Vexmoor::UITouchArea>();
        return object->AddComponent<RecordingArea>();
    }

    engine::testing::Harness h;
    engine::InputDriver input;
    engine::GameObject* canvas = nullptr;
    Vexmoor::InputTouchAreaCollection* collection = nullptr;
    RecordingArea* left = nullptr;
    RecordingArea* right = nullptr;
};

TEST_F(TouchAreas, TheCollectionPutsTheTopmostAreaFirstAndMissingEntriesBeforeAll)
{
    ASSERT_EQ(collection->areas.size(), 3u);
    EXPECT_EQ(collection->areas[0].get(), nullptr);
    EXPECT_EQ(collection->areas[1].get(), right);
    EXPECT_EQ(collection->areas[2].get(), left);
}

TEST_F(TouchAreas, APressInTheOverlapGoesToTheTopAreaAndASecondFingerToTheOneUnderIt)
{
    input.PressFinger(0, {175.0f, 50.0f});
    h.Step();
    // Both points lie in the strip from x 150 to 200 that the areas share. The right area already
    // holds finger 0 by now, so this press passes it by and lands on the left one.
    input.PressFinger(1, {180.0f, 50.0f});
    h.Step();
    EXPECT_EQ(right->Finger(), 0);
    EXPECT_EQ(left->Finger(), 1);
    ASSERT_FALSE(right->calls.empty());
    ASSERT_FALSE(left->calls.empty());
    // Only the first call is compared: finger 0 rests on the right area during the second step,
    // and a resting finger is reported as a move.
    EXPECT_EQ(right->calls.front(), "press 0 (175,50) (0,0)");
    EXPECT_EQ(left->calls.front(), "press 1 (180,50) (0,0)");
}

TEST_F(TouchAreas, AFingerKeepsItsAreaOffItsRectangleMovesWhileRestingAndReleasesWithAZeroDelta)
{
    std::vector<engine::Vector2> released;
    left->onRelease().AddListener([&released](engine::Vector2 v) { released.push_back(v); });
    input.PressFinger(0, {50.0f, 50.0f});
    h.Step();
    input.MoveFinger(0, {500.0f, 80.0f});
    h.Step();
    // A second step without new input: the finger rests, and the area still gets a move, now with
    // a delta of (0, 0).
    h.Step();
    input.ReleaseFinger(0);
    h.Step();
    EXPECT_EQ(left->calls, (std::vector<std::string>{"press 0 (50,50) (0,0)", "move 0 (500,80) (450,30)",
                                                     "move 0 (500,80) (0,0)", "release 0 (500,80) (0,0)"}));
    EXPECT_TRUE(left->IsFree());
    EXPECT_TRUE(right->calls.empty()) << "the finger stayed with the area it pressed";
    EXPECT_EQ(released, std::vector<engine::Vector2>{engine::Vector2::zero()});
}

TEST_F(TouchAreas, AFingerFromEmptyScreenPressesTheAreaItSlidesOntoAndACancelReleasesIt)
{
    input.PressFinger(0, {250.0f, 300.0f});
    h.Step();
    EXPECT_TRUE(right->calls.empty());
    // x 250 lies in the right area alone. The finger travelled 250 down to get there, yet the
    // press carries a zero delta.
    input.MoveFinger(0, {250.0f, 50.0f});
    h.Step();
    input.CancelFinger(0);
    h.Step();
    EXPECT_EQ(right->calls, (std::vector<std::string>{"press 0 (250,50) (0,0)", "release 0 (250,50) (0,0)"}));
}

TEST_F(TouchAreas, ADeactivatedAreaLetsItsFingerGoWithoutARelease)
{
    input.PressFinger(0, {50.0f, 50.0f});
    h.Step();
    // No step comes before the check, so the area has to let go within SetActive itself.
    left->gameObject()->SetActive(false);
    EXPECT_TRUE(left->IsFree());
    left->gameObject()->SetActive(true);
    // The finger has been down all along, but to the reactivated area it is new, so this arrives
    // as a second press with a zero delta instead of a move by 10.
    input.MoveFinger(0, {60.0f, 50.0f});
    h.Step();
    EXPECT_EQ(left->calls, (std::vector<std::string>{"press 0 (50,50) (0,0)", "press 0 (60,50) (0,0)"}));
    left->SendInput(0, engine::TouchPhase::None, {}, {});
    EXPECT_EQ(left->calls.size(), 2u) << "no phase, no call";
}

// ---- Radar ----------------------------------------------------------------------------------------

// An enemy for the radar: only its place and its icon matter.
class RadarEnemy final : public Vexmoor::Script, public virtual Vexmoor::IEnemy
{
public:
    void Spawn(const Vexmoor::SpawnInfo&) override {}
    bool RedyToRemove() const override { return false; }
    bool IsDead() const override { return false; }
    void Kill() override {}
    engine::Sprite* GetRadarIcon() const override { return icon; }
    std::int32_t GetSpawnPointID() const override { return -1; }
    void MoveToScene(engine::Scene) override {}
    engine::Sprite* icon = nullptr;
};

// The fixture starts a level with a radar on the HUD. The tests call Refresh() and then
// ProcessEnemy() for each enemy by hand, and find an enemy's icon under the index at which it was
// processed.
class Radar : public PlayerTest
{
protected:
    // The full width of the radar, so its radius is 100. An enemy at half the range of 7 has its
    // icon 50 from the centre.
    static constexpr float SIZE = 200.0f;

    void SetUp() override
    {
        PlayerTest::SetUp();
        // The pool holds 35 icons, the limit that the refresh test runs into. It is made before
        // Start, so the HUD already has its radar when the game starts.
        hud->MakeRadar(35, SIZE);
        Start(level);
        radar = player->GetComponent<PlayerRadar>();
        sprite = std::make_unique<engine::Sprite>();
    }

    RadarEnemy& Enemy(const engine::Vector3& position)
    {
        engine::GameObject* object = engine::GameObject::Create("Enemy");
        object->transform()->SetPosition(position);
        auto* enemy = object->AddComponent<RadarEnemy>();
        enemy->icon = sprite.get();
        return *enemy;
    }

    engine::Vector3 IconAt(int index) { return hud->radar->Get(index)->transform()->localPosition(); }

    PlayerRadar* radar = nullptr;
    std::unique_ptr<engine::Sprite> sprite;
};

// Each case gives a world offset from the player and the place its icon must take, with the icon's
// y pointing ahead of the player. The distance is scaled by 100 / 7: an enemy 3.5 ahead lies 3.5 /
// 7 * 100 = 50 up, one 5.6 behind lies 80 down.
TEST_F(Radar, EnemiesLieTowardsTheirDirectionAtTheirShareOfTheRadiusAndOneOnThePlayerAtTheCentre)
{
    // The player turned to face +x: its ahead is world +x, its right world -z.
    player->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    radar->Refresh();
    const engine::Vector3 origin = player->transform()->position();
    struct Case
    {
        const char* where;
        engine::Vector3 offset;
        engine::Vector3 icon;
    };
    // The last enemy stands 2 above the player. Height does not count, so its distance is 0 and it
    // has no direction, the case in which a division could yield NaN.
    const Case cases[] = {
        {"ahead", {3.5f, 0.0f, 0.0f}, {0.0f, 50.0f, 0.0f}},
        {"right", {0.0f, 0.0f, -3.5f}, {50.0f, 0.0f, 0.0f}},
        {"behind", {-7.0f * 0.8f, 0.0f, 0.0f}, {0.0f, -80.0f, 0.0f}},
        {"on the player", {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
        radar->ProcessEnemy(Enemy(origin + c.offset));
    ASSERT_EQ(radar->Index(), 4);
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 icon = IconAt(i);
        EXPECT_FALSE(std::isnan(icon.x) || std::isnan(icon.y) || std::isnan(icon.z)) << cases[i].where;
        EXPECT_NEAR((icon - cases[i].icon).magnitude(), 0.0f, 1e-3f) << cases[i].where;
        EXPECT_TRUE(hud->radar->Get(i)->gameObject()->activeSelf());
        EXPECT_EQ(hud->radar->Get(i)->image()->sprite(), sprite.get());
    }
    // The range excludes its end: exactly 7 is already too far, so the index stays at 4.
    radar->ProcessEnemy(Enemy(origin + engine::Vector3(7.0f, 0.0f, 0.0f)));
    EXPECT_EQ(radar->Index(), 4) << "at the radius is out of range";
}

TEST_F(Radar, TheRefreshShowsAtMostThePoolsIconsAndReleasesTheRestAtTheNextRefresh)
{
    radar->Refresh();
    std::vector<RadarEnemy*> enemies;
    // The enemies stand in a row within reach: the last is 3.9 to the side and 1 away, about 4.0
    // from the player and well inside 7. Only the size of the pool can turn one down.
    for (int i = 0; i < 40; ++i)
        enemies.push_back(&Enemy(player->transform()->position() + engine::Vector3(0.1f * i, 0.0f, 1.0f)));
    for (RadarEnemy* enemy : enemies)
        radar->ProcessEnemy(*enemy);
    EXPECT_EQ(radar->Index(), 35);
    int shown = 0;
    hud->radar->ForEach(
        [&shown](Vexmoor::RadarIcon& icon) { shown += icon.gameObject()->activeSelf() ? 1 : 0; });
    EXPECT_EQ(shown, 35);

    // The refresh routine, in real time, also while the game is paused: no spawner, so every icon goes.
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    // Eleven frames of 0.02 s are 0.22 s, which has to be enough for the routine to come round
    // once.
    h.Steps(11);
    shown = 0;
    hud->radar->ForEach(
        [&shown](Vexmoor::RadarIcon& icon) { shown += icon.gameObject()->activeSelf() ? 1 : 0; });
    EXPECT_EQ(shown, 0);
}

// ---- Head bob and sway ----------------------------------------------------------------------------

TEST_F(PlayingTest, TheHeadBobPlaysTheCurvesAtThePaceOfTheWeaponWhileEnabledAndPlaying)
{
    auto* bob = player->GetComponentInChildren<Vexmoor::PlayerCameraAnimation>(true);
    Vexmoor::Data::PlayerSettings::AnimationData& x = settings->oscillationPositionX;
    EXPECT_EQ(bob->CurrentWeapon(), player->CurrentWeapon());
    EXPECT_EQ(x.time(), 0.0f) << "the game start reset the curves";
    EXPECT_FALSE(bob->enabled()) << "standing";
    // The pistol's walk animation enables the bob while the player walks.
    player->TouchMove({0.0f, 1.0f});
    h.Steps(5);
    ASSERT_TRUE(bob->enabled());
    const float before = x.time();
    h.Steps(13);
    // 13 * 0.02 * 1.0 = 0.26, measured as a difference because the curve may already have run
    // during the five frames before.
    EXPECT_NEAR(x.time() - before, 13 * 0.02f * 1.0f, 1e-4f)
        << "frame time x speed x the pistol's multiplier";
    const engine::Vector3 at = bob->transform()->localPosition();
    EXPECT_NEAR(at.x, x.curve.Evaluate(x.time()) * x.amplitude, 1e-6f);
    // Without this the check of at.x would also hold for a flat curve or an amplitude of 0.
    EXPECT_NE(at.x, 0.0f);
    EXPECT_EQ(at.z, 0.0f);

    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    h.Steps(5);
    EXPECT_EQ(bob->transform()->localPosition(), at) << "only while playing";
}

TEST_F(PlayingTest, TheWeaponCameraSwaysToItsOffsetWhileWalkingAndReturnsWhenStanding)
{
    auto* sway = player->GetComponentInChildren<Vexmoor::PlayerWeaponCameraAnimation>(true);
    player->TouchMove({0.0f, 1.0f});
    h.Steps(60);
    engine::Transform* offset = sway->CameraOffsetTransform();
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset, player->CurrentWeapon()->SingleWeapon()->weaponCameraOffset.get());
    EXPECT_TRUE(sway->IsAnimationActive());
    EXPECT_NEAR(offset->localEulerAngles().y, settings->weaponCameraAnimation.offsetAngle, 0.05f);
    player->TouchMove({0.0f, 0.0f});
    h.Steps(100);
    EXPECT_FALSE(sway->IsAnimationActive());
    float yaw = offset->localEulerAngles().y;
    // A yaw a hair below zero can read as, say, 359.98. Folding the upper half of the circle down
    // makes that -0.02, which the check accepts.
    if (yaw > 180.0f) yaw -= 360.0f;
    EXPECT_NEAR(yaw, 0.0f, 0.05f);
}

// ---- Cursor ---------------------------------------------------------------------------------------

TEST(Cursor, TheControllerLocksAndHidesFreesAndShowsAndFreesTheCursorWhenItGoes)
{
    engine::testing::Harness h;
    Vexmoor::Player::CursorController::ApplyCursorState(Vexmoor::Player::CursorState::Lock);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked) << "without a controller too";
    engine::GameObject* object = engine::GameObject::Create("Cursor");
    auto* cursor = object->AddComponent<Vexmoor::Player::CursorController>();
    cursor->SetCursorState(Vexmoor::Player::CursorState::Unlock);
    EXPECT_EQ(cursor->getCursorState(), Vexmoor::Player::CursorState::Unlock);
    EXPECT_TRUE(engine::Cursor::visible());
    // The static call also has to reach the living controller; otherwise getCursorState() would
    // still answer Unlock from the call above.
    Vexmoor::Player::CursorController::ApplyCursorState(Vexmoor::Player::CursorState::Lock);
    EXPECT_EQ(cursor->getCursorState(), Vexmoor::Player::CursorState::Lock);
    EXPECT_FALSE(engine::Cursor::visible());
    // The cursor was locked just before and no step follows, so it can only have been freed by the
    // destruction of the controller itself.
    engine::DestroyImmediate(object);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::visible());
}

// ---- Animator state events ------------------------------------------------------------------------

TEST(AnimatorStateEvents, AStateIsReportedOnceAfterItsTransitionAndAgainAfterEachReturnOrActivation)
{
    engine::testing::Harness h;
    Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
    auto controller = std::make_unique<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    layer.name = "Base";
    for (const char* name : {"A", "B"}) {
        engine::AnimatorState state;
        state.name = name;
        state.clip.length = 1.0f;
        state.clip.loop = true;
        layer.stateMachine.states.push_back(state);
    }
    // The layer goes in as a copy, so its states have to be complete before this line, and Build()
    // comes after the layer is in.
    controller->layers.push_back(layer);
    controller->Build();
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->AddComponent<engine::Animator>()->SetController(controller.get());
    auto* callbacks = model->AddComponent<Vexmoor::AnimatorCallbacks>();
    std::vector<std::int32_t> reported;
    callbacks->OnStateChange().AddListener(
        [&reported](engine::AnimatorStateInfo state, int) { reported.push_back(state.fullPathHash); });
    h.Step();
    engine::Animator& animator = *model->GetComponent<engine::Animator>();
    engine::AnimatorTestDriver states(animator);
    states.SetFrozen(true);
    const std::int32_t a = animator.GetCurrentAnimatorStateInfo(0).fullPathHash;
    ASSERT_EQ(reported, std::vector<std::int32_t>{a});

    states.BeginTransition(0, "B");
    h.Steps(2);
    EXPECT_EQ(reported.size(), 1u) << "nothing during the transition";
    states.EndTransition(0);
    h.Steps(2);
    const std::int32_t b = animator.GetCurrentAnimatorStateInfo(0).fullPathHash;
    states.BeginTransition(0, "A");
    h.Step();
    states.EndTransition(0);
    h.Steps(2);
    // A state had two frames after its transition but appears once for each arrival. The second A
    // shows that a state seen before is reported again on return.
    EXPECT_EQ(reported, (std::vector<std::int32_t>{a, b, a}));

    // The state is still A, so only the switch off and on can bring the fourth report.
    model->SetActive(false);
    model->SetActive(true);
    h.Step();
    EXPECT_EQ(reported, (std::vector<std::int32_t>{a, b, a, a})) << "activation forgets the states";
}

// A listener that content binds to the state events.
class StateWatcher final : public Vexmoor::Script
{
public:
    void OnState(engine::AnimatorStateInfo state, int layer)
    {
        seen.emplace_back(state.shortNameHash, layer);
    }
    std::vector<std::pair<std::int32_t, int>> seen;
};

TEST(AnimatorStateEvents, ContentBindsListenersThatHearTheStateAndItsLayer)
{
    engine::testing::Harness h;
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    Vexmoor::RegisterGameTypes(registry);
    // The template names the component and its method as strings, so both are registered before it
    // is loaded.
    registry.RegisterComponent<StateWatcher>("StateWatcher");
    registry.RegisterMethod<StateWatcher>("OnState", &StateWatcher::OnState);
    const std::filesystem::path root = h.dataFolder() / "content";
    std::filesystem::create_directories(root / "animators");
    std::filesystem::create_directories(root / "templates");
    // The stream is a temporary, so it closes at the end of the statement and the file is complete
    // before anything loads it.
    std::ofstream(root / "animators/Two.asset.json", std::ios::binary) << R"({"type": "AnimatorController",
        "fields": {"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle"}]}}]}})";
    // The listeners find their targets by id: 2 is the StateWatcher on the child "Watcher", which
    // receives the event's own arguments; 3 is the child object "Lamp", whose SetActive gets the
    // fixed value false instead. One report reaches both.
    std::ofstream(root / "templates/Watched.template.json", std::ios::binary) << R"({"name": "Watched",
        "components": [{"type": "Animator", "fields": {"controller": "animators/Two.asset.json"}},
                       {"type": "AnimatorCallbacks", "fields": {"m_onStateChange": {"listeners": [
                           {"target": {"ref": 2}, "method": "OnState"},
                           {"target": {"ref": 3}, "method": "SetActive", "mode": "Bool", "boolArgument": false}]}}}],
        "children": [{"name": "Watcher", "components": [{"type": "StateWatcher", "id": 2}]},
                     {"name": "Lamp", "id": 3}]})";
    engine::AssetDatabase::Current().SetRoot(root);
    engine::GameObject* watched = engine::Instantiate(
        *engine::AssetDatabase::Current().Load<engine::Template>("templates/Watched.template.json"));
    auto* watcher = watched->transform()->Find("Watcher")->gameObject()->GetComponent<StateWatcher>();
    h.Steps(2);
    // Stops before the indexing below if nothing was heard. Two entries would mean that the second
    // step reported the same state again.
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_EQ(watcher->seen[0].first, engine::StringToHash("Idle"));
    EXPECT_EQ(watcher->seen[0].second, 0);
    EXPECT_FALSE(watched->transform()->Find("Lamp")->gameObject()->activeSelf());
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u);
}

} // namespace
} // namespace playertest
