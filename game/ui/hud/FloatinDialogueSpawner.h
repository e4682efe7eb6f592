#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/MinMax.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

class LanguageKey;

// Floats random lines over random targets at random delays until stopped. Only what the level script
// calls is declared here, with neutral bodies; the spawner itself comes with the in-world overlays.
class FloatinDialogueSpawner : public Singleton<FloatinDialogueSpawner>
{
public:
    virtual void Play(const std::vector<engine::Transform*>& /*targets*/,
                      const std::vector<engine::Ref<LanguageKey>>& /*dialogues*/, const MinMax& /*delay*/,
                      float /*duration*/, engine::TextAlignment /*alignment*/, bool /*animated*/)
    {
    }
    virtual void Stop() {}
};

} // namespace Vexmoor
