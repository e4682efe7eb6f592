/*
 * Shows the player's coins, level and rank icon when the component for each is activated. Only the
 * coin display follows later changes, by listening to the settings between OnActivate and
 * OnDeactivate; the level and the icon wait for the next activation.
 */
#include "game/ui/widgets/PlayerDisplays.h"

#include <string>

#include "game/core/Utility.h"
#include "game/data/GameData.h"

namespace Vexmoor {

namespace {
// Answers 1 while there is no game data, so the level label and the rank icon still have a level
// to show.
int PlayerLevel()
{
    const Data::GameData* game = Data::GameData::Instance();
    return game != nullptr ? game->Player().Level() : 1;
}
} // namespace

void UICoinDisplay::OnActivate()
{
    // Differs from any balance of 0 or more, so after a reactivation the same amount is written
    // again and not skipped as a repeat.
    m_currentMoney = -1;
    if (Data::PlayerSettings* settings = m_playerSettings.get()) {
        settings->OnChangeMoney.Add(this, &UICoinDisplay::OnChangeMoney);
        // Set only when the listener was added, so OnDeactivate has nothing to remove if the
        // settings were missing here.
        m_subscribed = true;
    }
    if (const Data::GameData* game = Data::GameData::Instance()) OnChangeMoney(game->Player().Money());
}

void UICoinDisplay::OnDeactivate()
{
    if (!m_subscribed) return;
    m_subscribed = false;
    if (Data::PlayerSettings* settings = m_playerSettings.get())
        settings->OnChangeMoney.Remove(this, &UICoinDisplay::OnChangeMoney);
}

void UICoinDisplay::OnChangeMoney(int amount)
{
    if (amount == m_currentMoney) return;
    m_currentMoney = amount;
    if (engine::Text* label = m_text.get()) label->SetText(Utility::MoneyToString(amount));
}

void UICoinDisplay::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_text", m_text);
}

void UIRankDisplay::OnActivate()
{
    if (engine::Text* label = m_text.get()) label->SetText(std::to_string(PlayerLevel()));
}

void UIRankDisplay::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_text", m_text);
}

void UIRankIcon::OnActivate()
{
    engine::Image* icon = m_icon.get();
    const Data::PlayerSettings* settings = m_playerSettings.get();
    if (icon == nullptr || settings == nullptr) return;
    icon->SetSprite(settings->GetRankIcon(PlayerLevel()));
}

void UIRankIcon::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_icon", m_icon);
}

} // namespace Vexmoor
