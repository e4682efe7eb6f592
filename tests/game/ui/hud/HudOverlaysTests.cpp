/*
 * Checks what the HUD floats over the game world: speech bubbles, health bars and damage numbers.
 * The bubble tests write their own script into the story level and watch the manager's bubbles
 * while the steps run. The bar and the size formula are tested without a level. The damage numbers
 * are tested by a ray through the physics world, which hands a blow to whatever it hits; the
 * number that appears is then followed through its animation back to the pool and out again. The
 * managers are reached through their instances, which the tests ask for only after a level has
 * started.
 */
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IDamage.h"
#include "game/core/IHealthbarTarget.h"
#include "game/core/LanguageManager.h"
#include "game/core/LayersAndTags.h"
#include "game/level/FixedTarget.h"
#include "game/level/InnerFixedTarget.h"
#include "game/ui/hud/FeedbackTextsManager.h"
#include "game/ui/hud/FloatinDialogueSpawner.h"
#include "game/ui/hud/FloatingDialogue.h"
#include "game/ui/hud/FloatingDialogueManager.h"
#include "game/ui/hud/HealthBar.h"
#include "tests/engine/math/MathTestSupport.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using mathtest::Near;

using Vexmoor::FloatingDialogue;
using Vexmoor::FloatingDialogueManager;

// The speech bubbles over the characters of the sample story level, driven by its script's steps.
class FloatingDialogueTest : public PlayTest
{
protected:
    static constexpr const char* LINE = "language/Story Intro Miller.asset.json";

    // Replaces the script of the loaded level and keeps its other settings, so the scene and its
    // characters stay as they are.
    Vexmoor::LevelSettings& Story(std::vector<Vexmoor::LevelAction> actions)
    {
        auto* level =
            engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>("settings/levels/Story.asset.json");
        level->actions = std::move(actions);
        return *level;
    }
    // One builder serves the show, start and stop steps, which is why it fills both the single
    // target name and the list of names.
    static Vexmoor::LevelAction Step(Vexmoor::ActionType type)
    {
        Vexmoor::LevelAction action;
        action.type = type;
        action.objectName = "Lookout";
        action.objectNames = {"Lookout"};
        action.floatinDialogues = {engine::Ref<Vexmoor::LanguageKey>(Line(LINE))};
        action.floatinDialogeDuration = 2.0f;
        // Equal bounds leave just one possible delay, so the spawner's rhythm can be predicted.
        action.dialogueDelay = Vexmoor::MinMax(0.5f, 0.5f);
        action.floatingAllignment = engine::TextAlignment::Center;
        return action;
    }
    // Goes by the objects being active, not by their canvases, so a bubble hidden behind the
    // player still counts as in use.
    static std::vector<FloatingDialogue*> Shown()
    {
        std::vector<FloatingDialogue*> shown;
        for (const engine::Ref<FloatingDialogue>& bubble : FloatingDialogueManager::Instance()->dialogues())
            if (bubble && bubble->gameObject()->activeInHierarchy()) shown.push_back(bubble.get());
        return shown;
    }
    static std::string TextOf(FloatingDialogue& bubble)
    {
        return bubble.GetComponentInChildren<engine::Text>(true)->text();
    }
    static bool CanvasOn(FloatingDialogue& bubble)
    {
        return bubble.GetComponent<engine::Canvas>()->enabled();
    }
};

TEST_F(FloatingDialogueTest, AStepFloatsItsLineOverItsTargetForItsRealSecondsHiddenWhileBehindThePlayer)
{
    ASSERT_TRUE(StartLevel(Story({Step(Vexmoor::ActionType::ShowFloatinDialogue), Wait(1000.0f)})));
    ASSERT_TRUE(run->Until([] { return !Shown().empty(); }, 120)) << "the step floats its line";
    ASSERT_EQ(Shown().size(), 1u);
    FloatingDialogue& bubble = *Shown().front();
    EXPECT_EQ(TextOf(bubble), std::string(*Vexmoor::LanguageManager::GetText(Line(LINE))));
    EXPECT_EQ(bubble.target(), GameRun::Find("Lookout")->transform());

    // The target behind the player: the bubble's canvas goes off, and on again in front; its time goes on.
    engine::Transform* target = bubble.target();
    const engine::Vector3 player = Player().transform()->position();
    const engine::Vector3 forward = Player().transform()->forward();
    // Five units behind the player, then five in front. Each move needs a step before the bubble
    // reacts to it.
    target->SetPosition(player - forward * 5.0f);
    run->Step();
    EXPECT_FALSE(CanvasOn(bubble));
    target->SetPosition(player + forward * 5.0f);
    run->Step();
    EXPECT_TRUE(CanvasOn(bubble));

    // Real seconds: a paused game does not hold the bubble.
    engine::Time::SetTimeScale(0.0f);
    // The bubble lasts 2 s. On the scaled clock it would still be there, since that clock stands
    // still here.
    run->Seconds(2.1);
    EXPECT_TRUE(Shown().empty()) << "the line is gone after its two seconds";
    engine::Time::SetTimeScale(1.0f);

    // Three bubbles in use: a fourth line is dropped.
    FloatingDialogueManager& manager = *FloatingDialogueManager::Instance();
    // No bubble is in use at this point and no step runs between the calls, so none can expire to
    // make room for the fourth.
    for (int i = 0; i < 4; ++i)
        manager.Add(target, Line(LINE), 5.0f, false, engine::TextAlignment::Center);
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(FloatingDialogueTest, TheSpawnerFloatsALineAtOnceThenOneEachDelayUntilItsStopStep)
{
    Vexmoor::LevelAction start = Step(Vexmoor::ActionType::FloatinDialogueStart);
    // Shorter than the 0.5 s delay, so there is a gap between one line and the next. With the
    // builder's 2 s the lines would overlap and could not be counted apart.
    start.floatinDialogeDuration = 0.2f;
    ASSERT_TRUE(StartLevel(
        Story({start, Wait(3.0f), Step(Vexmoor::ActionType::FloatinDialogueStop), Wait(1000.0f)})));
    // Count the lines the spawner floats while the level plays.
    int lines = 0;
    // A line is counted only on the change from no bubble to a bubble, not in each frame that
    // shows one.
    bool wasShown = false;
    const auto count = [&] {
        const bool shown = !Shown().empty();
        if (shown && !wasShown) ++lines;
        wasShown = shown;
    };
    // Five seconds at 60 frames each: about three with the spawner running, and the rest to see
    // that it stays silent.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        count();
        run->Step();
    }
    // At once, then every 0.5 s for about three seconds, then nothing.
    EXPECT_GE(lines, 5);
    // Lines at 0, 0.5 and so on up to 3 s would make seven; the bounds leave room for a few frames
    // of drift at either end.
    EXPECT_LE(lines, 8);
    EXPECT_TRUE(Shown().empty()) << "nothing after the stop step";
}

// ---- Health bars and damage numbers -----------------------------------------------------------------

class Door final : public Vexmoor::Script, public virtual Vexmoor::IHealthbarTarget
{
public:
    // With the bounds 0 and 200 this fills a quarter of the bar.
    float health = 50.0f;
    float MaxHealth() const override { return 200.0f; }
    float Health() const override { return health; }
    float MinHealth() const override { return 0.0f; }
};

TEST(HealthBarTest, TheBarFollowsItsTargetsHealthBetweenItsBounds)
{
    engine::testing::Harness h;
    engine::GameObject* door = engine::GameObject::Create("Door");
    Door* target = door->AddComponent<Door>();
    engine::GameObject* bar = engine::GameObject::Create("Bar");
    auto* image = bar->AddComponent<engine::Image>();
    // Starts full, so the quarter measured below can only have come from the health bar.
    image->SetFillAmount(1.0f);
    auto* health = bar->AddComponent<Vexmoor::HealthBar>();
    health->SetRenderer(image);
    // The bar is given the object, not the component, and reads the health from the target it
    // carries.
    health->SetTarget(door);
    // The bar takes the health over once per frame, so a change shows only after a step.
    h.Step();
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    // 300 of 200 would fill the bar one and a half times.
    target->health = 300.0f;
    h.Step();
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << "clamped to 0..1";
    // Works at once, without a step, and with bounds of its own: -20 lies 20 above -40 in a range
    // of 40, which gives one half.
    health->Set(-20.0f, Vexmoor::MinMax(-40.0f, 0.0f));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
}

TEST(FeedbackTextTest, TheSizeAndTheRiseFollowTheDistanceToThePlayer)
{
    struct Case
    {
        float distance;
        float size;
        float rise;
    };
    // Distances 1 and 2 give the same size and rise, which pins down the lower limit of both.
    const std::vector<Case> cases = {
        {4.0f, 4.03888f, 1.0f}, {3.0f, 2.47f, 0.8f},   {2.0f, 1.0f, 0.4f},
        {1.0f, 1.0f, 0.4f},     {14.4f, 4.588f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(Vexmoor::FeedbackText::FontSizeAt(c.distance), c.size, 1e-4f);
        // The rise factor matters only up to this distance; farther away a number rises in full,
        // so the last value of a farther case is not compared.
        if (c.distance <= Vexmoor::FeedbackText::NEAR_DISTANCE) {
            EXPECT_NEAR(Vexmoor::FeedbackText::RiseFactorAt(c.distance), c.rise, 1e-5f);
        }
    }
}

// ---- Damage numbers in play -------------------------------------------------------------------------

// A shot's blow at a point, travelling along a direction.
class Shot final : public Vexmoor::IDamage
{
public:
    Shot(const engine::Vector3& position, const engine::Vector3& direction)
        : m_position(position), m_direction(direction)
    {
    }
    Vexmoor::DamageType GetDamageType() const override { return Vexmoor::DamageType::Raycast; }
    // The same for each shot, so the +10 and +5 seen below come from where the shot lands.
    float GetDamage(const Vexmoor::IMortal&) const override { return 10.0f; }
    engine::Vector3 GetPositon() const override { return m_position; }
    engine::Vector3 GetDirection() const override { return m_direction; }
    // No strength, so the blow does not push what it hits.
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override
    {
        return Vexmoor::Force(0.0f, m_direction, engine::ForceMode::Impulse, false);
    }
    Vexmoor::Script* GetAggressor() const override { return nullptr; }

private:
    engine::Vector3 m_position;
    engine::Vector3 m_direction;
};

// The sample shooting range played with the real HUD, whose scene holds the damage numbers.
class DamageNumberTest : public PlayTest
{
protected:
    // The Hud scene holds the manager, so a level has to be running; the test checks the instance
    // for null before its first use.
    static Vexmoor::FeedbackTextsManager& Numbers() { return *Vexmoor::FeedbackTextsManager::Instance(); }
    // The pop-up target of that name, or null.
    static Vexmoor::FixedTarget* Target(std::string_view name)
    {
        // The first target with the name wins, so names have to be unique within the scene.
        for (Vexmoor::FixedTarget* target : engine::FindObjectsOfType<Vexmoor::FixedTarget>())
            if (target->gameObject()->name() == name) return target;
        return nullptr;
    }
    // The inner zone marks the centre of the target's face, and a shot at it scores the full
    // points.
    static engine::Transform& Zone(Vexmoor::FixedTarget& target)
    {
        return *target.GetComponentInChildren<Vexmoor::InnerFixedTarget>()->transform();
    }
    // A shot from the player's eyes at the point, through the physics world; answers its direction.
    static engine::Vector3 ShootAt(const engine::Vector3& point)
    {
        // The player's position is taken as the ground point, with the eyes 1.6 above it.
        const engine::Vector3 eyes = Player().transform()->position() + engine::Vector3(0, 1.6f, 0);
        const engine::Vector3 direction = (point - eyes).normalized();
        engine::RaycastHit hit;
        // The function answers a value, so it can't use fatal assertions. It records the failure
        // and then checks for null itself before going on.
        EXPECT_TRUE(
            engine::Physics::Raycast(eyes, direction, hit, 100.0f, Vexmoor::LayersAndTags::Mask::RAYCAST));
        if (hit.collider == nullptr) return direction;
        auto* attackable = hit.collider->GetComponent<Vexmoor::IAttackable>();
        EXPECT_NE(attackable, nullptr) << "the shot hits a target's face";
        if (attackable != nullptr) attackable->ApplyDamage(Shot(hit.point, direction));
        return direction;
    }
    // The numbers being shown.
    static std::vector<Vexmoor::FeedbackText*> Shown()
    {
        std::vector<Vexmoor::FeedbackText*> shown;
        // The pool visits its free copies too, and only the active ones are on screen.
        Numbers().pool()->ForEach([&](Vexmoor::FeedbackText& number) {
            if (number.gameObject()->activeInHierarchy()) shown.push_back(&number);
        });
        return shown;
    }
    static float DistanceToPlayer(const Vexmoor::FeedbackText& number)
    {
        // Measured to the player's position and not to the eyes, as the number's own distance is.
        return engine::Vector3::Distance(number.transform()->position(), Player().transform()->position());
    }
    static engine::Animator& AnimatorOf(Vexmoor::FeedbackText& number)
    {
        return *number.text()->GetComponent<engine::Animator>();
    }
    // The height its rise-and-fade clip gives the text now.
    static float ClipRise(Vexmoor::FeedbackText& number)
    {
        // The expected height is read from the clip's own curve at its current time, so the test
        // keeps working if the clip is changed.
        const engine::Animation::State& state =
            *number.text()->GetComponent<engine::Animation>()->GetState("Feedback Text");
        for (const engine::AnimationCurveBinding& binding : state.clip->curves)
            if (binding.field == "anchoredPosition") return binding.curveY.Evaluate(state.time);
        // Reached only if no curve moves the text; the test is marked as failed but runs on with
        // 0.
        ADD_FAILURE() << "the clip does not raise the text";
        return 0.0f;
    }
    static float Alpha(Vexmoor::FeedbackText& number)
    {
        return number.text()->GetComponent<engine::CanvasGroup>()->alpha();
    }
};

TEST_F(DamageNumberTest, AHitShowsItsPointsAtTheTargetUntilItsAnimationReturnsItToThePoolFresh)
{
    auto* level = engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(
        "settings/levels/Practice Range.asset.json");
    ASSERT_TRUE(StartLevel(*level));
    ASSERT_NE(Vexmoor::FeedbackTextsManager::Instance(), nullptr) << "the Hud scene holds the numbers";
    ASSERT_NE(Numbers().pool(), nullptr) << "the manager has its template";
    EXPECT_EQ(Numbers().pool()->Count(), Vexmoor::FeedbackTextsManager::DEFAULT_START_SIZE);
    EXPECT_TRUE(Shown().empty());

    // The first target, hit in its centre from the far end of the range.
    ASSERT_NE(Target("Target A"), nullptr);
    Vexmoor::FixedTarget& first = *Target("Target A");
    // The target has to be up before the shot.
    ASSERT_TRUE(run->Until([&] { return first.IsTargetActive(); }, 600)) << "the first target rises";
    const engine::Vector3 firstZone = Zone(first).position();
    const engine::Vector3 firstDirection = ShootAt(firstZone);
    ASSERT_EQ(Shown().size(), 1u) << "the hit shows a number";
    Vexmoor::FeedbackText& number = *Shown().front();
    EXPECT_EQ(&number, Numbers().pool()->Get(0));
    EXPECT_EQ(number.text()->text(), "+10");
    // The number stands 0.8 above the zone and faces along the shot, away from the shooter.
    EXPECT_TRUE(Near(number.transform()->position(), firstZone + engine::Vector3(0, 0.8f, 0)));
    EXPECT_TRUE(Near(number.transform()->forward(), firstDirection));
    // Taken from the number's raised place, not from the target, since size and rise are worked
    // out from there.
    const float far = DistanceToPlayer(number);
    ASSERT_GT(far, Vexmoor::FeedbackText::NEAR_DISTANCE);
    EXPECT_FLOAT_EQ(number.playerDist(), far);
    EXPECT_FLOAT_EQ(number.text()->fontSize(), Vexmoor::FeedbackText::FontSizeAt(far));
    EXPECT_EQ(number.text()->transform()->localScale(), engine::Vector3::zero()) << "its animation grows it";

    // Its animation grows it, raises it and fades it, then its last state puts it back in the pool.
    run->Seconds(0.5);
    ASSERT_TRUE(number.gameObject()->activeInHierarchy());
    EXPECT_NEAR(number.text()->transform()->localScale().y, 1.0f, 1e-4f);
    EXPECT_GT(ClipRise(number), 0.3f);
    // This far away the factor is 1, so the text is exactly as high as the clip says.
    EXPECT_NEAR(number.text()->transform()->localPosition().y, ClipRise(number), 1e-4f)
        << "far from the player it rises in full";
    EXPECT_TRUE(AnimatorOf(number).GetCurrentAnimatorStateInfo(0).IsName("Flying Fade In"));
    ASSERT_TRUE(run->Until([&] { return !number.gameObject()->activeInHierarchy(); }, 60))
        << "the number goes back to the pool after its animation";
    EXPECT_LT(Alpha(number), 0.1f) << "faded out";
    // The copy went back into the pool: none was destroyed and none was added.
    EXPECT_EQ(Numbers().pool()->Count(), Vexmoor::FeedbackTextsManager::DEFAULT_START_SIZE);

    // The next number, shot off the centre of the next target from close by, is the same copy, fresh.
    ASSERT_NE(Target("Target B"), nullptr);
    Vexmoor::FixedTarget& second = *Target("Target B");
    ASSERT_TRUE(second.IsTargetActive()) << "the next order rose once the first target was hit";
    const engine::Vector3 secondZone = Zone(second).position();
    // The player now stands 2.5 in front of the zone and 1.2 below it. With the number 0.8 above
    // the zone, the distance is about 3.2, which is on the near side of the limit.
    Player().transform()->SetPosition(secondZone + engine::Vector3(0, -1.2f, -2.5f));
    run->Step();
    // A quarter of a unit to the side still hits the target but misses its centre, hence the +5.
    ShootAt(secondZone + engine::Vector3(0.25f, 0, 0));
    ASSERT_EQ(Shown().size(), 1u);
    // The same copy is used again, so anything left over from its first life would show in the
    // checks that follow.
    ASSERT_EQ(Shown().front(), &number) << "the first free copy";
    EXPECT_EQ(number.text()->text(), "+5");
    const float near = DistanceToPlayer(number);
    ASSERT_LT(near, Vexmoor::FeedbackText::NEAR_DISTANCE);
    EXPECT_FLOAT_EQ(number.playerDist(), near);
    EXPECT_FLOAT_EQ(number.text()->fontSize(), Vexmoor::FeedbackText::FontSizeAt(near));
    EXPECT_EQ(number.text()->transform()->localScale(), engine::Vector3::zero());
    // The animator needs one step to start over before its state and time mean anything.
    run->Step();
    const engine::AnimatorStateInfo state = AnimatorOf(number).GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Flying Fade In")) << "its animator starts over";
    EXPECT_LT(state.normalizedTime, 0.1f);
    EXPECT_NEAR(Alpha(number), 1.0f, 1e-4f) << "not faded from its last life";
    EXPECT_LT(number.text()->transform()->localPosition().y, 0.05f) << "risen from the start again";
    // Close to the player its rise is flattened.
    run->Seconds(0.5);
    ASSERT_TRUE(number.gameObject()->activeInHierarchy());
    // The curve gives the full height, and the factor for this distance scales it down.
    EXPECT_NEAR(number.text()->transform()->localPosition().y,
                ClipRise(number) * Vexmoor::FeedbackText::RiseFactorAt(near), 1e-4f);
    // With a factor close to 1 the check before this would also pass for a rise that was not
    // flattened at all.
    EXPECT_LT(Vexmoor::FeedbackText::RiseFactorAt(near), 0.9f);
}

} // namespace
} // namespace hudtest
