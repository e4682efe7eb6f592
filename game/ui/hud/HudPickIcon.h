#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"

namespace Vexmoor::UI::Hud {

// An icon the level shows for a while (the image on the same object, hidden on creation). Its time
// counts in unscaled seconds, only while the game plays.
class HudPickIcon final : public Script
{
public:
    static constexpr float DEFAULT_DURATION = 10.0f;

    HudPickIcon();

    // A missing icon or a duration of exactly 0 is ignored; otherwise the image shows the icon at its
    // native size for `duration` seconds (restarting the time of an icon shown before).
    void SetIcon(engine::Sprite* icon, float duration);
    bool IsShown() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Hide();

    engine::Ref<engine::Image> m_icon;
    Timer m_timer;
};

} // namespace Vexmoor::UI::Hud
