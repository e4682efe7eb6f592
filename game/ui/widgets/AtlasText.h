#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/core/AtlasFont.h"

namespace Vexmoor {

// One line of text drawn from a sprite font: one quad per UTF-16 code unit, edge to edge (no kerning,
// spacing or line break; a space needs a sprite like any other character), each quad as wide as its
// sprite x m_scale and half its height x m_scale above and below y = 0, the line centred on the pivot.
// Vertices carry the graphic's colour and the sprite's outer texture rectangle.
//
// A character that the font lacks is skipped: no quad, no advance. Without a font, or with a text that
// is empty or only white space, nothing is drawn; while the font has no texture the last mesh stays.
// The quad buffer and the vertex list are kept for the graphic's life, so a rebuild allocates only
// while the list grows to the longest text shown.
class AtlasText final : public engine::Graphic
{
public:
    static constexpr std::size_t INITIAL_VERTICES = 64;

    AtlasText();

    const std::string& Text() const { return m_text; }
    // Stores the text and marks layout, vertices and material dirty, also for the same text.
    void SetText(std::string text);

    AtlasFont* Font() const { return m_font.get(); }
    void SetFont(AtlasFont* font);
    float Scale() const { return m_scale; }
    void SetScale(float scale);

    // The font's texture, else the canvas's white texture (null).
    engine::Object* mainTexture() const override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
    void UpdateGeometry() override;

private:
    // Writes the character's quad into m_buffer at pen x 0 and answers its advance; false when the
    // font has no sprite for it.
    bool BuildQuad(char16_t character, float& advance);

    std::string m_text;
    engine::Ref<AtlasFont> m_font;
    float m_scale = 1.0f;
    std::array<engine::UIVertex, 4> m_buffer;
    std::vector<engine::UIVertex> m_vertexs;
    std::u16string m_units;
};

} // namespace Vexmoor
