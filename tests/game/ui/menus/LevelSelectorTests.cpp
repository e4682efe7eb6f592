/*
 * Tests the level selector in two settings. In the first, a bare selector component gets a small
 * database written to disk, and the tests check how next and previous walk the unlocked levels. In
 * the second, the real screen opens over the home map and the tests check the intro, the talk that
 * follows it and the talk's controls. There Initialize starts the intro, the talk gets its lines
 * only when the intro is over, and UntilTalk waits for that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetDatabase.h"
#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"
#include "game/data/GameData.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSettings.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/menus/LS_CharacterController.h"
#include "game/ui/menus/LS_IntroController.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/Talk.h"

namespace {

using menutest::GameRun;
using Vexmoor::LevelSelectorMenu;
using Vexmoor::LevelSettings;

// The selector's cycling over a list of levels of its own: n levels "L1".."Ln" in a database, unlocked
// at the normal difficulty.
class LevelCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files written below name their types as text, so the registry has to know these
        // types before the first of them is loaded.
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        const std::filesystem::path root = h.dataFolder() / "content";
        std::string elements;
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "L" + std::to_string(i);
            Write(root / ("levels/" + name + ".asset.json"),
                  R"({"type": "LevelSettings", "fields": {"id": ")" + name + R"("}})");
            // The comma goes before each entry but the first, so the list has no trailing comma:
            // after two turns it is "levels/L1.asset.json", "levels/L2.asset.json". The order here
            // is the order in which the selector cycles.
            elements += (i > 1 ? ", " : "") + ("\"levels/" + name + ".asset.json\"");
        }
        Write(root / "Levels.asset.json",
              R"({"type": "LevelDatabase", "fields": {"m_elemets": [)" + elements + "]}}");
        // The paths in the database and those given to Load are relative to this folder, so it has
        // to be set before either is used.
        engine::AssetDatabase::Current().SetRoot(root);
        engine::GameObject::Create("Game")->AddComponent<Vexmoor::Data::GameData>();
        selector = engine::GameObject::CreateWithRect("Selector")->AddComponent<LevelSelectorMenu>();
        selector->SetLevels(
            engine::AssetDatabase::Current().Load<Vexmoor::LevelDatabase>("Levels.asset.json"));
    }
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before anything loads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static LevelSettings* Level(int number)
    {
        return engine::AssetDatabase::Current().Load<LevelSettings>("levels/L" + std::to_string(number) +
                                                                    ".asset.json");
    }
    // Gives a missing level a name of its own, so that tests can compare it like an id and a
    // failure prints something readable.
    std::string Shown() const
    {
        return selector->currentLevel() != nullptr ? selector->currentLevel()->id : "none";
    }

    engine::testing::Harness h;
    LevelSelectorMenu* selector = nullptr;
};

TEST_F(LevelCycle, NextAndPreviousWrapAroundTheUnlockedLevels)
{
    for (int i = 1; i <= 3; ++i)
        LevelSettings::Unlock("L" + std::to_string(i));
    // Starts on the last of three, index 2, so the first step wraps already: 3 becomes 0. Going
    // back, -1 becomes 2, and the next step back gives 1 without wrapping.
    selector->Initialize(Level(3));
    selector->OnNextLevel();
    EXPECT_EQ(Shown(), "L1");
    selector->OnPrevLevel();
    EXPECT_EQ(Shown(), "L3");
    selector->OnPrevLevel();
    EXPECT_EQ(Shown(), "L2");
}

TEST_F(LevelCycle, FromNoLevelNextShowsTheFirstAndPreviousTheOneTwoBeforeIt)
{
    for (int i = 1; i <= 3; ++i)
        LevelSettings::Unlock("L" + std::to_string(i));
    selector->Initialize(nullptr);
    EXPECT_EQ(Shown(), "none") << "no level: nothing is shown";
    // No level counts as place -1, so one step forward is index 0.
    selector->OnNextLevel();
    EXPECT_EQ(Shown(), "L1");

    // The first selector now stands on L1, so a new one is needed to start from no level again.
    // Its step back gives -2, and -2 + 3 is 1, the second level.
    selector = engine::GameObject::CreateWithRect("Another")->AddComponent<LevelSelectorMenu>();
    selector->SetLevels(engine::AssetDatabase::Current().Load<Vexmoor::LevelDatabase>("Levels.asset.json"));
    selector->OnPrevLevel();
    EXPECT_EQ(Shown(), "L2") << "place -1, one back: index -2 wrapped";
}

TEST_F(LevelCycle, OnlyUnlockedLevelsAreCycledAndALockedOneCountsAsNone)
{
    LevelSettings::Unlock("L2");
    // L3 is locked and therefore not in the cycle, which holds L2 alone. The selector starts from
    // place -1, and next gives index 0. From there both directions wrap back to 0.
    selector->Initialize(Level(3));
    selector->OnNextLevel();
    EXPECT_EQ(Shown(), "L2");
    selector->OnNextLevel();
    EXPECT_EQ(Shown(), "L2") << "one unlocked level: always that one";
    selector->OnPrevLevel();
    EXPECT_EQ(Shown(), "L2");
}

TEST_F(LevelCycle, WithoutUnlockedLevelsNextAndPreviousDoNothingAndPlayWithoutALevelDoesNothing)
{
    // With no unlocked level the count to wrap by is 0, so the handlers have to leave before they
    // compute an index.
    selector->OnNextLevel();
    selector->OnPrevLevel();
    selector->OnPlay();
    EXPECT_EQ(Shown(), "none");
}

// The intro and the talk on the sample scene's screen, with levels and talks made for the tests.
class LevelSelectorIntro : public menutest::GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        StartAtHomeMap();
        // Additive keeps the home map underneath. The settings stay at their defaults, since the
        // tests choose their level through Initialize.
        Vexmoor::MenuManager::Push<LevelSelectorMenu, Vexmoor::LevelSelectorSettings>(
            Vexmoor::LevelSelectorSettings(), engine::LoadSceneMode::Additive);
        ASSERT_TRUE(run->UntilTop<LevelSelectorMenu>());
        selector = GameRun::Top<LevelSelectorMenu>();
        miller =
            engine::AssetDatabase::Current().Load<engine::Sprite>("ui/sprites/Miller Portrait.asset.json");
        soldier =
            engine::AssetDatabase::Current().Load<engine::Sprite>("ui/sprites/Soldier Portrait.asset.json");
    }
    // A level whose intro talk says the lines in turn (left, right, left, ...), each staying `delay`.
    LevelSettings* LevelWithTalk(const std::vector<std::string>& lines, float delay)
    {
        // The level, its talk, the lines and their texts refer to each other by plain pointers.
        // The fixture's lists own them, so the level returned is valid until the test ends.
        auto level = std::make_unique<LevelSettings>();
        auto talk = std::make_unique<Vexmoor::Talk>();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto key = std::make_unique<Vexmoor::LanguageKey>();
            key->SetText(Vexmoor::SystemLanguage::English, lines[i]);
            auto line = std::make_unique<Vexmoor::Dialogue>();
            // Even places speak from the left with Miller's portrait, odd ones from the right with
            // the soldier's: of three lines, only the second is on the right.
            line->isRightDirection = i % 2 == 1;
            line->icon = line->isRightDirection ? soldier : miller;
            line->text = key.get();
            line->delay = delay;
            talk->dialogues.emplace_back(line.get());
            // The move hands over ownership but leaves the object where it is, so the pointers
            // taken above stay good, even when the list grows.
            m_keys.push_back(std::move(key));
            m_lines.push_back(std::move(line));
        }
        level->introTalk = talk.get();
        m_talks.push_back(std::move(talk));
        m_levels.push_back(std::move(level));
        return m_levels.back().get();
    }
    // Needs the selector's screen to be open, since the object found is used directly.
    Vexmoor::UI::LevelSelector::LS_TalkDisplayer& Talk()
    {
        return *engine::FindObjectOfType<Vexmoor::UI::LevelSelector::LS_TalkDisplayer>();
    }
    // The text of the active bubble of the portrait (empty when none is open).
    static std::string Bubble(const char* slot, const char* portrait)
    {
        // A portrait has two bubbles and either may be the open one. For "Miller Portrait" they
        // are "Miller Portrait Bubble 0" and "Miller Portrait Bubble 1", and the text sits in a
        // child with " Text" added to that name.
        engine::GameObject* character = GameRun::Find(slot)->transform()->Find(portrait)->gameObject();
        for (int i = 0; i < 2; ++i) {
            const std::string name = std::string(portrait) + " Bubble " + std::to_string(i);
            engine::Transform* bubble = character->transform()->Find(name);
            if (bubble != nullptr && bubble->gameObject()->activeSelf())
                return bubble->Find(name + " Text")->gameObject()->GetComponent<engine::Text>()->text();
        }
        return "";
    }
    static bool Shows(const char* slot, const char* portrait)
    {
        return GameRun::Find(slot)->transform()->Find(portrait)->gameObject()->activeSelf();
    }
    // Runs until the intro is over and the talk shows its first line (its bubble open).
    void UntilTalk()
    {
        // The talk has no lines while the intro plays, so a count above 0 marks the intro's end.
        // The 60 frames after it, about a second, give the bubble time to open; a line with a
        // shorter delay can run out meanwhile.
        ASSERT_TRUE(run->Until([&] { return Talk().lineCount() > 0; }, 300));
        run->Step(60);
    }

    LevelSelectorMenu* selector = nullptr;
    engine::Sprite* miller = nullptr;
    engine::Sprite* soldier = nullptr;

private:
    // Members are destroyed in reverse order: levels, then talks, lines and texts, so each goes
    // before the things it points to.
    std::vector<std::unique_ptr<Vexmoor::LanguageKey>> m_keys;
    std::vector<std::unique_ptr<Vexmoor::Dialogue>> m_lines;
    std::vector<std::unique_ptr<Vexmoor::Talk>> m_talks;
    std::vector<std::unique_ptr<LevelSettings>> m_levels;
};

TEST_F(LevelSelectorIntro, TheIntroBringsTheFirstSpeakerInWithoutABubbleThenTheTalkShowsItsLines)
{
    // A delay of 5 s outlasts the second that UntilTalk adds, so the first line is still up when
    // it is checked.
    selector->Initialize(LevelWithTalk({"Hold the line.", "On it."}, 5.0f));
    run->Step(3);
    auto* intro = engine::FindObjectOfType<Vexmoor::UI::LevelSelector::LS_IntroAnimation>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->animator()->enabled()) << "the intro animation plays";
    EXPECT_TRUE(Shows("Left Character", "Miller Portrait"));
    EXPECT_EQ(Bubble("Left Character", "Miller Portrait"), "") << "no bubble during the intro";
    EXPECT_EQ(Talk().lineCount(), 0u);

    UntilTalk();
    EXPECT_FALSE(intro->animator()->enabled()) << "hidden once the intro is over";
    EXPECT_EQ(Bubble("Left Character", "Miller Portrait"), "Hold the line.");
    EXPECT_FALSE(Shows("Right Character", "Soldier Portrait"));
}

TEST_F(LevelSelectorIntro, ALineStaysItsDelayInRealTimeAndThePauseToggleHoldsIt)
{
    selector->Initialize(LevelWithTalk({"One.", "Two.", "Three."}, 0.5f));
    UntilTalk();
    // The first line's delay ran out during the wait: the talk is on the last line of the three or
    // before it; go back to the first to time a line from its start.
    Talk().OnPause(true);
    // The wait may have left the talk on a later line, so it steps back as often as needed rather
    // than a fixed number of times.
    while (Talk().currentIndex() > 0)
        Talk().OnBack();
    Talk().OnPause(false);
    // With the game's time stopped, a line timed by it would never end; only real time can move
    // the talk on.
    engine::Time::SetTimeScale(0.0f);
    // At 60 frames a second, 29 frames are 0.483 s and the two that follow make 0.517 s, so the
    // checks lie close on both sides of the 0.5 s delay.
    run->Step(29);
    EXPECT_EQ(Talk().currentIndex(), 0) << "0.48 s of real time";
    run->Step(2);
    EXPECT_EQ(Talk().currentIndex(), 1) << "just over 0.5 s, though the game's time stands still";

    run->Tap("Talk Pause");
    EXPECT_TRUE(Talk().isPause());
    // Two seconds, four times the delay, in which an unpaused talk would have moved on.
    run->Step(120);
    EXPECT_EQ(Talk().currentIndex(), 1) << "the toggle holds the line";
    run->Tap("Talk Next");
    EXPECT_EQ(Talk().currentIndex(), 2);
    run->Tap("Talk Next");
    EXPECT_EQ(Talk().currentIndex(), 2) << "nothing past the last line";
    // From index 2, two taps reach 0 and the third has to change nothing.
    run->Tap("Talk Back");
    run->Tap("Talk Back");
    run->Tap("Talk Back");
    EXPECT_EQ(Talk().currentIndex(), 0) << "nothing before the first";
}

TEST_F(LevelSelectorIntro, ShowingAnotherLevelDuringTheIntroStopsTheFirstIntro)
{
    selector->Initialize(LevelWithTalk({"First level.", "Still first."}, 5.0f));
    run->Step(30);
    // Comes half a second in, while the first intro still plays. The talks differ in length, two
    // lines against one, so the line count below tells which of them is shown.
    selector->Initialize(LevelWithTalk({"Second level."}, 5.0f));
    UntilTalk();
    // Gives the first intro time to finish, had it gone on, and to put its own talk over the
    // second.
    run->Step(120);
    EXPECT_EQ(Talk().lineCount(), 1u) << "the first intro never showed its talk";
    EXPECT_EQ(Bubble("Left Character", "Miller Portrait"), "Second level.");
}

TEST_F(LevelSelectorIntro, ALevelWithoutAnIntroTalkLeavesTheTalkAsItWas)
{
    selector->Initialize(LevelWithTalk({"Kept."}, 5.0f));
    UntilTalk();
    selector->Initialize(
        engine::AssetDatabase::Current().Load<LevelSettings>("settings/levels/Survival.asset.json"));
    run->Step(200);
    EXPECT_EQ(Talk().lineCount(), 1u);
    EXPECT_EQ(Bubble("Left Character", "Miller Portrait"), "Kept.");
    // The new title shows that the second level was taken up, so the talk was kept although the
    // level changed.
    EXPECT_EQ(GameRun::TextOf("Title"), "\"Survival Yard\"");
}

} // namespace
