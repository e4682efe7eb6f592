/*
 * Stores a label's settings and derives its visible text from the raw string on demand. Parse
 * fills the cached text, sprite indices and character count together, and the three getters call
 * it before they read. The cache depends only on the string and the rich-text switch, so changing
 * either must clear m_parsed. The setters also mark what has to be rebuilt, and do nothing when
 * the new setting equals the old one.
 */
#include "engine/ui/Text.h"

#include <array>
#include <charconv>
#include <string_view>

namespace engine {

namespace {

constexpr std::string_view OBJECT_REPLACEMENT = "\xEF\xBF\xBC";

// Tags that style the text and are removed from it, with or without a value.
constexpr std::array<std::string_view, 22> STYLE_TAGS = {
    "b",       "i",      "u",      "s",           "color",     "alpha",     "size", "align",
    "mark",    "sub",    "sup",    "lowercase",   "uppercase", "smallcaps", "font", "material",
    "voffset", "cspace", "mspace", "line-height", "indent",    "margin"};

bool IsStyleTag(std::string_view name)
{
    // These two are accepted here in addition to the table. Names are compared exactly, so an
    // upper-case B is not a tag.
    if (name == "link" || name == "nobr") return true;
    for (std::string_view tag : STYLE_TAGS)
        if (tag == name) return true;
    return false;
}

int CountCodePoints(std::string_view text)
{
    int count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // such as C3 A9 adds one.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool ParseInt(std::string_view text, int& value)
{
    // Drops the first and last character of a quoted value, so "3" in quotes reads as 3.
    if (!text.empty() && (text.front() == '"' || text.front() == '\'') && text.size() >= 2)
        text = text.substr(1, text.size() - 2);
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: 3x is refused although its first digit parses.
    return error == std::errc() && ptr == end;
}

} // namespace

void Text::SetText(std::string_view text)
{
    if (text == m_text) return;
    m_text.assign(text);
    m_parsed = false;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFontSize(float size)
{
    if (size == m_fontSize) return;
    m_fontSize = size;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetAlignment(TextAlignment alignment)
{
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    // Alignment moves the text but does not ask for a new layout, unlike the string or the font
    // size.
    SetVerticesDirty();
}

void Text::SetRichText(bool value)
{
    if (value == m_richText) return;
    m_richText = value;
    m_parsed = false;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFont(Font* font)
{
    if (m_font.get() == font) return;
    m_font = font;
    SetAllDirty();
}

Object* Text::fontMaterial() const
{
    // May be null when neither the label nor its font has a material.
    if (m_fontMaterial) return m_fontMaterial.get();
    return m_font ? m_font->material() : nullptr;
}

void Text::SetFontMaterial(Object* material)
{
    if (m_fontMaterial.get() == material) return;
    m_fontMaterial = material;
    SetMaterialDirty();
}

void Text::SetSpriteAsset(SpriteAtlas* atlas)
{
    if (m_spriteAsset.get() == atlas) return;
    m_spriteAsset = atlas;
    SetVerticesDirty();
}

// The reference points into the cache, whose contents the next parse replaces.
const std::string& Text::parsedText() const
{
    Parse();
    return m_parsedText;
}

int Text::characterCount() const
{
    Parse();
    return m_characterCount;
}

const std::vector<int>& Text::inlineSprites() const
{
    Parse();
    return m_inlineSprites;
}

void Text::Parse() const
{
    if (m_parsed) return;
    m_parsed = true;
    m_parsedText.clear();
    m_inlineSprites.clear();
    const std::string_view text = m_text;
    if (!m_richText) {
        m_parsedText = m_text;
        m_characterCount = CountCodePoints(m_parsedText);
        return;
    }
    int spriteCount = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            m_parsedText.push_back(text[i++]);
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        // Without a closing bracket nothing further can be a tag, so the remainder is copied as it
        // is.
        if (close == std::string_view::npos) {
            m_parsedText.append(text.substr(i));
            break;
        }
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        const bool closing = !inside.empty() && inside.front() == '/';
        const std::string_view body = closing ? inside.substr(1) : inside;
        // The name ends at the first equals sign or space, and rest keeps that separator: size=20
        // splits into size and =20.
        const std::size_t nameEnd = body.find_first_of("= ");
        const std::string_view name = body.substr(0, nameEnd);
        const std::string_view rest =
            nameEnd == std::string_view::npos ? std::string_view{} : body.substr(nameEnd);

        if (!closing && name == "noparse" && rest.empty()) {
            // The search takes the nearest closing tag and ignores markup on the way. If there is
            // none, everything to the end of the string is literal.
            const std::size_t end = text.find("</noparse>", close + 1);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            m_parsedText.append(text.substr(close + 1, stop - close - 1));
            i = end == std::string_view::npos ? text.size() : end + std::string_view("</noparse>").size();
            continue;
        }
        if (!closing && (name == "br") && rest.empty()) {
            m_parsedText.push_back('\n');
            i = close + 1;
            continue;
        }
        if (!closing && name == "sprite") {
            int index = -1;
            bool valid = false;
            if (!rest.empty() && rest.front() == '=')
                valid = ParseInt(rest.substr(1), index);
            else if (rest.rfind(" index=", 0) == 0)
                valid = ParseInt(rest.substr(7), index);
            // A sprite tag without a readable number falls through and ends up as plain text. The
            // index is not compared with the atlas here.
            if (valid) {
                m_parsedText.append(OBJECT_REPLACEMENT);
                m_inlineSprites.push_back(index);
                ++spriteCount;
                i = close + 1;
                continue;
            }
        }
        // A closing tag takes no value, and an opening one takes it only after an equals sign, so
        // a tag name followed by a space stays text.
        const bool valueOk = closing ? rest.empty() : (rest.empty() || rest.front() == '=');
        if (!name.empty() && valueOk && IsStyleTag(name)) {
            i = close + 1;
            continue;
        }
        // Not markup: the bracket is text.
        m_parsedText.push_back(text[i++]);
    }
    m_characterCount = CountCodePoints(m_parsedText);
}

void Text::ForceMeshUpdate()
{
    // Drops the cached parse even when no setting has changed.
    m_parsed = false;
    SetVerticesDirty();
    Rebuild();
}

void Text::UpdateGeometry()
{
    // Counts passes through here, not edits: several changes before one rebuild add one.
    ++m_rebuildCount;
    Graphic::UpdateGeometry();
}

void Text::OnPopulateMesh(VertexHelper& vh)
{
    // No glyphs are drawn headless.
    vh.Clear();
    Parse();
}

void Text::VisitFields(FieldVisitor& visitor)
{
    Graphic::VisitFields(visitor);
    Field(visitor, "text", m_text);
    Field(visitor, "fontSize", m_fontSize);
    Field(visitor, "alignment", m_alignment);
    Field(visitor, "richText", m_richText);
    Field(visitor, "font", m_font);
    Field(visitor, "fontMaterial", m_fontMaterial);
    Field(visitor, "spriteAsset", m_spriteAsset);
    if (visitor.IsLoading()) {
        // Loading writes the members without the setters, so the cache has to be dropped by hand.
        m_parsed = false;
        SetAllDirty();
    }
}

} // namespace engine
