/*
 * Drives a TalkController with two recording bubbles standing in for the speakers. StartTalk makes
 * the controller draw the first line in the bubble of its side; the test then calls Finish on that
 * bubble, and the controller either draws the next line or reports the end of the talk. The
 * fixture builds the talks and counts completions, so a test can compare who is speaking, what
 * each bubble was told and how many talks ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameBoot.h"
#include "game/core/LanguageKey.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/hud/DialogueController.h"
#include "game/ui/menus/Talk.h"
#include "game/ui/menus/TalkController.h"

namespace {

using Vexmoor::Dialogue;
using Vexmoor::Talk;
using Vexmoor::TalkController;
using Vexmoor::TalkType;

// A speech bubble that records what it is told; the test ends its line.
class RecordingBubble final : public Vexmoor::DialogueController
{
public:
    void Draw(engine::Sprite*, Vexmoor::LanguageKey* text, float, float) override
    {
        drawn.push_back(text);
        textShown = true;
    }
    void HideText() override
    {
        // Counts calls even with no text showing, so a count of 0 proves that nothing asked this
        // bubble to hide its text.
        ++hidden;
        textShown = false;
    }
    // Leaves textShown as it is. The tests check straight after this call without stepping a
    // frame, so the controller has to react before it returns.
    void Finish() { OnCompleted.Invoke(); }

    std::vector<Vexmoor::LanguageKey*> drawn;
    int hidden = 0;
    bool textShown = false;
};

class Talks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        left = engine::GameObject::CreateWithRect("Left")->AddComponent<RecordingBubble>();
        right = engine::GameObject::CreateWithRect("Right")->AddComponent<RecordingBubble>();
        engine::GameObject* object = engine::GameObject::CreateWithRect("Talk");
        // Stays inactive while the components are added and wired, so the controller has its
        // bubbles and background before it is switched on.
        object->SetActive(false);
        background = object->AddComponent<engine::Image>();
        controller = object->AddComponent<TalkController>();
        controller->SetControllers(left, right);
        controller->SetBackground(background);
        object->SetActive(true);
        controller->OnCompleted.Add([this] { ++completed; });
    }
    // A talk of lines said left (false) or right (true), each leading to the next.
    Talk& MakeTalk(TalkType type, const std::vector<bool>& sides)
    {
        m_talks.push_back(std::make_unique<Talk>());
        Talk& talk = *m_talks.back();
        talk.type = type;
        Dialogue* previous = nullptr;
        // Only the first line enters talk.dialogues; the rest hang on it through next. For {false,
        // true, false} the list holds one entry and the chain is three lines long. The loop's flag
        // hides the fixture's bubble of the same name.
        for (bool right : sides) {
            m_lines.push_back(std::make_unique<Dialogue>());
            Dialogue& line = *m_lines.back();
            line.isRightDirection = right;
            m_keys.push_back(std::make_unique<Vexmoor::LanguageKey>());
            line.text = m_keys.back().get();
            if (previous == nullptr)
                talk.dialogues.emplace_back(&line);
            else
                previous->next = &line;
            previous = &line;
        }
        return talk;
    }
    // Left wins if both bubbles show text, so a test has to check the listener separately; null
    // means that nobody speaks.
    RecordingBubble* Speaking() const { return left->textShown ? left : right->textShown ? right : nullptr; }

    engine::testing::Harness h;
    RecordingBubble* left = nullptr;
    RecordingBubble* right = nullptr;
    engine::Image* background = nullptr;
    TalkController* controller = nullptr;
    int completed = 0;
    // Each object has its own allocation, so raw pointers to talks, lines and keys stay valid
    // while these vectors grow.
    std::vector<std::unique_ptr<Talk>> m_talks;
    std::vector<std::unique_ptr<Dialogue>> m_lines;
    std::vector<std::unique_ptr<Vexmoor::LanguageKey>> m_keys;
};

TEST_F(Talks, LinesChainedLeftRightLeftAlternateTheSpeakersAndTheTalkEndsOnce)
{
    EXPECT_FALSE(left->gameObject()->activeSelf()) << "both bubbles start switched off";
    controller->StartTalk(&MakeTalk(TalkType::Home, {false, true, false}));
    RecordingBubble* const speakers[] = {left, right, left};
    for (RecordingBubble* speaker : speakers) {
        ASSERT_EQ(Speaking(), speaker);
        const RecordingBubble* listener = speaker == left ? right : left;
        EXPECT_FALSE(listener->textShown) << "the listener hides its text";
        EXPECT_EQ(completed, 0);
        speaker->Finish();
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(left->drawn.size(), 2u);
    EXPECT_EQ(right->drawn.size(), 1u);
}

TEST_F(Talks, AFullScreenTalkSwitchesTheListenersBubbleOffAndShowsItsBackground)
{
    engine::Sprite sprite(engine::Rect(0, 0, 4, 4), engine::Vector2(4, 4));
    Talk& talk = MakeTalk(TalkType::Full, {true, false});
    talk.background = &sprite;
    // Bubbles start switched off, so the listener is switched on first; otherwise the check that
    // the talk switches it off would prove nothing.
    left->gameObject()->SetActive(true);
    controller->StartTalk(&talk);
    EXPECT_EQ(background->overrideSprite(), &sprite);
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_EQ(left->hidden, 0);
}

TEST_F(Talks, ASingleLinesActionRunsOnceAndALaterLineWithoutOneDoesNotRunItAgain)
{
    int actions = 0;
    controller->ForceShowDialogue(TalkType::Hud, nullptr, nullptr, 30.0f, 0.5f, false, [&] { ++actions; });
    left->Finish();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(completed, 1) << "with no line after it, the talk ends too";
    // No action is passed here: had the controller kept the first one, the count would reach 2.
    controller->ForceShowDialogue(TalkType::Hud, nullptr, nullptr, 30.0f, 0.5f, true);
    right->Finish();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(completed, 2);
}

TEST_F(Talks, ALineLeadingBackToAnEarlierOneRepeatsTheChain)
{
    Talk& talk = MakeTalk(TalkType::Home, {false, true});
    // Closes the two lines into a loop: one draw comes from StartTalk and one from each of the ten
    // finishes, which makes 11.
    m_lines.back()->next = m_lines.front().get();
    controller->StartTalk(&talk);
    for (int i = 0; i < 10; ++i)
        Speaking()->Finish();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(left->drawn.size() + right->drawn.size(), 11u);
}

TEST_F(Talks, ATalkWithoutLinesEndsAtOnceWithAnErrorNamingIt)
{
    Talk& talk = MakeTalk(TalkType::Home, {});
    talk.SetName("Empty Talk");
    controller->StartTalk(&talk);
    EXPECT_EQ(completed, 1);
    bool named = false;
    for (const std::string& error : h.log().messages(engine::LogType::Error))
        named = named || error.find("Empty Talk") != std::string::npos;
    EXPECT_TRUE(named);
}

} // namespace
