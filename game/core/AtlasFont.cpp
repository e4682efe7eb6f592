/*
 * Turns the authored glyph records into a hash table, so that finding a character's sprite needs
 * no scan of the array. GetCharacter reads only that table, so it finds nothing until
 * OnAfterDeserialize has run.
 */
#include "game/core/AtlasFont.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

namespace {
constexpr std::size_t CHARACTER_CAPACITY = 64;
}

void AtlasFont::FontData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "sprite", sprite);
    engine::Field(visitor, "character", character);
}

AtlasFont::AtlasFont()
{
    m_font.reserve(CHARACTER_CAPACITY);
}

void AtlasFont::OnBeforeSerialize() {}

void AtlasFont::OnAfterDeserialize()
{
    m_font.clear();
    // try_emplace leaves an existing key alone, which is what lets the first record win.
    for (const FontData& data : m_fontData)
        m_font.try_emplace(data.character, data.sprite);
}

engine::Sprite* AtlasFont::GetCharacter(char16_t character) const
{
    auto found = m_font.find(character);
    return found != m_font.end() ? found->second.get() : nullptr;
}

void AtlasFont::VisitFields(engine::FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "m_texture", m_texture);
    engine::Field(visitor, "m_fontData", m_fontData);
}

} // namespace Vexmoor
