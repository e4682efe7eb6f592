#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/ui/hud/Dialogue.h"

namespace engine {
class Image;
}

namespace Vexmoor {

// Where a talk is shown: on the home map, over the HUD, or full screen.
enum class TalkType : std::int32_t
{
    Home = 0,
    Hud = 1,
    Full = 2,
};

// A scripted conversation: its kind, the background of a full-screen talk and its lines. Only the
// first line of the list is read: each line names the next (Dialogue::next). A talk that is played
// holds at least one line.
class Talk : public engine::ScriptableAsset
{
public:
    TalkType type = TalkType::Home;
    engine::Ref<engine::Sprite> background;
    std::vector<engine::Ref<Dialogue>> dialogues;

    // The first line; null for a talk without lines.
    Dialogue* First() const { return dialogues.empty() ? nullptr : dialogues.front().get(); }

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        engine::ScriptableAsset::VisitFields(visitor);
        engine::Field(visitor, "type", type);
        engine::Field(visitor, "background", background);
        engine::Field(visitor, "dialogues", dialogues);
    }
};

// Begins playing `talk` on a conversation controller named `player` (for the error): answers the talk's
// first line and, for a full-screen talk, puts its background over `background` (when there is one).
// Without a talk or a line nothing would ever end it: the error is logged and null answered, and the
// controller ends the talk at once.
Dialogue* BeginTalk(const Talk* talk, engine::Image* background, std::string_view player);

// A list of talks, held as content only.
class StoryAsset : public engine::ScriptableAsset
{
public:
    std::vector<engine::Ref<Talk>> talks;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        engine::ScriptableAsset::VisitFields(visitor);
        engine::Field(visitor, "talks", talks);
    }
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::TalkType>
{
    static constexpr EnumEntry entries[] = {{"Home", 0}, {"Hud", 1}, {"Full", 2}};
};
