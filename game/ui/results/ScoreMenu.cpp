/*
 * Shows the outcome of a run, either as a timed count-up or directly in its end state. Open copies
 * its data into m_data, which the later steps read, then starts the RollUp coroutine or, on a
 * return from the store, sets the final values at once. Both ways call ShowStatus, which hides the
 * rows, before they reveal any. RollUp starts and stops looping counter sounds, and StopLoops ends
 * them when the menu goes to the bottom or is destroyed. The button handlers restart the level,
 * open other menus or toggle the info panel.
 */
#include "game/ui/results/ScoreMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "game/core/AudioManager.h"
#include "game/core/GameAnalytics.h"
#include "game/core/Utility.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/player/CursorController.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/results/StatsMenu.h"
#include "game/ui/store/StoreMenu.h"

namespace Vexmoor {

namespace {

// Progress gained per second: at 2, going from 0 to 1 takes half a second.
constexpr float COUNT_SPEED = 2.0f;

// Clamps t, so a frame that overshoots cannot pass the target: between 0 and 200, t = 1.25 gives
// 200, not 250.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Switches the whole game object, unlike SetEnabled, which acts on one component. A null component
// is ignored, so optional scene references need no check by the caller.
void SetActive(engine::Component* component, bool active)
{
    if (component != nullptr) component->gameObject()->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value)
{
    if (text != nullptr) text->SetText(value);
}

} // namespace

// Each image follows its own text: a score with points but no experience shows the points image
// and hides the other.
void ScoreSlot::Set(const Scoreboard::Score& score)
{
    if (engine::Image* icon = m_icon.get()) icon->SetSprite(score.sprite.get());
    SetText(m_pointsText.get(), score.points);
    if (engine::Image* image = m_pointsImage.get()) image->SetEnabled(!score.points.empty());
    SetText(m_experienceText.get(), score.experience);
    if (engine::Image* image = m_experienceImage.get()) image->SetEnabled(!score.experience.empty());
}

void ScoreSlot::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_pointsImage", m_pointsImage);
    engine::Field(visitor, "m_experienceImage", m_experienceImage);
    engine::Field(visitor, "m_pointsText", m_pointsText);
    engine::Field(visitor, "m_experienceText", m_experienceText);
}

void ScoreMenu::Open(const ScoreMenuData& data)
{
    m_data = data;
    if (engine::GameObject* panel = m_infoPanel.get()) panel->SetActive(false);
    m_rolledUp = false;
    // The roll-up plays only on the first showing. OnStore sets this flag in the data it hands on,
    // so coming back from the store does not count the rewards again.
    if (!m_data.returnFromStore) {
        StartRoutine(RollUp());
        return;
    }
    // Has to come before ShowRows, because it deactivates the slots that ShowRows then activates;
    // in the other order the rows would stay hidden.
    ShowStatus();
    ShowRows(false);
    SetText(m_rewardExperienceText.get(), std::to_string(m_data.rewardExperience));
    SetText(m_rewardMoneyText.get(), std::to_string(m_data.rewardMoney));
    ShowRewards(true);
    SetLevel(m_data.endLevel);
    SetMoney(m_data.endMoney);
    SetExperience(m_data.endEperience);
    m_rolledUp = true;
}

void ScoreMenu::ToTheFront()
{
    Menu<ScoreMenuData>::ToTheFront();
    Game::SetStatus(GameStatus::Menu);
    engine::Time::SetTimeScale(1.0f);
    Player::CursorController::ApplyCursorState(Player::CursorState::Unlock);
}

void ScoreMenu::ToTheBottom()
{
    Menu<ScoreMenuData>::ToTheBottom();
    StopLoops();
}

void ScoreMenu::OnDestroyed()
{
    StopLoops();
    Menu<ScoreMenuData>::OnDestroyed();
}

// Stops the two counter loops by name and then any other generic loop, so it can be called at
// whatever point RollUp has reached, or when no loop is playing.
void ScoreMenu::StopLoops()
{
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    audio->GenericLoopSoundStop(COUNTER_REWARDS_LOOP);
    audio->GenericLoopSoundStop(COUNTER_RISER_LOOP);
    audio->StopAllGenericLoopSounds();
}

void ScoreMenu::PlaySound(const char* sound)
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("UI", "", sound);
}

void ScoreMenu::OnFrame()
{
    if (engine::GameObject* marker = m_infoNewItem.get()) marker->SetActive(false);
}

void ScoreMenu::SetLevel(int level)
{
    SetText(m_levelText.get(), std::to_string(level));
}

void ScoreMenu::SetMoney(int money)
{
    SetText(m_coinText.get(), Utility::MoneyToString(money));
}

void ScoreMenu::SetExperience(float fill)
{
    if (Bar* bar = m_experienceBar.get()) bar->Set(fill);
}

void ScoreMenu::ShowStatus()
{
    // Results other than Completed get the failed text, color and background, and hide the points
    // image.
    const bool completed = m_data.result == UI::Hud::GameScoreResult::Completed;
    if (engine::Text* status = m_statusText.get()) {
        status->SetText(LocalizedText::TextOf(completed ? m_completedText.get() : m_faildText.get()));
        status->SetColor(completed ? m_statusCompletedMessageTextColor : m_statusFailMessageTextColor);
    }
    if (engine::Image* background = m_statusBackground.get())
        background->SetSprite(completed ? m_statusCompletedBackground.get() : m_statusFaildBackground.get());
    if (engine::Image* points = m_statusPointsImage.get()) points->SetEnabled(completed);
    SetText(m_statusTimeText.get(), Utility::TimeToString(m_data.time));
    // Clears the rows and their info entries, so slots beyond the level's number of scores stay
    // hidden once the rows are filled.
    for (const engine::Ref<ScoreSlot>& slot : m_slots)
        SetActive(slot.get(), false);
    for (const engine::Ref<engine::GameObject>& info : m_infoSlots)
        if (engine::GameObject* object = info.get()) object->SetActive(false);
}

// Sets the experience line in both modes, so 150 reads "+150". The rows are filled here only when
// not animated; RollUp reveals them itself, one per wait.
void ScoreMenu::ShowRows(bool animated)
{
    SetText(m_statusExperienceText.get(), fmt::format("+{0}", m_data.completedExperience));
    if (animated) return;
    const LevelSettings* level = m_data.currentLevel.get();
    if (level == nullptr) return;
    const std::vector<Scoreboard::Score> scores = level->GetScores();
    // The three lists are matched by index and may differ in length. With five scores and four
    // slots, four rows appear, and a row without an info entry is still shown.
    for (std::size_t i = 0; i < scores.size() && i < m_slots.size(); ++i) {
        if (i < m_infoSlots.size())
            if (engine::GameObject* info = m_infoSlots[i].get()) info->SetActive(true);
        if (ScoreSlot* slot = m_slots[i].get()) {
            slot->gameObject()->SetActive(true);
            slot->Set(scores[i]);
        }
        if (i < m_localizedTextInfoSlots.size())
            if (LocalizedText* text = m_localizedTextInfoSlots[i].get()) text->SetKey(scores[i].info.get());
    }
}

// Enables or disables the components and leaves their game objects active. The list is typed as
// Component pointers because it mixes texts and images; the cast yields null for an unset
// reference, which is then skipped.
void ScoreMenu::ShowRewards(bool shown)
{
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             m_rewardExperienceText.get(), m_rewardMoneyText.get(), m_equalsImage.get(),
             m_rewardExperienceImage.get(), m_rewardMoneyImage.get()})
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(part)) behaviour->SetEnabled(shown);
}

engine::Routine ScoreMenu::RollUp()
{
    // The starting values go in before the first wait, so the new totals are not on screen before
    // the count reaches them.
    SetMoney(m_data.startMoney);
    SetLevel(m_data.startLevel);
    SetExperience(m_data.startExperience);
    ShowStatus();
    SetText(m_rewardExperienceText.get(), "0");
    SetText(m_rewardMoneyText.get(), "0");
    ShowRewards(false);
    AudioManager* audio = AudioManager::Instance();
    if (audio != nullptr) audio->GenericLoopSoundSet(COUNTER_RISER_LOOP);
    PlaySound("Counter");
    co_await engine::WaitForSeconds(WAIT_TIME);

    ShowRows(true);
    PlaySound("Counter");
    co_await engine::WaitForSeconds(WAIT_TIME);

    const LevelSettings* level = m_data.currentLevel.get();
    // A missing level gives an empty list, which skips the rows but still counts the rewards.
    const std::vector<Scoreboard::Score> scores =
        level != nullptr ? level->GetScores() : std::vector<Scoreboard::Score>();
    for (std::size_t i = 0; i < scores.size() && i < m_slots.size(); ++i) {
        if (i < m_infoSlots.size())
            if (engine::GameObject* info = m_infoSlots[i].get()) info->SetActive(true);
        ScoreSlot* slot = m_slots[i].get();
        if (slot != nullptr) slot->gameObject()->SetActive(true);
        PlaySound("Counter");
        if (slot != nullptr) slot->Set(scores[i]);
        if (i < m_localizedTextInfoSlots.size())
            if (LocalizedText* text = m_localizedTextInfoSlots[i].get()) text->SetKey(scores[i].info.get());
        co_await engine::WaitForSeconds(WAIT_TIME);
    }

    // The rewards count up, half a second each.
    const auto countUp = [](engine::Text* text, int end) -> engine::Routine {
        for (float t = 0.0f; t < 1.0f;) {
            t += COUNT_SPEED * engine::Time::deltaTime();
            if (text != nullptr)
                text->SetText(std::to_string(static_cast<int>(Lerp(0.0f, static_cast<float>(end), t))));
            if (t < 1.0f) co_await engine::NextFrame();
        }
    };
    if (audio != nullptr) audio->GenericLoopSoundSet(COUNTER_REWARDS_LOOP);
    if (engine::Text* text = m_rewardExperienceText.get()) text->SetEnabled(true);
    if (engine::Image* image = m_rewardExperienceImage.get()) image->SetEnabled(true);
    engine::Routine experience = countUp(m_rewardExperienceText.get(), m_data.rewardExperience);
    co_await experience;

    // The loop is stopped for the finish sound and set again, so each reward has its own counting
    // sound. The riser loop keeps going until both counts are done.
    if (audio != nullptr) {
        audio->GenericLoopSoundStop(COUNTER_REWARDS_LOOP);
        PlaySound("Counter Rewards Finish");
        audio->GenericLoopSoundSet(COUNTER_REWARDS_LOOP);
    }
    if (engine::Text* text = m_rewardMoneyText.get()) text->SetEnabled(true);
    if (engine::Image* image = m_rewardMoneyImage.get()) image->SetEnabled(true);
    if (engine::Image* image = m_equalsImage.get()) image->SetEnabled(true);
    engine::Routine coins = countUp(m_rewardMoneyText.get(), m_data.rewardMoney);
    co_await coins;

    if (audio != nullptr) {
        audio->GenericLoopSoundStop(COUNTER_REWARDS_LOOP);
        audio->GenericLoopSoundStop(COUNTER_RISER_LOOP);
    }
    PlaySound("Counter Rewards Finish");

    // The level, the experience bar and the coins move to their new values.
    SetExperience(m_data.startExperience);
    int shownLevel = m_data.startLevel;
    SetLevel(shownLevel);
    // Only the first pass starts from the player's old fill; after a level-up the bar starts
    // empty, so this becomes 0.
    float startFill = m_data.startExperience;
    float e = 0.0f;
    float m = 0.0f;
    // Each level gained is one full sweep of the bar, followed by a last sweep to the end fill.
    // From level 3 at 0.4 to level 5 at 0.3, the bar goes 0.4 to 1, then 0 to 1, then 0 to 0.3,
    // about half a second each. The coins use m, which is not reset at a level-up: here they
    // arrive during the first sweep and the clamp in Lerp holds them there.
    while (true) {
        const float step = COUNT_SPEED * engine::Time::deltaTime();
        e += step;
        m += step;
        if (shownLevel < m_data.endLevel) {
            SetExperience(Lerp(startFill, 1.0f, e));
            if (e > 1.0f) {
                SetLevel(++shownLevel);
                e = 0.0f;
                startFill = 0.0f;
            }
        } else {
            SetExperience(Lerp(0.0f, m_data.endEperience, e));
            if (e > 1.0f) break;
        }
        SetMoney(static_cast<int>(
            Lerp(static_cast<float>(m_data.startMoney), static_cast<float>(m_data.endMoney), m)));
        co_await engine::NextFrame();
    }
    m_rolledUp = true;
}

void ScoreMenu::OnReset()
{
    LevelSettings* level = m_data.currentLevel.get();
    // Without a level there is nothing to report or restart, so the button does nothing.
    if (level == nullptr) return;
    GameAnalytics::Report(RESTART_EVENT, {{GameAnalytics::VALUE_PARAMETER, level->name()}});
    // The level end reports its run's end; only a run whose end went unreported is reported here.
    if (!level->IsEndReported()) level->UnCompleted();
    if (GameManager* director = GameManager::Instance()) director->StartLevel(level);
}

void ScoreMenu::OnStore()
{
    // The flag is set on a copy, leaving m_data unchanged. The callback owns that copy and does
    // not capture this menu, so it can still run after the menu is gone. Leaving the store by play
    // or by back leads to the same place.
    ScoreMenuData back = m_data;
    back.returnFromStore = true;
    StoreMenuData store;
    store.onPlay = [back] {
        MenuManager::Push<ScoreMenu, ScoreMenuData>(back, engine::LoadSceneMode::Single);
    };
    store.onBack = store.onPlay;
    MenuManager::Push<StoreMenu, StoreMenuData>(std::move(store), engine::LoadSceneMode::Single);
}

void ScoreMenu::OnStats()
{
    MenuManager::Push<StatsMenu>(engine::LoadSceneMode::Additive);
}

void ScoreMenu::OnConinue()
{
    MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single);
}

void ScoreMenu::OnInfo()
{
    if (engine::GameObject* panel = m_infoPanel.get()) panel->SetActive(true);
}

void ScoreMenu::OnCloseIndo()
{
    if (engine::GameObject* panel = m_infoPanel.get()) panel->SetActive(false);
}

// m_data and m_rolledUp are not visited, because Open sets them each time the menu is shown.
void ScoreMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Menu<ScoreMenuData>::VisitFields(visitor);
    engine::Field(visitor, "m_infoPanel", m_infoPanel);
    engine::Field(visitor, "m_infoNewItem", m_infoNewItem);
    engine::Field(visitor, "m_coinText", m_coinText);
    engine::Field(visitor, "m_levelText", m_levelText);
    engine::Field(visitor, "m_experienceBar", m_experienceBar);
    engine::Field(visitor, "m_rewardExperienceText", m_rewardExperienceText);
    engine::Field(visitor, "m_rewardMoneyText", m_rewardMoneyText);
    engine::Field(visitor, "m_equalsImage", m_equalsImage);
    engine::Field(visitor, "m_rewardExperienceImage", m_rewardExperienceImage);
    engine::Field(visitor, "m_rewardMoneyImage", m_rewardMoneyImage);
    engine::Field(visitor, "m_statusText", m_statusText);
    engine::Field(visitor, "m_statusTimeText", m_statusTimeText);
    engine::Field(visitor, "m_statusExperienceText", m_statusExperienceText);
    engine::Field(visitor, "m_statusBackground", m_statusBackground);
    engine::Field(visitor, "m_statusPointsImage", m_statusPointsImage);
    engine::Field(visitor, "m_statusCompletedMessageTextColor", m_statusCompletedMessageTextColor);
    engine::Field(visitor, "m_statusFailMessageTextColor", m_statusFailMessageTextColor);
    engine::Field(visitor, "m_statusCompletedBackground", m_statusCompletedBackground);
    engine::Field(visitor, "m_statusFaildBackground", m_statusFaildBackground);
    engine::Field(visitor, "m_slots", m_slots);
    engine::Field(visitor, "m_infoSlots", m_infoSlots);
    engine::Field(visitor, "m_localizedTextInfoSlots", m_localizedTextInfoSlots);
    engine::Field(visitor, "m_completedText", m_completedText);
    engine::Field(visitor, "m_faildText", m_faildText);
}

} // namespace Vexmoor
