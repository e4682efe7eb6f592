/*
 * Finds the icon's image in OnCreate, so a sprite set before that is dropped.
 */
#include "game/ui/widgets/RadarIcon.h"

#include "engine/math/Color.h"

namespace Vexmoor {

void RadarIcon::OnCreate()
{
    Script::OnCreate();
    m_image = GetComponent<engine::Image>();
}

void RadarIcon::SetSprite(engine::Sprite* sprite)
{
    engine::Image* image = m_image.get();
    if (image == nullptr) return;
    image->SetSprite(sprite);
    if (sprite == nullptr) return;
    // Comes after SetSprite because the native size is that of the new sprite.
    image->SetNativeSize();
    image->SetColor(engine::Color::white());
}

} // namespace Vexmoor
