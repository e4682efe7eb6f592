#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vexmoor {

// A marked-up text split into its visible characters and its tags, so that a typewriter can show any
// prefix of it without breaking the markup: a '<' with a '>' at or after it starts a tag that runs to
// that '>'; every other character (a lone '<' included) is one visible character (a UTF-8 code point).
// GetString(n) gives the first n characters with every tag met on the way and, while a tag is left
// open, every tag after the stop (never a character), so each prefix keeps its markup closed. The
// symbol list and the result's storage are reserved once and reused: typing a line allocates nothing
// once they have grown to its size.
class RichText
{
public:
    static constexpr char START_TAG = '<';
    static constexpr char END_TAG = '>';
    static constexpr std::size_t BUILDER_CAPACITY = 255;
    static constexpr std::size_t SYMBOLS_CAPACITY = 32;

    // One tag or one visible character: a span of the parsed text.
    class TextSymbol
    {
    public:
        TextSymbol(std::size_t start, std::size_t length, bool isTag)
            : m_start(start), m_length(length), m_isTag(isTag)
        {
        }
        bool IsTag() const { return m_isTag; }
        // A tag holding '/'.
        bool IsCloseTag(std::string_view text) const;
        // The tag's text (empty for a character) and the character's (empty for a tag), in `text`.
        std::string_view GetTag(std::string_view text) const;
        std::string_view GetCharacter(std::string_view text) const;

    private:
        std::size_t m_start;
        std::size_t m_length;
        bool m_isTag;
    };

    RichText();
    explicit RichText(std::string_view str);

    void Parse(std::string_view str);
    // The visible characters of the parsed text.
    int GetLenght() const { return m_characterCount; }
    // The first `count` characters with their markup (see the class comment); empty for a count of 0
    // or less or for an empty text. The result stays valid until the next call.
    const std::string& GetString(int count);

    const std::vector<TextSymbol>& symbols() const { return m_symbols; }

private:
    std::string m_text;
    std::string m_builder;
    std::vector<TextSymbol> m_symbols;
    int m_characterCount = 0;
};

} // namespace Vexmoor
