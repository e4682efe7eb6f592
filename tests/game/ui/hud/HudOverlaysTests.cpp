#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IHealthbarTarget.h"
#include "game/core/LanguageManager.h"
#include "game/ui/hud/FeedbackTextsManager.h"
#include "game/ui/hud/FloatinDialogueSpawner.h"
#include "game/ui/hud/FloatingDialogue.h"
#include "game/ui/hud/FloatingDialogueManager.h"
#include "game/ui/hud/HealthBar.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using Vexmoor::FloatingDialogue;
using Vexmoor::FloatingDialogueManager;

// The speech bubbles over the characters of the sample story level, driven by its script's steps.
class FloatingDialogueTest : public PlayTest
{
protected:
    static constexpr const char* LINE = "language/Story Intro Miller.asset.json";

    Vexmoor::LevelSettings& Story(std::vector<Vexmoor::LevelAction> actions)
    {
        auto* level =
            engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>("settings/levels/Story.asset.json");
        level->actions = std::move(actions);
        return *level;
    }
    static Vexmoor::LevelAction Step(Vexmoor::ActionType type)
    {
        Vexmoor::LevelAction action;
        action.type = type;
        action.objectName = "Lookout";
        action.objectNames = {"Lookout"};
        action.floatinDialogues = {engine::Ref<Vexmoor::LanguageKey>(Line(LINE))};
        action.floatinDialogeDuration = 2.0f;
        action.dialogueDelay = Vexmoor::MinMax(0.5f, 0.5f);
        action.floatingAllignment = engine::TextAlignment::Center;
        return action;
    }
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
    ASSERT_TRUE(run->StartLevel(Story({Step(Vexmoor::ActionType::ShowFloatinDialogue), Wait(1000.0f)})));
    ASSERT_TRUE(run->Until([] { return !Shown().empty(); }, 120)) << "the step floats its line";
    ASSERT_EQ(Shown().size(), 1u);
    FloatingDialogue& bubble = *Shown().front();
    EXPECT_EQ(TextOf(bubble), std::string(*Vexmoor::LanguageManager::GetText(Line(LINE))));
    EXPECT_EQ(bubble.target(), Find("Lookout")->transform());

    // The target behind the player: the bubble's canvas goes off, and on again in front; its time goes on.
    engine::Transform* target = bubble.target();
    const engine::Vector3 player = Player().transform()->position();
    const engine::Vector3 forward = Player().transform()->forward();
    target->SetPosition(player - forward * 5.0f);
    run->Step();
    EXPECT_FALSE(CanvasOn(bubble));
    target->SetPosition(player + forward * 5.0f);
    run->Step();
    EXPECT_TRUE(CanvasOn(bubble));

    // Real seconds: a paused game does not hold the bubble.
    engine::Time::SetTimeScale(0.0f);
    run->Seconds(2.1);
    EXPECT_TRUE(Shown().empty()) << "the line is gone after its two seconds";
    engine::Time::SetTimeScale(1.0f);

    // Three bubbles in use: a fourth line is dropped.
    FloatingDialogueManager& manager = *FloatingDialogueManager::Instance();
    for (int i = 0; i < 4; ++i)
        manager.Add(target, Line(LINE), 5.0f, false, engine::TextAlignment::Center);
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(FloatingDialogueTest, TheSpawnerFloatsALineAtOnceThenOneEachDelayUntilItsStopStep)
{
    Vexmoor::LevelAction start = Step(Vexmoor::ActionType::FloatinDialogueStart);
    start.floatinDialogeDuration = 0.2f;
    ASSERT_TRUE(run->StartLevel(
        Story({start, Wait(3.0f), Step(Vexmoor::ActionType::FloatinDialogueStop), Wait(1000.0f)})));
    // Count the lines the spawner floats while the level plays.
    int lines = 0;
    bool wasShown = false;
    const auto count = [&] {
        const bool shown = !Shown().empty();
        if (shown && !wasShown) ++lines;
        wasShown = shown;
    };
    for (int frame = 0; frame < 60 * 5; ++frame) {
        count();
        run->Step();
    }
    // At once, then every 0.5 s for about three seconds, then nothing.
    EXPECT_GE(lines, 5);
    EXPECT_LE(lines, 8);
    EXPECT_TRUE(Shown().empty()) << "nothing after the stop step";
}

// ---- Health bars and damage numbers -----------------------------------------------------------------

class Door final : public Vexmoor::Script, public virtual Vexmoor::IHealthbarTarget
{
public:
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
    image->SetFillAmount(1.0f);
    auto* health = bar->AddComponent<Vexmoor::HealthBar>();
    health->SetRenderer(image);
    health->SetTarget(door);
    h.Step();
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    target->health = 300.0f;
    h.Step();
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << "clamped to 0..1";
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
    const std::vector<Case> cases = {
        {4.0f, 4.03888f, 1.0f}, {3.0f, 2.47f, 0.8f},   {2.0f, 1.0f, 0.4f},
        {1.0f, 1.0f, 0.4f},     {14.4f, 4.588f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(Vexmoor::FeedbackText::FontSizeAt(c.distance), c.size, 1e-4f);
        if (c.distance <= Vexmoor::FeedbackText::NEAR_DISTANCE) {
            EXPECT_NEAR(Vexmoor::FeedbackText::RiseFactorAt(c.distance), c.rise, 1e-5f);
        }
    }
}

} // namespace
} // namespace hudtest
