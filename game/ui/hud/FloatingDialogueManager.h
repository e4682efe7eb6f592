#pragma once

#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

class LanguageKey;

// The in-world speech bubbles. Only what the level script calls is declared here, with a neutral
// body; the bubbles themselves come with the in-world overlays.
class FloatingDialogueManager : public Singleton<FloatingDialogueManager>
{
public:
    // Floats one line over the target for `duration` real seconds.
    virtual void Add(engine::Transform* /*target*/, LanguageKey* /*line*/, float /*duration*/,
                     bool /*animated*/, engine::TextAlignment /*alignment*/)
    {
    }
};

} // namespace Vexmoor
