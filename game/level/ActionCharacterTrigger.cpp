/*
 * Turns collider enter and exit events into counts per row and finishes the delivery step when the
 * rows are filled. ReceiveAction has to come first: until a CharacterDelivery step creates
 * m_deliveryCounter, the enter, exit and stay handlers return at once. Enter and exit change the
 * counts and set m_isDirty, OnFrame passes the new total to GameManager, and OnZoneStay tests for
 * completion.
 */
#include "game/level/ActionCharacterTrigger.h"

#include "game/core/AudioManager.h"
#include "game/level/GameManager.h"

namespace Vexmoor {

ActionCharacterTrigger::DeliveryCounter::DeliveryCounter(const std::vector<CharacterDeliveryData>& rows)
    : m_data(rows), m_counter(rows.size(), 0)
{
}

// Returns the first matching row or -1, so a collider that two rows accept adds to the earlier
// one.
int ActionCharacterTrigger::DeliveryCounter::RowOf(const engine::Collider& collider) const
{
    for (std::size_t i = 0; i < m_data.size(); ++i)
        if (m_data[i].Equals(collider)) return static_cast<int>(i);
    return -1;
}

void ActionCharacterTrigger::DeliveryCounter::EnterCollider(const engine::Collider& collider)
{
    if (const int row = RowOf(collider); row >= 0) ++m_counter[static_cast<std::size_t>(row)];
}

void ActionCharacterTrigger::DeliveryCounter::ExitCollider(const engine::Collider& collider)
{
    const int row = RowOf(collider);
    if (row < 0) return;
    int& count = m_counter[static_cast<std::size_t>(row)];
    if (count > 0) --count;
}

bool ActionCharacterTrigger::DeliveryCounter::IsComplete() const
{
    // A surplus in one row does not cover another: with needs of 2 and 1, counts of 3 and 0 are
    // still incomplete although the total is 3.
    for (std::size_t i = 0; i < m_data.size(); ++i)
        if (m_counter[i] < m_data[i].count) return false;
    return true;
}

int ActionCharacterTrigger::DeliveryCounter::TotalCount() const
{
    int total = 0;
    for (int count : m_counter)
        total += count;
    return total;
}

void ActionCharacterTrigger::ReceiveAction(const LevelAction& action)
{
    BaseActionTrigger::ReceiveAction(action);
    if (action.type == ActionType::CharacterDelivery)
        m_deliveryCounter = std::make_unique<DeliveryCounter>(action.characterDelivery);
}

void ActionCharacterTrigger::OnZoneEnter(engine::Collider& other)
{
    if (!m_deliveryCounter) return;
    m_deliveryCounter->EnterCollider(other);
    if (IsPlayer(other)) m_containPlayer = true;
    m_isDirty = true;
}

void ActionCharacterTrigger::OnZoneExit(engine::Collider& other)
{
    if (!m_deliveryCounter) return;
    m_deliveryCounter->ExitCollider(other);
    if (IsPlayer(other)) m_containPlayer = false;
    m_isDirty = true;
}

void ActionCharacterTrigger::OnFrame()
{
    if (!m_isDirty) return;
    // m_deliveryCounter needs no null check here, because m_isDirty is set only after a handler
    // has found a counter. Several moves between two frames cost one SetCounter call.
    if (GameManager* manager = GameManager::Instance()) manager->SetCounter(m_deliveryCounter->TotalCount());
    m_isDirty = false;
}

void ActionCharacterTrigger::OnZoneStay(engine::Collider& /*other*/)
{
    if (!m_deliveryCounter || !m_isEnable) return;
    if (!(m_containPlayer || !m_requiredPlayer) || !m_deliveryCounter->IsComplete()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(m_pickSound, transform());
    GameManager::CompletedAction(m_actionType);
    ClearArrow();
    gameObject()->SetActive(false);
}

void ActionCharacterTrigger::VisitFields(engine::FieldVisitor& visitor)
{
    BaseActionTrigger::VisitFields(visitor);
    engine::Field(visitor, "m_pickSound", m_pickSound);
    engine::Field(visitor, "m_requiredPlayer", m_requiredPlayer);
}

} // namespace Vexmoor
