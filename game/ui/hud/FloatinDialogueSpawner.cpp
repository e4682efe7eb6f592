/*
 * Runs one looping coroutine that picks a target and a line independently at random and hands them
 * to the bubble manager. Play stores its arguments in members, and Spawn reads them from there on
 * each round. m_routine links the two: Play sets it and Stop ends the loop through it.
 */
#include "game/ui/hud/FloatinDialogueSpawner.h"

#include "engine/core/Random.h"
#include "game/ui/hud/FloatingDialogueManager.h"

namespace Vexmoor {

void FloatinDialogueSpawner::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton::VisitFields(visitor);
    engine::Field(visitor, "m_transforms", m_transforms);
    engine::Field(visitor, "m_dialogues", m_dialogues);
    engine::Field(visitor, "m_delay", m_delay);
    engine::Field(visitor, "m_animated", m_animated);
    engine::Field(visitor, "m_duration", m_duration);
    engine::Field(visitor, "m_alignment", m_alignment);
}

void FloatinDialogueSpawner::Play(const std::vector<engine::Transform*>& targets,
                                  const std::vector<engine::Ref<LanguageKey>>& dialogues, const MinMax& delay,
                                  float duration, engine::TextAlignment alignment, bool animated)
{
    m_transforms.assign(targets.begin(), targets.end());
    m_dialogues = dialogues;
    m_delay = delay;
    m_duration = duration;
    m_alignment = alignment;
    m_animated = animated;
    // The old loop must end before its handle is overwritten; otherwise it would run on beside the
    // new one, out of Stop's reach.
    Stop();
    m_routine = StartRoutine(Spawn());
}

void FloatinDialogueSpawner::Stop()
{
    if (m_routine) StopRoutine(m_routine);
    m_routine = {};
}

engine::Routine FloatinDialogueSpawner::Spawn()
{
    // With an empty list there is no valid index to draw, so the coroutine ends before its first
    // pick.
    if (m_transforms.empty() || m_dialogues.empty()) co_return;
    while (true) {
        engine::Transform* target =
            m_transforms[engine::Random::Range(0, static_cast<int>(m_transforms.size()))].get();
        LanguageKey* line = m_dialogues[engine::Random::Range(0, static_cast<int>(m_dialogues.size()))].get();
        // Without a manager this round's line is skipped, but the loop goes on.
        if (FloatingDialogueManager* manager = FloatingDialogueManager::Instance())
            manager->Add(target, line, m_duration, m_animated, m_alignment);
        co_await engine::WaitForSecondsRealtime(m_delay.RandomFloat());
    }
}

} // namespace Vexmoor
