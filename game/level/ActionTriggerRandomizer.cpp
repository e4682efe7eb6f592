/*
 * Picks at random, on activation, which triggers in the list will report completion when touched.
 */
#include "game/level/ActionTriggerRandomizer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/core/Random.h"
#include "game/core/Utility.h"
#include "game/level/ActionTrigger.h"

namespace Vexmoor {

void ActionTriggerRandomizer::OnActivate()
{
    Script::OnActivate();
    // Clears the flag on all live triggers first; otherwise those chosen in an earlier activation
    // would stay chosen after the reshuffle.
    for (const engine::Ref<ActionTrigger>& trigger : m_triggers)
        if (ActionTrigger* live = trigger.get()) live->SetCompletedAction(false);
    std::mt19937 random(
        static_cast<std::uint32_t>(engine::Random::Range(0, std::numeric_limits<int>::max())));
    Utility::Shuffle(m_triggers, random);
    // The count is clamped to the triggers there are: a larger count must not read past the list.
    const int count = std::clamp(m_completedCount, 0, static_cast<int>(m_triggers.size()));
    // After the shuffle the first places are a random choice: a count of 2 with 5 triggers marks
    // places 0 and 1.
    for (int i = 0; i < count; ++i)
        if (ActionTrigger* live = m_triggers[static_cast<std::size_t>(i)].get())
            live->SetCompletedAction(true);
}

void ActionTriggerRandomizer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_completedCount", m_completedCount);
    engine::Field(visitor, "m_triggers", m_triggers);
}

} // namespace Vexmoor
