/*
 * Splits marked-up text into tags and visible characters and rebuilds prefixes of it for a
 * typewriter effect. Parse copies the text and records each symbol as an offset and length into
 * that copy; GetString walks the symbols and joins their spans in a reused buffer.
 */
#include "game/ui/hud/RichText.h"

namespace Vexmoor {

namespace {
// The bytes of the UTF-8 code point that starts with `lead` (1 for a byte that starts none).
std::size_t CodePointLength(unsigned char lead)
{
    // For example 0xC3 starts 2 bytes, 0xE2 starts 3 and 0xF0 starts 4; a stray continuation byte
    // such as 0x80 counts as 1, so parsing still moves on.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

bool RichText::TextSymbol::IsCloseTag(std::string_view text) const
{
    return m_isTag && GetTag(text).find('/') != std::string_view::npos;
}

std::string_view RichText::TextSymbol::GetTag(std::string_view text) const
{
    return m_isTag ? text.substr(m_start, m_length) : std::string_view();
}

std::string_view RichText::TextSymbol::GetCharacter(std::string_view text) const
{
    return m_isTag ? std::string_view() : text.substr(m_start, m_length);
}

RichText::RichText()
{
    m_builder.reserve(BUILDER_CAPACITY);
    m_text.reserve(BUILDER_CAPACITY);
    m_symbols.reserve(SYMBOLS_CAPACITY);
}

RichText::RichText(std::string_view str) : RichText()
{
    Parse(str);
}

void RichText::Parse(std::string_view str)
{
    m_text.assign(str);
    // The old symbols index the previous text and would point at wrong spans in the new one.
    m_symbols.clear();
    m_characterCount = 0;
    std::size_t i = 0;
    while (i < m_text.size()) {
        if (m_text[i] == START_TAG) {
            const std::size_t close = m_text.find(END_TAG, i);
            if (close != std::string::npos) {
                m_symbols.emplace_back(i, close - i + 1, true);
                i = close + 1;
                continue;
            }
        }
        std::size_t length = CodePointLength(static_cast<unsigned char>(m_text[i]));
        // A code point cut off by the end of the text keeps only the bytes that are there.
        if (i + length > m_text.size()) length = m_text.size() - i;
        m_symbols.emplace_back(i, length, false);
        ++m_characterCount;
        i += length;
    }
}

const std::string& RichText::GetString(int count)
{
    m_builder.clear();
    if (count <= 0 || m_symbols.empty()) return m_builder;
    int depth = 0;
    int shown = 0;
    std::size_t next = 0;
    // Stops right after the last wanted character, so a tag directly behind it is left to the loop
    // below.
    for (; next < m_symbols.size() && shown < count; ++next) {
        const TextSymbol& symbol = m_symbols[next];
        if (symbol.IsTag()) {
            m_builder.append(symbol.GetTag(m_text));
            depth += symbol.IsCloseTag(m_text) ? -1 : 1;
        } else {
            m_builder.append(symbol.GetCharacter(m_text));
            ++shown;
        }
    }
    // For "<b>Hi</b>!" a count of 1 stops at "<b>H" with depth 1, and this adds "</b>". A count of
    // 3 has already passed "</b>", so depth is 0 and nothing is added.
    if (depth > 0)
        for (; next < m_symbols.size(); ++next)
            if (m_symbols[next].IsTag()) m_builder.append(m_symbols[next].GetTag(m_text));
    return m_builder;
}

} // namespace Vexmoor
