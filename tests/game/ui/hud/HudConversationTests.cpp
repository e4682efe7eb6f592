/*
 * Checks how conversation text reaches the screen: the cutting of rich text into prefixes, the
 * bubble that types a line, and the full-screen talk that runs through linked lines. The fixture
 * adds the language manager that turns keys into texts and owns the lines a test builds. The
 * bubble and the two-line talk are advanced in frames or seconds and read back from their text
 * components. The end of a talk is seen through the completed action kept by GameManager, which is
 * consumed before the talk starts.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/level/GameManager.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/hud/DialogueController.h"
#include "game/ui/hud/HudFullscreenDialogue.h"
#include "game/ui/hud/RichText.h"
#include "game/ui/menus/Talk.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

// ---- The rich-text typewriter ---------------------------------------------------------------------

TEST(RichText, EveryPrefixKeepsItsMarkupClosed)
{
    // The count is in visible characters, so tags cost nothing, and a tag still open at the cut
    // gets its closing tag. In "<b>ab</b>cd" a count of 3 takes a, b and c. A count past the end
    // gives the whole text: 20 and 8 give the same result for "Hi there".
    struct Case
    {
        const char* text;
        int count;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"<b>ab</b>cd", 1, "<b>a</b>"},
        {"<b>ab</b>cd", 3, "<b>ab</b>c"},
        {"<color=red>Hi</color> there", 1, "<color=red>H</color>"},
        {"<color=red>Hi</color> there", 2, "<color=red>Hi</color>"},
        {"<color=red>Hi</color> there", 4, "<color=red>Hi</color> t"},
        {"<color=red>Hi</color> there", 8, "<color=red>Hi</color> there"},
        {"<color=red>Hi</color> there", 20, "<color=red>Hi</color> there"},
        {"a < b", 3, "a <"},
        {"a < b", 0, ""},
        {"", 5, ""},
        {"caf\xC3\xA9!", 4, "caf\xC3\xA9"},
    };
    // One object serves all the cases, so Parse has to replace everything left from the text
    // before.
    Vexmoor::RichText rich;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.count));
        rich.Parse(c.text);
        EXPECT_EQ(rich.GetString(c.count), c.shown);
    }
    rich.Parse("<color=red>Hi</color> there");
    EXPECT_EQ(rich.GetLenght(), 8);
    rich.Parse("a < b");
    EXPECT_EQ(rich.GetLenght(), 5) << "a lone '<' is a character";
    rich.Parse("caf\xC3\xA9");
    EXPECT_EQ(rich.GetLenght(), 4) << "characters, not bytes";
}

// ---- The speech bubble and the full-screen conversation -------------------------------------------

class ConversationTest : public HudSceneTest
{
protected:
    void SetUp() override
    {
        HudSceneTest::SetUp();
        // The texts come through the language manager of the boot scene.
        managers->AddComponent<Vexmoor::LanguageManager>();
        // A fixed language keeps literal expectations such as "OK" from depending on a default.
        Vexmoor::LanguageManager::ChangeLanguage(Vexmoor::SystemLanguage::English);
    }
    Vexmoor::LanguageKey* Key(const char* path)
    {
        return engine::AssetDatabase::Current().Load<Vexmoor::LanguageKey>(path);
    }
    // The returned reference stays valid when more lines are added, because the vector moves only
    // the pointers. Tests rely on this when they link lines by address.
    Vexmoor::Dialogue& NewLine(const char* text, bool right, float delay, float speed = 30.0f)
    {
        auto line = std::make_unique<Vexmoor::Dialogue>();
        line->text = Key(text);
        line->isRightDirection = right;
        line->delay = delay;
        line->speed = speed;
        lines.push_back(std::move(line));
        return *lines.back();
    }
    // Owns the lines, which the talks and the next and prev links refer to, until the fixture
    // goes.
    std::vector<std::unique_ptr<Vexmoor::Dialogue>> lines;
};

TEST_F(ConversationTest, ABubbleTypesItsLineRestsForItsDelayThenCompletesOnce)
{
    auto& bubble = Component<Vexmoor::DialogueController>("Helper Left");
    Object("Helper Talk").SetActive(true);
    int completed = 0;
    bubble.OnCompleted.Add([&completed]() { ++completed; });
    Vexmoor::LanguageKey* key = Key("language/Ok.asset.json"); // "OK"
    bubble.Draw(nullptr, key, 10.0f, 0.5f);
    EXPECT_TRUE(bubble.isTyping());
    EXPECT_EQ(bubble.text()->text(), "");
    // One character at 10 per second: its timer elapses at the first frame that finds 0.1 s past.
    h.Steps(7);
    EXPECT_EQ(bubble.text()->text(), "O");
    h.Steps(7);
    EXPECT_EQ(bubble.text()->text(), "OK");
    EXPECT_FALSE(bubble.isTyping());
    // The rest of 0.5 s begins when typing ends: 0.4 s falls short of it, and the further 0.2 s
    // goes past it.
    Seconds(0.4f);
    EXPECT_EQ(completed, 0) << "resting";
    Seconds(0.2f);
    EXPECT_EQ(completed, 1);
    Seconds(1.0f);
    EXPECT_EQ(completed, 1) << "once per line";

    // The next line types exactly its own characters; a speed of 0 counts as 0.01 per second.
    bubble.Draw(nullptr, Key("language/Delete.asset.json"), 0.0f, 0.5f);
    // 50 s is half the time one character needs at 0.01 per second, so the text must still be
    // empty.
    Seconds(50.0f);
    EXPECT_EQ(bubble.text()->text(), "") << "one character per 100 s";
    // The bubble is switched off in the middle of a line, so both its text and its typing state
    // have to be reset by the deactivation itself.
    bubble.gameObject()->SetActive(false);
    EXPECT_EQ(bubble.text()->text(), "") << "emptied when it goes";
    EXPECT_FALSE(bubble.isTyping());
}

TEST_F(ConversationTest, TheFullScreenTalkFillsEachLineOnceItsBubbleOpenedAndReportsTheTalksEnd)
{
    Vexmoor::Dialogue& first = NewLine("language/Story Intro Miller.asset.json", false, 0.3f);
    Vexmoor::Dialogue& second = NewLine("language/Story Intro Soldier.asset.json", true, 0.3f);
    // The talk lists only the first line, and the second is reached through next.
    first.next = &second;
    second.prev = &first;
    Vexmoor::Talk talk;
    talk.type = Vexmoor::TalkType::Full;
    talk.dialogues.emplace_back(&first);
    // The completed action is static state. Consuming it here means that the check at the end can
    // only be satisfied by this talk.
    Vexmoor::GameManager::ConsumeCompletedAction(Vexmoor::ActionType::Talk);

    hud->ShowTalk(&talk);
    auto& dialogue = Component<Vexmoor::UI::Hud::HudFullscreenDialogue>("Fullscreen Talk");
    EXPECT_TRUE(Shown("Fullscreen Talk"));
    EXPECT_EQ(dialogue.leftText()->text(), "") << "filled once the bubble has opened";
    h.Steps(3);
    // The whole text is expected after three frames, so a full-screen line is filled in one go and
    // not typed character by character.
    EXPECT_EQ(dialogue.leftText()->text(), *Vexmoor::LanguageManager::GetText(first.text.get()));
    // Paused game time does not hold the conversation.
    engine::Time::SetTimeScale(0.0f);
    // With a time scale of 0 only unscaled time moves on. 1.5 s covers the first line's 0.3 s
    // delay and the change to the second, which appears on the right because of its direction
    // flag.
    Seconds(1.5f);
    EXPECT_EQ(dialogue.currentDialogue(), &second);
    EXPECT_EQ(dialogue.rightText()->text(), *Vexmoor::LanguageManager::GetText(second.text.get()));
    Seconds(1.5f);
    // The scale is static too, so it is put back once the talk has run out.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(Vexmoor::GameManager::HasCompletedAction(Vexmoor::ActionType::Talk));
    EXPECT_FALSE(Shown("Fullscreen Talk")) << "closed at its end";
}

TEST_F(ConversationTest, AFullScreenTalkWithoutLinesEndsAtOnceWithAnErrorNamingIt)
{
    Vexmoor::Talk talk;
    talk.SetName("Empty Talk");
    talk.type = Vexmoor::TalkType::Full;
    Vexmoor::GameManager::ConsumeCompletedAction(Vexmoor::ActionType::Talk);
    hud->ShowTalk(&talk);
    // No frame runs between ShowTalk and this check, so the empty talk has to complete inside the
    // call.
    EXPECT_TRUE(Vexmoor::GameManager::HasCompletedAction(Vexmoor::ActionType::Talk));
    const std::vector<std::string> errors = h.log().messages(engine::LogType::Error);
    // The error is looked up among all those logged, so others may stand beside it, but its text
    // with the talk's name must match exactly.
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "VX: Error => HudFullscreenDialogue: the talk Empty Talk has no line (dialogues)"),
              errors.end());
}

} // namespace
} // namespace hudtest
