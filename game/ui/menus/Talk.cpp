/*
 * Picks the line a talk starts from and sets up the full-screen background, or logs why there is
 * nothing to play.
 */
#include "game/ui/menus/Talk.h"

#include <string>

#include "engine/ui/Image.h"
#include "game/core/Log.h"

namespace Vexmoor {

Dialogue* BeginTalk(const Talk* talk, engine::Image* background, std::string_view player)
{
    Dialogue* first = talk != nullptr ? talk->First() : nullptr;
    // Covers a missing talk, an empty list and an empty first entry; the message calls name() only
    // when there is a talk.
    if (first == nullptr) {
        Log::Error(player, ": ",
                   talk != nullptr ? "the talk " + talk->name() + " has no line (dialogues)"
                                   : std::string("no talk to play"));
        return nullptr;
    }
    if (talk->type == TalkType::Full && background != nullptr)
        background->SetOverrideSprite(talk->background.get());
    return first;
}

} // namespace Vexmoor
