#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The icon of one enemy on the HUD radar. The HUD keeps a pool of them under its radar rectangle and
// the player's radar places them and sets their sprites. The image is the one on the icon's own object,
// taken at creation (none: setting a sprite does nothing).
class RadarIcon : public Script
{
public:
    // The image shows the sprite; a sprite that is not null also gives the image its native size and an
    // opaque white colour. Null clears the sprite and leaves size and colour.
    void SetSprite(engine::Sprite* sprite);
    engine::Image* image() const { return m_image.get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Image> m_image;
};

} // namespace Vexmoor
