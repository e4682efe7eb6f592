#pragma once

#include <cstdint>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// Where a talk is shown: on the home map, over the HUD, or full screen.
enum class TalkType : std::int32_t
{
    Home = 0,
    Hud = 1,
    Full = 2,
};

// A scripted conversation. Only its type, which the level's Talk step reads, is declared here; the
// lines and the player of a talk come with the menus and HUD.
class Talk : public engine::ScriptableAsset
{
public:
    TalkType type = TalkType::Home;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        engine::ScriptableAsset::VisitFields(visitor);
        engine::Field(visitor, "type", type);
    }
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::TalkType>
{
    static constexpr EnumEntry entries[] = {{"Home", 0}, {"Hud", 1}, {"Full", 2}};
};
