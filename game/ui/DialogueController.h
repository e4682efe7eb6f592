#pragma once

#include "engine/core/Event.h"
#include "game/core/Script.h"

namespace engine {
class Sprite;
}

namespace Vexmoor {

class LanguageKey;

// A speech bubble that types one line, rests and exits. Only what the talk player calls is declared
// here, with neutral bodies (nothing is shown and nothing completes); the bubble itself comes with the
// HUD's conversation widgets.
class DialogueController : public Script
{
public:
    // Shows one line: the speaker's icon, the text typed at `speed` characters per second, resting
    // `delay` seconds once typed.
    virtual void Draw(engine::Sprite* /*icon*/, LanguageKey* /*text*/, float /*speed*/, float /*delay*/) {}
    // Hides the text and its background.
    virtual void HideText() {}

    // The line has been shown, has rested and has exited.
    engine::Event<> OnCompleted;
};

} // namespace Vexmoor
