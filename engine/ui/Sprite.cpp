/*
 * Computes texture coordinates for a pixel rectangle and looks sprites up in a list by position or
 * by name.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

Sprite::Sprite(const Rect& pixelRect, const Vector2& textureSize)
    : m_rect(pixelRect), m_textureSize(textureSize)
{
}

Vector4 Sprite::outerUV() const
{
    // Also keeps the divisions below from dividing by zero. Pixels 32 to 64 of a texture 128 wide
    // give 0.25 to 0.5.
    if (m_textureSize.x <= 0.0f || m_textureSize.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    return {m_rect.xMin() / m_textureSize.x, m_rect.yMin() / m_textureSize.y, m_rect.xMax() / m_textureSize.x,
            m_rect.yMax() / m_textureSize.y};
}

void Sprite::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "rect", m_rect);
    Field(visitor, "textureSize", m_textureSize);
    Field(visitor, "texture", m_texture);
}

Sprite* SpriteAtlas::GetSprite(int index) const
{
    // The check comes before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= spriteCount()) return nullptr;
    return m_sprites[static_cast<std::size_t>(index)].get();
}

Sprite* SpriteAtlas::GetSprite(std::string_view name) const
{
    // Entries may be null and are skipped; with duplicate names the earliest added wins.
    for (const Ref<Sprite>& sprite : m_sprites)
        if (sprite && sprite->name() == name) return sprite.get();
    return nullptr;
}

void SpriteAtlas::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "sprites", m_sprites);
}

} // namespace engine
