#pragma once

#include <unordered_map>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace Vexmoor {

// A sprite font: the sprite drawn for each character, all cut from one texture. The authored array
// of records is the stored form; the character table is rebuilt from it after every load.
class AtlasFont : public engine::ScriptableAsset
{
public:
    // One glyph: a sprite and the UTF-16 code unit it draws.
    struct FontData
    {
        engine::Ref<engine::Sprite> sprite;
        char16_t character = 0;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    AtlasFont();

    // Does nothing: the array is what is stored.
    virtual void OnBeforeSerialize();
    // Rebuilds the table from the array in order; the first record of a character wins.
    virtual void OnAfterDeserialize();

    // The sprite of the character, or null when the font has none.
    engine::Sprite* GetCharacter(char16_t character) const;
    // The texture that holds the glyph sprites.
    engine::Texture* texture() const { return m_texture.get(); }

    void SetTexture(engine::Texture* texture) { m_texture = texture; }
    const std::vector<FontData>& fontData() const { return m_fontData; }
    // Replaces the array; the table follows at the next OnAfterDeserialize.
    void SetFontData(std::vector<FontData> data) { m_fontData = std::move(data); }

    void VisitFields(engine::FieldVisitor& visitor) override;
    void OnAfterLoad() override { OnAfterDeserialize(); }
    void OnBeforeSave() override { OnBeforeSerialize(); }

private:
    engine::Ref<engine::Texture> m_texture;
    std::vector<FontData> m_fontData;
    std::unordered_map<char16_t, engine::Ref<engine::Sprite>> m_font;
};

} // namespace Vexmoor
