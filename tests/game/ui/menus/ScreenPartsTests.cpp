/*
 * Tests single parts of the screens on a bare harness, without the whole game: the boot progress
 * bar and screen, the noise shader controllers and the talking portraits. Each test builds its
 * objects by hand, wires their components and then steps the harness frame by frame, since
 * materials, animations and queued tasks move on with the frames. The fixtures build on each
 * other: the base one registers the game types and sets the language, the derived ones add a
 * source material or a complete portrait slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameBoot.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/data/GameData.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/LS_CharacterController.h"
#include "game/ui/menus/LS_NoiseShader.h"
#include "game/ui/menus/ProgressBar.h"

namespace {

using Vexmoor::ProgressBar;
namespace LS = Vexmoor::UI::LevelSelector;

class ScreenParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Types and language come first, so that they are in place before a test adds components
        // or reads a text in English.
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        engine::GameObject::Create("Language")->AddComponent<Vexmoor::LanguageManager>();
        Vexmoor::LanguageManager::ChangeLanguage(Vexmoor::SystemLanguage::English);
    }
    static engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr)
    {
        engine::GameObject* object = engine::GameObject::CreateWithRect(name);
        if (parent != nullptr) object->transform()->SetParent(parent->transform(), false);
        return object;
    }
    // Makes a key with an English text and keeps it for the length of the test. The list holds
    // pointers, so the addresses handed out stay valid when it grows.
    Vexmoor::LanguageKey* Key(const std::string& text)
    {
        m_keys.push_back(std::make_unique<Vexmoor::LanguageKey>());
        m_keys.back()->SetText(Vexmoor::SystemLanguage::English, text);
        return m_keys.back().get();
    }

    engine::testing::Harness h;

private:
    std::vector<std::unique_ptr<Vexmoor::LanguageKey>> m_keys;
};

// ---- the boot screen ------------------------------------------------------------------------------

TEST_F(ScreenParts, TheProgressBarShowsItsFractionInWholePercentAndCountsWholeSteps)
{
    engine::GameObject* object = Object("Bar");
    auto* fill = object->AddComponent<engine::Image>();
    auto* label = Object("Label", object)->AddComponent<engine::Text>();
    auto* bar = object->AddComponent<ProgressBar>();
    bar->SetTargets(fill, label);
    struct Case
    {
        int steps;
        float value;
        const char* label;
        float fraction;
        int step;
    };
    // The value is divided by the steps and limited to 0..1, so 3 of 1 gives 1 and -2 gives 0. The
    // percent is cut, not rounded, and has at least two digits: 3 of 8 is 0.375 and shows "37 %",
    // 4.9 of 8 is 0.6125 and shows "61 %". The step drops the fraction too, so 4.9 counts as 4.
    const Case cases[] = {
        {1, 0.5f, "50 %", 0.5f, 0},    {1, 3.0f, "100 %", 1.0f, 1},  {1, 0.05f, "05 %", 0.05f, 0},
        {1, -2.0f, "00 %", 0.0f, 0},   {8, 3.0f, "37 %", 0.375f, 3}, {8, 4.0f, "50 %", 0.5f, 4},
        {8, 4.9f, "61 %", 0.6125f, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.value << " of " << test.steps);
        bar->SetStepts(test.steps);
        bar->SetProgress(test.value);
        EXPECT_EQ(label->text(), test.label);
        EXPECT_FLOAT_EQ(bar->Progress(), test.fraction);
        EXPECT_FLOAT_EQ(fill->fillAmount(), test.fraction);
        EXPECT_EQ(bar->CurrentStep(), test.step);
    }
}

TEST_F(ScreenParts, ABootScreenWithoutTheServicesStopsNamingWhatIsMissing)
{
    // With the acceptance already stored, the boot screen does not wait at the policy question and
    // gets as far as looking for the services.
    Vexmoor::Data::GameData::SetAcceptPrivacyPolice(true);
    auto* boot = Object("Boot Screen")->AddComponent<Vexmoor::IntroMenu>();
    h.Steps(3);
    EXPECT_EQ(boot->Error(), "no ServicesManager among the persistent managers");
    bool logged = false;
    for (const std::string& error : h.log().messages(engine::LogType::Error))
        logged = logged || error.find("no ServicesManager") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- noise shader effects -------------------------------------------------------------------------

class NoiseShaders : public ScreenParts
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so it has to call it; otherwise the game types
        // and the language would not be set up.
        ScreenParts::SetUp();
        source.SetShaderName("UI/Noise");
    }
    // Target and source are set after the component is added, so the tests step at least one frame
    // before they look at the material. A null target is allowed and leaves the controller without
    // a material.
    LS::LS_NoiseImageShaderController* Controller(engine::GameObject* parent, engine::Image* target)
    {
        auto* controller = Object("Controller", parent)->AddComponent<LS::LS_NoiseImageShaderController>();
        controller->SetTarget(target);
        controller->SetSourceMaterial(&source);
        return controller;
    }
    static float Amplitude(const engine::Material* material) { return material->GetFloat("_Amplitude"); }

    // Shared by the controllers of a test, which is why they must write into copies and leave this
    // one without their properties.
    engine::Material source;
};

TEST_F(NoiseShaders, AControllerWritesItsValuesIntoTheElementsOwnCopyAndGivesItBackWhenReplaced)
{
    auto* image = Object("Screen")->AddComponent<engine::Image>();
    auto* controller = Controller(nullptr, image);
    h.Step();
    engine::Material* copy = controller->CurrentMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source) << "each element draws with its own copy";
    EXPECT_EQ(image->material(), copy);
    // The test sets no values, so these are the ones a controller starts with.
    EXPECT_EQ(copy->GetInt("_Octaves"), 7);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Lacunarity"), 3.99f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_SpeedAnimatedNoise"), 10.16f);
    EXPECT_FALSE(source.HasProperty("_Octaves")) << "the source is left as it is";

    // Stands for other code that puts its own material on the element. The controller has to
    // notice this in its next frame and put back the same copy, not make a second one.
    engine::Material other;
    image->SetMaterial(&other);
    h.Step();
    EXPECT_EQ(image->material(), copy) << "the copy comes back in the next frame";
    EXPECT_EQ(controller->CurrentMaterial(), copy) << "made once";
}

TEST_F(NoiseShaders, AControllerWithoutATargetDoesNothing)
{
    auto* controller = Controller(nullptr, nullptr);
    h.Steps(2);
    EXPECT_EQ(controller->CurrentMaterial(), nullptr);
}

TEST_F(NoiseShaders, AGroupsChangeReachesItsChildrensMaterialsWithinTwoFrames)
{
    engine::GameObject* group = Object("Group");
    auto* first = Object("First", group)->AddComponent<engine::Image>();
    auto* second = Object("Second", group)->AddComponent<engine::Image>();
    Controller(group, first);
    Controller(group, second);
    auto* shader = group->AddComponent<LS::LS_NoiseGroupShader>();
    EXPECT_EQ(shader->GetShaders().size(), 3u) << "its children and itself";
    h.Step();
    shader->SetAmplitude(6.5f);
    // The value has two stages to pass, from the group to its child controllers and from each of
    // them into its material, so the test allows two frames.
    h.Steps(2);
    for (engine::Image* image : {first, second})
        EXPECT_FLOAT_EQ(Amplitude(dynamic_cast<engine::Material*>(image->material())), 6.5f);
}

TEST_F(NoiseShaders, TheIntrosStartAnimationPutsItsValuesOnItsTargetAndDoesNothingWithoutOne)
{
    auto* group = Object("Group")->AddComponent<LS::LS_NoiseGroupShader>();
    auto* start = Object("Start")->AddComponent<LS::LS_NoiseShaderStartAnimation>();
    start->SetAmplitude(9.0f);
    start->SetOctaves(3);
    // This controller has no parent, so the group does not reach it as a child. Apply hands it the
    // group's values by hand, and the next frame writes them into its material, where the test can
    // read them.
    auto* controller = Controller(nullptr, Object("Image")->AddComponent<engine::Image>());
    static_cast<LS::IStartAnimation*>(start)->Initialize();
    group->Apply(*controller);
    h.Step();
    EXPECT_FLOAT_EQ(Amplitude(controller->CurrentMaterial()), 2.97f) << "no target: nothing changed";

    // The same calls as before, now with a target: Initialize puts 9.0 and 3 on the group, and
    // Apply carries them on to the controller.
    start->SetTarget(group);
    static_cast<LS::IStartAnimation*>(start)->Initialize();
    group->Apply(*controller);
    h.Step();
    EXPECT_FLOAT_EQ(Amplitude(controller->CurrentMaterial()), 9.0f);
    EXPECT_EQ(controller->CurrentMaterial()->GetInt("_Octaves"), 3);
}

TEST_F(NoiseShaders, TheAnimatedNoiseGetsItsSpritesRectangleAndARealTimeClock)
{
    engine::GameObject* object = Object("Noise");
    // The object stays inactive while it is wired, so that the component finds its target and
    // sprite when it is switched on. The material is expected right then, without a frame in
    // between.
    object->SetActive(false);
    auto* image = object->AddComponent<engine::Image>();
    // The shader gets the rectangle as shares of the texture: x 64 / 512 = 0.125, y 32 / 256 =
    // 0.125, width 128 / 512 = 0.25 and height 64 / 256 = 0.25.
    engine::Sprite sprite(engine::Rect(64, 32, 128, 64), engine::Vector2(512, 256));
    image->SetSprite(&sprite);
    auto* noise = object->AddComponent<Vexmoor::AnimatedNoiseController>();
    noise->SetTarget(image);
    object->SetActive(true);
    ASSERT_NE(noise->material(), nullptr);
    EXPECT_EQ(image->material(), noise->material());
    const engine::Vector4 rect = noise->material()->GetVector(Vexmoor::AnimatedNoiseController::RECT_ID);
    EXPECT_FLOAT_EQ(rect.x, 0.125f);
    EXPECT_FLOAT_EQ(rect.y, 0.125f);
    EXPECT_FLOAT_EQ(rect.z, 0.25f);
    EXPECT_FLOAT_EQ(rect.w, 0.25f);
    // At time scale 0 the game clock stands still, so the 0.2 s below, ten frames of 0.02 s, can
    // come from real time alone.
    engine::Time::SetTimeScale(0.0f);
    h.Steps(10);
    EXPECT_NEAR(noise->material()->GetFloat(Vexmoor::AnimatedNoiseController::ANIMATED_TIME_ID), 0.2f, 1e-4f)
        << "real time, while the game's stands still";
}

// ---- talking portraits ----------------------------------------------------------------------------

// A portrait slot: two characters, each with a small (0..100) and a large (101..200) bubble; the slot
// slides in 0.3 s and out 0.2 s, a bubble opens in 0.25 s and closes in 0.1 s.
class Portraits : public ScreenParts
{
protected:
    void SetUp() override
    {
        ScreenParts::SetUp();
        engine::GameObject* slotObject = Object("Slot");
        // The slot is built while inactive and switched on at the end, so that its controller
        // comes alive with the characters, bubbles and slide animation already in place.
        slotObject->SetActive(false);
        for (engine::Sprite* portrait : {&miller, &soldier}) {
            engine::GameObject* character = Object(portrait == &miller ? "Miller" : "Soldier", slotObject);
            auto* image = character->AddComponent<engine::Image>();
            image->SetSprite(portrait);
            for (int size = 0; size < 2; ++size) {
                engine::GameObject* bubble =
                    Object(character->name() + " Bubble " + std::to_string(size), character);
                // BubbleText finds the text by this name, the bubble's own name followed by "
                // Text", for example "Miller Bubble 0 Text".
                Object(bubble->name() + " Text", bubble)->AddComponent<engine::Text>();
                auto* animation = bubble->AddComponent<LS::DialogueAnimation>();
                animation->show().duration = 0.25f;
                animation->hide() = LS::DialogueAnimationData{};
                animation->hide().scale = engine::Vector3::zero();
                animation->hide().duration = 0.1f;
                // The two ranges meet without a gap or overlap, so a length from 0 to 200 fits
                // exactly one of the two bubbles.
                bubble->AddComponent<LS::LS_DialogueControler>()->SetLimits(size == 0 ? 0 : 101,
                                                                            size == 0 ? 100 : 200);
                // Bubbles and characters start switched off. It is the slot's tasks that turn them
                // on, which is what the Active checks look for.
                bubble->SetActive(false);
            }
            character->AddComponent<LS::LS_Character>()->SetPortrait(image);
            character->SetActive(false);
        }
        auto* slide = slotObject->AddComponent<LS::LS_CharacterAnimation>();
        slide->SetTarget(slotObject->transform());
        slide->show().position = engine::Vector3(0, 0, 0);
        slide->show().duration = 0.3f;
        slide->hide().position = engine::Vector3(-600, 0, 0);
        slide->hide().duration = 0.2f;
        slot = slotObject->AddComponent<LS::LS_CharacterController>();
        slotObject->SetActive(true);
    }
    // Runs until the queue is empty; answers the frames it took.
    int Settle()
    {
        int frames = 0;
        // The limit of 500 frames, 10 s at 0.02 s each, ends the loop if a task never finishes;
        // the checks after it then fail instead of the test hanging.
        while (slot->taskCount() > 0 && frames < 500) {
            h.Step();
            ++frames;
        }
        return frames;
    }
    // Searches inactive objects as well and reads the object's own flag, not its parents'. An
    // unknown name also answers false, so a name must match the ones built in SetUp.
    static bool Active(const char* name)
    {
        for (engine::Transform* transform : engine::FindObjectsOfType<engine::Transform>(true))
            if (transform->gameObject()->name() == name) return transform->gameObject()->activeSelf();
        return false;
    }
    static std::string BubbleText(const char* bubble)
    {
        for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true))
            if (text->gameObject()->name() == std::string(bubble) + " Text") return text->text();
        return "";
    }

    engine::Sprite miller{engine::Rect(0, 0, 64, 64), engine::Vector2(128, 64)};
    engine::Sprite soldier{engine::Rect(64, 0, 64, 64), engine::Vector2(128, 64)};
    LS::LS_CharacterController* slot = nullptr;
};

TEST_F(Portraits, TheSameCharacterAgainClosesItsBubbleAndOpensItWithTheNewTextThePortraitStaying)
{
    slot->SetDialogue(&miller, Key("Hello."));
    Settle();
    ASSERT_TRUE(Active("Miller"));
    ASSERT_TRUE(Active("Miller Bubble 0"));
    EXPECT_EQ(BubbleText("Miller Bubble 0"), "Hello.");

    slot->SetDialogue(&miller, Key("Over here."));
    // The first two tasks close the bubble and the last four open it again with the new text. No
    // character task is queued, which is why the portrait can stay.
    EXPECT_EQ(slot->TaskNames(),
              (std::vector<std::string>{"AnimationTask", "ChangeDialogueState", "ChangeDialogueState",
                                        "ChangeDialogueText", "ChangeDialogueReference", "AnimationTask"}));
    bool portraitStayed = true;
    while (slot->taskCount() > 0) {
        // Looked at after every frame, because a portrait switched off and on again would pass a
        // check made at the end.
        h.Step();
        portraitStayed = portraitStayed && Active("Miller");
    }
    EXPECT_TRUE(portraitStayed);
    EXPECT_EQ(BubbleText("Miller Bubble 0"), "Over here.");
    EXPECT_TRUE(Active("Miller Bubble 0"));
}

TEST_F(Portraits, AnotherCharacterSlidesOutTheFirstThenInWithItsBubbleEachStepWaitingItsAnimation)
{
    slot->SetDialogue(&miller, Key("Hello."));
    Settle();
    // 150 characters are too many for the small bubble and fall into 101..200, so the large one,
    // Bubble 1, has to open.
    const std::string longLine(150, 'x');
    slot->SetDialogue(&soldier, Key(longLine));
    // The old bubble is switched off without a closing animation. Then the slot slides out, the
    // character is exchanged while it is out of view, the slot slides in, and last the new bubble
    // gets its text and opens.
    EXPECT_EQ(slot->TaskNames(),
              (std::vector<std::string>{"ChangeDialogueState", "AnimationTask", "ChangeCharacterState",
                                        "ChangeCharacterReference", "ChangeCharacterState", "AnimationTask",
                                        "ChangeDialogueState", "ChangeDialogueText",
                                        "ChangeDialogueReference", "AnimationTask"}));
    h.Step();
    EXPECT_FALSE(Active("Miller Bubble 0")) << "the bubble goes first";
    EXPECT_TRUE(Active("Miller")) << "then the slot slides out, 0.2 s";
    // Nine frames have now passed, 0.18 s, just short of the 0.2 s the slide out takes, so the
    // characters must not have been exchanged yet.
    h.Steps(8);
    EXPECT_TRUE(Active("Miller"));
    EXPECT_FALSE(Active("Soldier"));
    // The nine frames stepped above are not in this count, so the checks below add them. The
    // animations take 0.75 s together, 37.5 frames, which makes 38 the least possible.
    const int frames = Settle();
    EXPECT_FALSE(Active("Miller"));
    EXPECT_TRUE(Active("Soldier"));
    EXPECT_TRUE(Active("Soldier Bubble 1")) << "the bubble that holds 150 characters";
    EXPECT_EQ(BubbleText("Soldier Bubble 1"), longLine);
    EXPECT_EQ(slot->currentCharacter()->GetIcon(), &soldier);
    // 0.2 s out, 0.3 s in, 0.25 s for the bubble: about 38 frames of 0.02 s, the last ones one apart.
    EXPECT_GE(frames + 9, 38);
    // The upper limit leaves six frames for passing from one task to the next.
    EXPECT_LE(frames + 9, 44);
}

TEST_F(Portraits, ANewLineWhileTheQueueRunsDropsTheRestOfItAtOnce)
{
    slot->SetDialogue(&miller, Key("Hello."));
    // Three frames are 0.06 s, well inside the 0.3 s slide in, so the first line's queue is still
    // running when it is interrupted.
    h.Steps(3);
    ASSERT_GT(slot->taskCount(), 0u);
    // The interruption here is the request to hide the character. Its own tasks take the place of
    // the waiting ones; a queue that only grew would hold more than the five allowed below.
    slot->GoToStateHideCharacter();
    EXPECT_EQ(slot->TaskNames().back(), "ChangeCharacterReference");
    EXPECT_LE(slot->taskCount(), 5u);
    Settle();
    EXPECT_EQ(slot->currentCharacter(), nullptr);
    EXPECT_FALSE(Active("Miller"));
}

TEST_F(Portraits, ABubbleHoldsTextsOfItsLengthInSixteenBitUnits)
{
    // The search includes inactive objects, as the bubbles are still switched off. Which one it
    // finds does not matter, because the limits are set again here.
    auto* bubble = engine::FindObjectOfType<LS::LS_DialogueControler>(true);
    bubble->SetLimits(0, 100);
    EXPECT_TRUE(bubble->Contain(std::string(100, 'a')));
    EXPECT_FALSE(bubble->Contain(std::string(101, 'a')));
    // Each of these letters takes two bytes, so the string has 200 bytes but 100 units. Counting
    // bytes would wrongly refuse it.
    std::string accented;
    for (int i = 0; i < 100; ++i)
        accented += "\xC3\xA9";
    EXPECT_TRUE(bubble->Contain(accented)) << "each accented letter counts one";
    // 51 characters make 102 units, over the limit of 100. Counting whole characters would give 51
    // and let the text in.
    std::string faces;
    for (int i = 0; i < 51; ++i)
        faces += "\xF0\x9F\x98\x80";
    EXPECT_FALSE(bubble->Contain(faces)) << "each character beyond the basic plane counts two";
}

TEST_F(Portraits, ALineOfAPortraitTheSlotLacksIsAWarningAndNothingBreaks)
{
    // A portrait is matched to a character by its sprite, and this one belongs to neither of the
    // slot's two.
    engine::Sprite stranger(engine::Rect(0, 0, 8, 8), engine::Vector2(8, 8));
    slot->SetDialogue(&stranger, Key("Who?"));
    Settle();
    EXPECT_EQ(slot->currentCharacter(), nullptr);
    bool warned = false;
    // The warning is looked for among the messages of type Log, not among the errors.
    for (const std::string& line : h.log().messages(engine::LogType::Log))
        warned = warned || line.find("no character has the line's portrait") != std::string::npos;
    EXPECT_TRUE(warned);
}

} // namespace
