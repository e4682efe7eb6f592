#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// How an image covers its rectangle. Sliced and Tiled draw as Simple (sprites carry no borders).
enum class ImageType
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
};

template <> struct EnumNames<ImageType>
{
    static constexpr EnumEntry entries[] = {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
};

// How a Filled image grows with its fill amount.
//   Horizontal: from the left (origin 0) or the right (1). Vertical: from the bottom (0) or the top (1).
//   Radial90: a quarter turn about a corner: bottom-left 0, top-left 1, top-right 2, bottom-right 3,
//   starting along the edge that comes first clockwise.
//   Radial180: a half turn about an edge's middle: bottom 0, left 1, top 2, right 3.
//   Radial360: a full turn about the centre, starting towards the edge: bottom 0, right 1, top 2, left 3.
//   Radial fills turn clockwise unless fillClockwise is off.
enum class FillMethod
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};

template <> struct EnumNames<FillMethod>
{
    static constexpr EnumEntry entries[] = {
        {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
};

// A graphic showing a sprite (or plain colour without one).
class Image : public Graphic
{
public:
    Sprite* sprite() const { return m_sprite.get(); }
    void SetSprite(Sprite* sprite);
    // The sprite shown: the override sprite when one is set, else the sprite.
    Sprite* overrideSprite() const { return activeSprite(); }
    // Shows this sprite instead of `sprite` until cleared with null (not saved with the image).
    void SetOverrideSprite(Sprite* sprite);
    Sprite* activeSprite() const { return m_overrideSprite ? m_overrideSprite.get() : m_sprite.get(); }

    ImageType type() const { return m_type; }
    void SetType(ImageType type);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0..1 (not a number counts as 0).
    void SetFillAmount(float amount);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise);
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);

    // Sizes the rectangle to the shown sprite's pixel size (the anchors close on the lower-left one).
    // Nothing without a sprite.
    void SetNativeSize();

    Object* mainTexture() const override;
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Sprite> m_sprite;
    Ref<Sprite> m_overrideSprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    int m_fillOrigin = 0;
};

// A graphic showing a whole texture (or a part of it, by its UV rectangle), such as a render texture.
class RawImage : public Graphic
{
public:
    Object* texture() const { return m_texture.get(); }
    void SetTexture(Object* texture);
    const Rect& uvRect() const { return m_uvRect; }
    void SetUvRect(const Rect& rect);

    Object* mainTexture() const override { return m_texture.get(); }
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Object> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
