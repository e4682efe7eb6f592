/*
 * Fills leaderboard panels through chained coroutines: Open starts Load, which draws a pooled
 * panel for each level that is set and waits for that panel's Initialized before it takes the
 * next. A panel fetches its scores first and the user names second, because the ids to look up
 * come from the score page. The pools must exist before Load runs, so OnCreate builds them from
 * the slot template; without a template, loading still finishes, with no panels.
 */
#include "game/ui/results/RankingMenu.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"
#include "game/services/gamesservice/WaitForLoadLeaderboard.h"
#include "game/services/gamesservice/WaitForLoadUserNames.h"
#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

void RankingLevelSlot::Podium::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "nameTexts", nameTexts);
    engine::Field(visitor, "scoreTexts", scoreTexts);
    engine::Field(visitor, "userIDs", userIDs);
}

void RankingLevelSlot::ShowPlayerLine(bool shown)
{
    for (engine::Text* text : {m_userRankText.get(), m_userScoreText.get(), m_userNameText.get()})
        if (text != nullptr) text->gameObject()->SetActive(shown);
}

// Two waits split the work: the score page gives the scores, the ids and the player's line, then
// the names follow. In between, the panel holds new scores whose names have not been set yet.
engine::Routine RankingLevelSlot::Initialized(std::string id, LevelSettings* /*settings*/)
{
    WaitForLoadLeaderboard board(id, engine::LeaderboardStart::TopScores, PODIUM_ROWS);
    co_await board;
    const engine::LeaderboardScoreData& page = board.Scores();
    // Sized like scoreTexts so that one rank can index both lists; a list that already has entries
    // is kept as it is.
    if (m_podium.userIDs.empty()) m_podium.userIDs.assign(m_podium.scoreTexts.size(), std::string());
    for (const engine::LeaderboardScore& score : page.scores) {
        const auto rank = static_cast<std::size_t>(score.rank);
        // The rank is the index itself, so showing rank 3 needs lists of at least four entries;
        // with three, it fails the size check and is skipped. Testing for ranks below 1 also stops
        // negative ones, whose cast would give a huge index.
        if (score.rank < 1 || rank >= m_podium.scoreTexts.size() || rank >= m_podium.userIDs.size()) continue;
        if (engine::Text* text = m_podium.scoreTexts[rank].get()) text->SetText(std::to_string(score.value));
        m_podium.userIDs[rank] = score.userId;
    }
    // Read after the board has arrived, so it reflects the user at that moment. The dereferences
    // of playerScore and user below rely on hasPlayer covering both.
    const std::optional<engine::PlayerProfile> user = Services::detail::Games().localUser();
    const bool hasPlayer = page.playerScore.has_value() && user.has_value();
    ShowPlayerLine(hasPlayer);
    if (hasPlayer) {
        if (engine::Text* text = m_userRankText.get()) text->SetText(std::to_string(page.playerScore->rank));
        if (engine::Text* text = m_userScoreText.get())
            text->SetText(std::to_string(page.playerScore->value));
        if (engine::Text* text = m_userNameText.get()) text->SetText(user->userName);
    }
    WaitForLoadUserNames names(m_podium.userIDs);
    co_await names;
    // Matching by id makes the order of the profiles irrelevant. Ids still empty are skipped, and
    // an id found in two entries gets its name in both.
    for (const engine::PlayerProfile& profile : names.Profiles())
        for (std::size_t j = 0; j < m_podium.userIDs.size() && j < m_podium.nameTexts.size(); ++j)
            if (!m_podium.userIDs[j].empty() && m_podium.userIDs[j] == profile.id)
                if (engine::Text* text = m_podium.nameTexts[j].get()) text->SetText(profile.userName);
}

void RankingLevelSlot::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_podium", m_podium);
    engine::Field(visitor, "m_userRankText", m_userRankText);
    engine::Field(visitor, "m_userScoreText", m_userScoreText);
    engine::Field(visitor, "m_userNameText", m_userNameText);
}

void RankingMenu::OnCreate()
{
    Menu<>::OnCreate();
    RankingLevelSlot* prefab = m_slotTemplate.get();
    // Leaves both pools null, which the fill step in Load takes as nothing to add.
    if (prefab == nullptr) return;
    m_practiceCache = std::make_unique<Pool<RankingLevelSlot>>(*prefab, POOL_SIZE, m_practiceContainer.get());
    m_survivalCache = std::make_unique<Pool<RankingLevelSlot>>(*prefab, POOL_SIZE, m_survivalContainer.get());
}

void RankingMenu::Open()
{
    StartRoutine(Load());
}

engine::Routine RankingMenu::Load()
{
    m_loaded = false;
    if (engine::GameObject* blocker = m_loadingBlocker.get()) blocker->SetActive(true);
    if (engine::GameObject* content = m_content.get()) content->SetActive(false);
    // Captures nothing: its parameters live in the coroutine frame across the waits. The levels
    // are a copy, but panels points at a member, so the menu must outlive the routine.
    const auto fill = [](Pool<RankingLevelSlot>* pool, std::vector<engine::Ref<LevelSettings>> levels,
                         std::vector<engine::Ref<RankingLevelSlot>>* panels) -> engine::Routine {
        if (pool == nullptr) co_return;
        for (const engine::Ref<LevelSettings>& level : levels) {
            if (!level) continue;
            RankingLevelSlot* panel = pool->Get();
            // Recorded before it is filled, so the panel getters can return a panel that is still
            // loading; IsLoaded turns true after the last one.
            panels->emplace_back(panel);
            engine::Routine loading = panel->Initialized(level->Leaderboard(), level.get());
            co_await loading;
        }
    };
    engine::Routine practice = fill(m_practiceCache.get(), m_practiceLevels, &m_practicePanels);
    co_await practice;
    engine::Routine survival = fill(m_survivalCache.get(), m_survivalLevels, &m_survivalPanels);
    co_await survival;
    if (engine::GameObject* content = m_content.get()) content->SetActive(true);
    if (engine::GameObject* blocker = m_loadingBlocker.get()) blocker->SetActive(false);
    m_loaded = true;
}

std::vector<RankingLevelSlot*> RankingMenu::PracticePanels() const
{
    std::vector<RankingLevelSlot*> panels;
    for (const engine::Ref<RankingLevelSlot>& panel : m_practicePanels)
        if (panel) panels.push_back(panel.get());
    return panels;
}

std::vector<RankingLevelSlot*> RankingMenu::SurvivalPanels() const
{
    std::vector<RankingLevelSlot*> panels;
    for (const engine::Ref<RankingLevelSlot>& panel : m_survivalPanels)
        if (panel) panels.push_back(panel.get());
    return panels;
}

void RankingMenu::OnClose()
{
    MenuManager::Pop();
}

// The pools, the panel lists and m_loaded are left out, since OnCreate and Load set them at run
// time.
void RankingMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Menu<>::VisitFields(visitor);
    engine::Field(visitor, "m_slotTemplate", m_slotTemplate);
    engine::Field(visitor, "m_practiceContainer", m_practiceContainer);
    engine::Field(visitor, "m_survivalContainer", m_survivalContainer);
    engine::Field(visitor, "m_practiceLevels", m_practiceLevels);
    engine::Field(visitor, "m_survivalLevels", m_survivalLevels);
    engine::Field(visitor, "m_content", m_content);
    engine::Field(visitor, "m_loadingBlocker", m_loadingBlocker);
}

} // namespace Vexmoor
