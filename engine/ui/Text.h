#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class TextAlignment
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

template <> struct EnumNames<TextAlignment>
{
    static constexpr EnumEntry entries[] = {{"TopLeft", 0},    {"Top", 1},    {"TopRight", 2},
                                            {"Left", 3},       {"Center", 4}, {"Right", 5},
                                            {"BottomLeft", 6}, {"Bottom", 7}, {"BottomRight", 8}};
};

// A text label with rich text. Headless: no glyphs are drawn; what the label shows is its parsed
// text, the string with the markup removed.
//
// Rich-text tags (when richText is on): <b> <i> <u> <s> <color=..> <alpha=..> <size=..> <align=..>
// <mark=..> <sub> <sup> <lowercase> <uppercase> <smallcaps> <font=..> <material=..> <voffset=..>
// <cspace=..> <mspace=..> <line-height=..> <indent=..> <margin=..> <link=..> <nobr> and their
// closing forms are removed; <br> is a line break; <sprite=N> (or <sprite index=N>) is an inline
// sprite of the sprite atlas, shown in the parsed text as U+FFFC; <noparse>...</noparse> is literal.
// Anything else between angle brackets is text.
class Text : public Graphic
{
public:
    const std::string& text() const { return m_text; }
    // Marks the label for a rebuild when the string changes. The label keeps its storage: a text no
    // longer than one it held before is copied in without allocating.
    void SetText(std::string_view text);

    float fontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    TextAlignment alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment);
    bool richText() const { return m_richText; }
    void SetRichText(bool value);
    Font* font() const { return m_font.get(); }
    void SetFont(Font* font);
    // The material the text draws with: its own, else the font's.
    Object* fontMaterial() const;
    void SetFontMaterial(Object* material);
    // The sprites that <sprite=N> refers to.
    SpriteAtlas* spriteAsset() const { return m_spriteAsset.get(); }
    void SetSpriteAsset(SpriteAtlas* atlas);

    // The text as shown (see the class comment).
    const std::string& parsedText() const;
    // Characters shown (an inline sprite counts as one).
    int characterCount() const;
    // The indices of the inline sprites, in order.
    const std::vector<int>& inlineSprites() const;

    // Rebuilds the label now instead of at the end of the frame.
    void ForceMeshUpdate();
    // How many times the label has been rebuilt.
    int rebuildCount() const { return m_rebuildCount; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void UpdateGeometry() override;

private:
    void Parse() const;

    std::string m_text;
    float m_fontSize = 36.0f;
    TextAlignment m_alignment = TextAlignment::TopLeft;
    bool m_richText = true;
    Ref<Font> m_font;
    Ref<Object> m_fontMaterial;
    Ref<SpriteAtlas> m_spriteAsset;

    mutable bool m_parsed = false;
    mutable std::string m_parsedText;
    mutable std::vector<int> m_inlineSprites;
    mutable int m_characterCount = 0;
    int m_rebuildCount = 0;
};

} // namespace engine
