/*
 * Turns a string into a centred row of textured quads, one sprite per character. The setters store
 * their value and mark the graphic dirty; the mesh itself is built in OnPopulateMesh. There the
 * text becomes UTF-16 units, BuildQuad makes each quad at the origin, and the quads are moved
 * along the line, centred and handed over in fours. m_buffer serves both passes as scratch space,
 * so its content does not outlast a step. A character above U+FFFF takes two units, each looked up
 * in the font by itself.
 */
#include "game/ui/widgets/AtlasText.h"

#include <utility>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/core/StringUtility.h"

namespace Vexmoor {

namespace {

// Appends the UTF-16 code units of UTF-8 text (a malformed byte counts as U+FFFD) to `out`, reusing its
// storage.
void ToUtf16(std::string_view text, std::u16string& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = 0xFFFD;
        std::size_t length = 1;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        }
        // A length still 1 with a byte from 0x80 up means the byte cannot start a sequence. The
        // size test keeps the loop below from reading past the end when the text is cut short.
        bool valid = length == 1 ? byte < 0x80 : i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            code = 0xFFFD;
            // Stepping one byte resumes decoding right after the bad one: the bytes E2 41 give
            // U+FFFD, then the letter A.
            length = 1;
        }
        // Splits into a surrogate pair. U+1F600 becomes 0xF600 after the subtraction, whose upper
        // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
}

} // namespace

AtlasText::AtlasText()
{
    m_vertexs.reserve(INITIAL_VERTICES);
    // Four vertices make a quad, so 64 vertices match 16 units.
    m_units.reserve(INITIAL_VERTICES / 4);
}

void AtlasText::SetText(std::string text)
{
    m_text = std::move(text);
    SetAllDirty();
}

void AtlasText::SetFont(AtlasFont* font)
{
    m_font = font;
    SetAllDirty();
}

void AtlasText::SetScale(float scale)
{
    m_scale = scale;
    // Scale alters the quad sizes alone, not the texture, so unlike SetFont this marks just the
    // vertices.
    SetVerticesDirty();
}

engine::Object* AtlasText::mainTexture() const
{
    const AtlasFont* font = m_font.get();
    if (font != nullptr && font->texture() != nullptr) return font->texture();
    return nullptr;
}

void AtlasText::UpdateGeometry()
{
    const AtlasFont* font = m_font.get();
    if (font == nullptr || font->texture() == nullptr) return;
    engine::Graphic::UpdateGeometry();
}

// Needs a font, which OnPopulateMesh checks before its loop. On false, neither m_buffer nor
// advance is written.
bool AtlasText::BuildQuad(char16_t character, float& advance)
{
    const engine::Sprite* sprite = m_font->GetCharacter(character);
    if (sprite == nullptr) return false;
    const engine::Vector4 uv = sprite->outerUV();
    const float w = sprite->rect().width * m_scale;
    // Half the height, as the quad reaches h both ways from y = 0: a 20 by 30 sprite at scale 2
    // gives w = 40 and h = 30, a quad 60 high.
    const float h = sprite->rect().height * 0.5f * m_scale;
    const engine::Color32 color = vertexColor();
    const engine::Vector3 positions[4] = {{0.0f, -h, 0.0f}, {0.0f, h, 0.0f}, {w, h, 0.0f}, {w, -h, 0.0f}};
    // Same corner order as positions: bottom left, top left, top right, bottom right. Changing one
    // array alone would twist the picture.
    const engine::Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    for (int i = 0; i < 4; ++i) {
        engine::UIVertex vertex = engine::UIVertex::simpleVert();
        vertex.position = positions[i];
        vertex.color = color;
        vertex.uv0 = uvs[i];
        m_buffer[static_cast<std::size_t>(i)] = vertex;
    }
    advance = w;
    return true;
}

void AtlasText::OnPopulateMesh(engine::VertexHelper& vh)
{
    // Cleared ahead of the early return, so that emptying the text also removes the old quads.
    vh.Clear();
    m_vertexs.clear();
    if (m_font.get() == nullptr || !StringUtility::IsValid(m_text)) return;
    ToUtf16(m_text, m_units);
    float pen = 0.0f;
    for (const char16_t unit : m_units) {
        float advance = 0.0f;
        if (!BuildQuad(unit, advance)) continue;
        for (engine::UIVertex vertex : m_buffer) {
            vertex.position.x += pen;
            m_vertexs.push_back(vertex);
        }
        pen += advance;
    }
    // Centring needs the full width, known only after the first pass. Widths 10 and 20 leave pen
    // at 30, so quads at 0..10 and 10..30 move to -15..-5 and -5..15.
    for (engine::UIVertex& vertex : m_vertexs)
        vertex.position.x -= pen * 0.5f;
    for (std::size_t i = 0; i + 3 < m_vertexs.size(); i += 4) {
        for (std::size_t k = 0; k < 4; ++k)
            m_buffer[k] = m_vertexs[i + k];
        vh.AddUIVertexQuad(m_buffer);
    }
}

void AtlasText::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Graphic::VisitFields(visitor);
    engine::Field(visitor, "m_text", m_text);
    engine::Field(visitor, "m_font", m_font);
    engine::Field(visitor, "m_scale", m_scale);
}

} // namespace Vexmoor
