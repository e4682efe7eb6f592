#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageKey.h"
#include "game/core/MinMax.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

// Floats random lines over random targets through the FloatingDialogueManager until stopped: the first
// line at once, then one after each random delay (real seconds, so it goes on while the game is
// paused). Without a target or a line it shows nothing. Play and Stop are virtual so that the level's
// tests can use a double. Main thread only.
class FloatinDialogueSpawner : public Singleton<FloatinDialogueSpawner>
{
public:
    // Keeps the settings and restarts the spawning with them.
    virtual void Play(const std::vector<engine::Transform*>& targets,
                      const std::vector<engine::Ref<LanguageKey>>& dialogues, const MinMax& delay,
                      float duration, engine::TextAlignment alignment, bool animated);
    // Stops the spawning (nothing when it is not running).
    virtual void Stop();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Routine Spawn();

    std::vector<engine::Ref<engine::Transform>> m_transforms;
    std::vector<engine::Ref<LanguageKey>> m_dialogues;
    MinMax m_delay;
    bool m_animated = false;
    float m_duration = 0.0f;
    engine::TextAlignment m_alignment = engine::TextAlignment::Center;
    engine::RoutineHandle m_routine;
};

} // namespace Vexmoor
