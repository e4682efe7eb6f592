#pragma once

#include <string_view>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

// A rectangle of a texture, in pixels. Sprites are compared by identity.
//
// The texture is whatever asset holds the pixels (the render module's texture); the sprite keeps
// the texture's size in pixels itself, so that its texture coordinates are known without it.
class Sprite : public ScriptableAsset
{
public:
    Sprite() = default;
    Sprite(const Rect& pixelRect, const Vector2& textureSize);

    // The sprite's rectangle in the texture, in pixels (origin at the texture's lower left).
    const Rect& rect() const { return m_rect; }
    void SetRect(const Rect& rect) { m_rect = rect; }
    // The size of the texture in pixels.
    const Vector2& textureSize() const { return m_textureSize; }
    void SetTextureSize(const Vector2& size) { m_textureSize = size; }
    Object* texture() const { return m_texture.get(); }
    void SetTexture(Object* texture) { m_texture = texture; }

    // The sprite's rectangle in texture coordinates: (xMin, yMin, xMax, yMax), each in 0..1.
    // A sprite without a texture size covers the whole texture: (0, 0, 1, 1).
    Vector4 outerUV() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    Rect m_rect;
    Vector2 m_textureSize;
    Ref<Object> m_texture;
};

// A set of sprites packed into one texture, found by name.
class SpriteAtlas : public ScriptableAsset
{
public:
    const std::vector<Ref<Sprite>>& sprites() const { return m_sprites; }
    void Add(Sprite* sprite) { m_sprites.emplace_back(sprite); }
    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    // The sprite at the index, or null outside the list.
    Sprite* GetSprite(int index) const;
    // The first sprite of that name, or null.
    Sprite* GetSprite(std::string_view name) const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    std::vector<Ref<Sprite>> m_sprites;
};

} // namespace engine
