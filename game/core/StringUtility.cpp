/*
 * Tests, compares and upper-cases UTF-8 text without any locale. Decode turns bytes into code
 * points, the file's ToUpper folds them through a table of runs, and Encode writes them back.
 * Comparisons take a plain byte path when the mode is ordinal or both texts are ASCII; otherwise
 * they walk both texts code point by code point. Malformed bytes travel through as units above the
 * Unicode range, so no input is rejected or lost.
 */
#include "game/core/StringUtility.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace Vexmoor {

namespace {

// ---- UTF-8 ------------------------------------------------------------------------------------

// A byte that does not start a well-formed UTF-8 sequence stands for itself, as a unit above every
// code point: it equals only the same byte and is no letter and no blank.
constexpr char32_t INVALID_BYTE_BASE = 0x110000;

// The code point that starts at `text[at]`, and where the next one starts.
char32_t Decode(std::string_view text, std::size_t& at)
{
    // Plain char may be signed, in which case a byte such as 0xC3 would be negative and fail the
    // range tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // The lead byte gives the length and the top bits of the code. 0xC0 and 0xC1 are left out
    // because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    }
    // Length is still 0 for a stray continuation byte or a lead above 0xF4. The size test keeps
    // the loop from reading past a sequence cut off by the end of the text.
    bool valid = length != 0 && at + length <= text.size();
    // Each continuation byte adds six bits: for C3 A9 the code starts as 3, then becomes (3 << 6)
    // | 0x29 = 0xE9, "é".
    for (std::size_t i = 1; valid && i < length; ++i) {
        const unsigned char next = byte(at + i);
        valid = (next & 0xC0u) == 0x80u;
        code = (code << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms, surrogates and values past the last code point. E0 80 80, for
    // example, yields 0, below the minimum of 0x800, so one character cannot be spelled in two
    // ways.
    valid = valid && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid) {
        // Only the lead byte is consumed, so the bytes after it get their own chance: E2 41 gives
        // the unit 0x1100E2 and then a normal "A".
        ++at;
        return INVALID_BYTE_BASE + lead;
    }
    at += length;
    return code;
}

// Lets the comparisons choose the byte path, where one byte is one character and equal texts have
// equal lengths. An empty text counts as ASCII.
bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ---- Unicode properties -----------------------------------------------------------------------

// The white space of Unicode (the characters the runtime's whitespace test knows).
bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The simple upper-case mapping of Unicode 14, as runs of code points that move by the same amount:
// every `stride`-th code point from `first` to `last` maps to itself plus `delta`. Letters outside
// ASCII never map onto ASCII (the dotless i and the long s keep their own case), so that names that
// differ in those letters stay apart.
struct CaseRun
{
    char32_t first;
    char32_t last;
    std::int32_t delta;
    // 1 for a solid block of letters, 2 where upper and lower case alternate and only every second
    // code point moves.
    std::uint8_t stride;
};
// Must stay sorted by `first` and free of overlaps, because ToUpper finds its run by binary search
// and looks at one candidate only.
constexpr CaseRun UPPER_CASE_RUNS[] = {
    {0x0061, 0x007A, -32, 1},    {0x00B5, 0x00B5, 743, 1},    {0x00E0, 0x00F6, -32, 1},
    {0x00F8, 0x00FE, -32, 1},    {0x00FF, 0x00FF, 121, 1},    {0x0101, 0x012F, -1, 2},
    {0x0133, 0x0137, -1, 2},     {0x013A, 0x0148, -1, 2},     {0x014B, 0x0177, -1, 2},
    {0x017A, 0x017E, -1, 2},     {0x0180, 0x0180, 195, 1},    {0x0183, 0x0185, -1, 2},
    {0x0188, 0x0188, -1, 1},     {0x018C, 0x018C, -1, 1},     {0x0192, 0x0192, -1, 1},
    {0x0195, 0x0195, 97, 1},     {0x0199, 0x0199, -1, 1},     {0x019A, 0x019A, 163, 1},
    {0x019E, 0x019E, 130, 1},    {0x01A1, 0x01A5, -1, 2},     {0x01A8, 0x01A8, -1, 1},
    {0x01AD, 0x01AD, -1, 1},     {0x01B0, 0x01B0, -1, 1},     {0x01B4, 0x01B6, -1, 2},
    {0x01B9, 0x01B9, -1, 1},     {0x01BD, 0x01BD, -1, 1},     {0x01BF, 0x01BF, 56, 1},
    {0x01C5, 0x01C5, -1, 1},     {0x01C6, 0x01C6, -2, 1},     {0x01C8, 0x01C8, -1, 1},
    {0x01C9, 0x01C9, -2, 1},     {0x01CB, 0x01CB, -1, 1},     {0x01CC, 0x01CC, -2, 1},
    {0x01CE, 0x01DC, -1, 2},     {0x01DD, 0x01DD, -79, 1},    {0x01DF, 0x01EF, -1, 2},
    {0x01F2, 0x01F2, -1, 1},     {0x01F3, 0x01F3, -2, 1},     {0x01F5, 0x01F5, -1, 1},
    {0x01F9, 0x021F, -1, 2},     {0x0223, 0x0233, -1, 2},     {0x023C, 0x023C, -1, 1},
    {0x023F, 0x0240, 10815, 1},  {0x0242, 0x0242, -1, 1},     {0x0247, 0x024F, -1, 2},
    {0x0250, 0x0250, 10783, 1},  {0x0251, 0x0251, 10780, 1},  {0x0252, 0x0252, 10782, 1},
    {0x0253, 0x0253, -210, 1},   {0x0254, 0x0254, -206, 1},   {0x0256, 0x0257, -205, 1},
    {0x0259, 0x0259, -202, 1},   {0x025B, 0x025B, -203, 1},   {0x025C, 0x025C, 42319, 1},
    {0x0260, 0x0260, -205, 1},   {0x0261, 0x0261, 42315, 1},  {0x0263, 0x0263, -207, 1},
    {0x0265, 0x0265, 42280, 1},  {0x0266, 0x0266, 42308, 1},  {0x0268, 0x0268, -209, 1},
    {0x0269, 0x0269, -211, 1},   {0x026A, 0x026A, 42308, 1},  {0x026B, 0x026B, 10743, 1},
    {0x026C, 0x026C, 42305, 1},  {0x026F, 0x026F, -211, 1},   {0x0271, 0x0271, 10749, 1},
    {0x0272, 0x0272, -213, 1},   {0x0275, 0x0275, -214, 1},   {0x027D, 0x027D, 10727, 1},
    {0x0280, 0x0280, -218, 1},   {0x0282, 0x0282, 42307, 1},  {0x0283, 0x0283, -218, 1},
    {0x0287, 0x0287, 42282, 1},  {0x0288, 0x0288, -218, 1},   {0x0289, 0x0289, -69, 1},
    {0x028A, 0x028B, -217, 1},   {0x028C, 0x028C, -71, 1},    {0x0292, 0x0292, -219, 1},
    {0x029D, 0x029D, 42261, 1},  {0x029E, 0x029E, 42258, 1},  {0x0345, 0x0345, 84, 1},
    {0x0371, 0x0373, -1, 2},     {0x0377, 0x0377, -1, 1},     {0x037B, 0x037D, 130, 1},
    {0x03AC, 0x03AC, -38, 1},    {0x03AD, 0x03AF, -37, 1},    {0x03B1, 0x03C1, -32, 1},
    {0x03C2, 0x03C2, -31, 1},    {0x03C3, 0x03CB, -32, 1},    {0x03CC, 0x03CC, -64, 1},
    {0x03CD, 0x03CE, -63, 1},    {0x03D0, 0x03D0, -62, 1},    {0x03D1, 0x03D1, -57, 1},
    {0x03D5, 0x03D5, -47, 1},    {0x03D6, 0x03D6, -54, 1},    {0x03D7, 0x03D7, -8, 1},
    {0x03D9, 0x03EF, -1, 2},     {0x03F0, 0x03F0, -86, 1},    {0x03F1, 0x03F1, -80, 1},
    {0x03F2, 0x03F2, 7, 1},      {0x03F3, 0x03F3, -116, 1},   {0x03F5, 0x03F5, -96, 1},
    {0x03F8, 0x03F8, -1, 1},     {0x03FB, 0x03FB, -1, 1},     {0x0430, 0x044F, -32, 1},
    {0x0450, 0x045F, -80, 1},    {0x0461, 0x0481, -1, 2},     {0x048B, 0x04BF, -1, 2},
    {0x04C2, 0x04CE, -1, 2},     {0x04CF, 0x04CF, -15, 1},    {0x04D1, 0x052F, -1, 2},
    {0x0561, 0x0586, -48, 1},    {0x10D0, 0x10FA, 3008, 1},   {0x10FD, 0x10FF, 3008, 1},
    {0x13F8, 0x13FD, -8, 1},     {0x1C80, 0x1C80, -6254, 1},  {0x1C81, 0x1C81, -6253, 1},
    {0x1C82, 0x1C82, -6244, 1},  {0x1C83, 0x1C84, -6242, 1},  {0x1C85, 0x1C85, -6243, 1},
    {0x1C86, 0x1C86, -6236, 1},  {0x1C87, 0x1C87, -6181, 1},  {0x1C88, 0x1C88, 35266, 1},
    {0x1D79, 0x1D79, 35332, 1},  {0x1D7D, 0x1D7D, 3814, 1},   {0x1D8E, 0x1D8E, 35384, 1},
    {0x1E01, 0x1E95, -1, 2},     {0x1E9B, 0x1E9B, -59, 1},    {0x1EA1, 0x1EFF, -1, 2},
    {0x1F00, 0x1F07, 8, 1},      {0x1F10, 0x1F15, 8, 1},      {0x1F20, 0x1F27, 8, 1},
    {0x1F30, 0x1F37, 8, 1},      {0x1F40, 0x1F45, 8, 1},      {0x1F51, 0x1F57, 8, 2},
    {0x1F60, 0x1F67, 8, 1},      {0x1F70, 0x1F71, 74, 1},     {0x1F72, 0x1F75, 86, 1},
    {0x1F76, 0x1F77, 100, 1},    {0x1F78, 0x1F79, 128, 1},    {0x1F7A, 0x1F7B, 112, 1},
    {0x1F7C, 0x1F7D, 126, 1},    {0x1F80, 0x1F87, 8, 1},      {0x1F90, 0x1F97, 8, 1},
    {0x1FA0, 0x1FA7, 8, 1},      {0x1FB0, 0x1FB1, 8, 1},      {0x1FB3, 0x1FB3, 9, 1},
    {0x1FBE, 0x1FBE, -7205, 1},  {0x1FC3, 0x1FC3, 9, 1},      {0x1FD0, 0x1FD1, 8, 1},
    {0x1FE0, 0x1FE1, 8, 1},      {0x1FE5, 0x1FE5, 7, 1},      {0x1FF3, 0x1FF3, 9, 1},
    {0x214E, 0x214E, -28, 1},    {0x2170, 0x217F, -16, 1},    {0x2184, 0x2184, -1, 1},
    {0x24D0, 0x24E9, -26, 1},    {0x2C30, 0x2C5F, -48, 1},    {0x2C61, 0x2C61, -1, 1},
    {0x2C65, 0x2C65, -10795, 1}, {0x2C66, 0x2C66, -10792, 1}, {0x2C68, 0x2C6C, -1, 2},
    {0x2C73, 0x2C73, -1, 1},     {0x2C76, 0x2C76, -1, 1},     {0x2C81, 0x2CE3, -1, 2},
    {0x2CEC, 0x2CEE, -1, 2},     {0x2CF3, 0x2CF3, -1, 1},     {0x2D00, 0x2D25, -7264, 1},
    {0x2D27, 0x2D27, -7264, 1},  {0x2D2D, 0x2D2D, -7264, 1},  {0xA641, 0xA66D, -1, 2},
    {0xA681, 0xA69B, -1, 2},     {0xA723, 0xA72F, -1, 2},     {0xA733, 0xA76F, -1, 2},
    {0xA77A, 0xA77C, -1, 2},     {0xA77F, 0xA787, -1, 2},     {0xA78C, 0xA78C, -1, 1},
    {0xA791, 0xA793, -1, 2},     {0xA794, 0xA794, 48, 1},     {0xA797, 0xA7A9, -1, 2},
    {0xA7B5, 0xA7C3, -1, 2},     {0xA7C8, 0xA7CA, -1, 2},     {0xA7D1, 0xA7D1, -1, 1},
    {0xA7D7, 0xA7D9, -1, 2},     {0xA7F6, 0xA7F6, -1, 1},     {0xAB53, 0xAB53, -928, 1},
    {0xAB70, 0xABBF, -38864, 1}, {0xFF41, 0xFF5A, -32, 1},    {0x10428, 0x1044F, -40, 1},
    {0x104D8, 0x104FB, -40, 1},  {0x10597, 0x105A1, -39, 1},  {0x105A3, 0x105B1, -39, 1},
    {0x105B3, 0x105B9, -39, 1},  {0x105BB, 0x105BC, -39, 1},  {0x10CC0, 0x10CF2, -64, 1},
    {0x118C0, 0x118DF, -32, 1},  {0x16E60, 0x16E7F, -32, 1},  {0x1E922, 0x1E943, -34, 1},
};

char32_t ToUpper(char32_t c)
{
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    // Finds the first run that starts after c; the run just before it is the only one that can
    // contain c.
    const CaseRun* run = std::upper_bound(std::begin(UPPER_CASE_RUNS), std::end(UPPER_CASE_RUNS), c,
                                          [](char32_t value, const CaseRun& r) { return value < r.first; });
    // Nothing starts at or before c, so there is no earlier run to step back to.
    if (run == std::begin(UPPER_CASE_RUNS)) return c;
    --run;
    // Filters out gaps between runs and the skipped members of a stride. In the run from 0x0101
    // with stride 2, 0x0103 is at offset 2 and maps to 0x0102, while 0x0102 is at offset 1 and
    // stays. Invalid-byte units lie beyond the last run and also come back unchanged.
    if (c > run->last || (c - run->first) % run->stride != 0) return c;
    // Added as signed numbers because many deltas are negative.
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

// ---- comparisons ------------------------------------------------------------------------------

char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares byte by byte. In ordinal mode it also serves texts that are not ASCII, since no folding
// takes place there.
bool SameAsciiRange(std::string_view a, std::string_view b, StringComparison comparison)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (comparison == StringComparison::OrdinalIgnoreCase ? FoldAscii(a[i]) != FoldAscii(b[i])
                                                              : a[i] != b[i])
            return false;
    return true;
}

// Whether `value` matches `text` from byte `start` on, ignoring case, code point by code point; `end`
// gets where the match ends in `text`.
bool MatchesIgnoringCase(std::string_view text, std::size_t start, std::string_view value, std::size_t& end)
{
    // The two cursors move separately because letters that fold together can differ in byte
    // length: U+0250 takes two bytes, its upper case U+2C6F three. The match length in `text` may
    // therefore differ from value.size(), which is why `end` is reported. An empty value matches
    // at once with `end` equal to `start`.
    std::size_t at = start;
    std::size_t v = 0;
    while (v < value.size()) {
        // The text ran out while part of the value was still unmatched.
        if (at >= text.size()) return false;
        if (ToUpper(Decode(text, at)) != ToUpper(Decode(value, v))) return false;
    }
    end = at;
    return true;
}

// Compares ignoring case; `anywhere`: value may start at any code point of text; `toEnd`: the match
// must reach the end of text.
bool FindIgnoringCase(std::string_view text, std::string_view value, bool anywhere, bool toEnd)
{
    std::size_t start = 0;
    while (true) {
        std::size_t end = 0;
        // With `toEnd`, a match that stops short does not end the search: for "abab" and "ab", the
        // match at 0 ends at 2, so the search goes on and succeeds at 2.
        if (MatchesIgnoringCase(text, start, value, end) && (!toEnd || end == text.size())) return true;
        // The position just past the last character is tried before giving up, which lets an empty
        // value match there.
        if (!anywhere || start >= text.size()) return false;
        // Called only to advance `start`; stepping by whole code points keeps a match from
        // beginning inside a multi-byte character.
        Decode(text, start);
    }
}

} // namespace

namespace {
// Appends the UTF-8 form of a code point (or the invalid byte it stands for).
void Encode(char32_t code, std::string& out)
{
    // Undoes Decode's marking, so 0x1100FF becomes the single byte 0xFF again. This must be tested
    // first, or the unit would be written as a four-byte sequence.
    if (code >= INVALID_BYTE_BASE) {
        out.push_back(static_cast<char>(code - INVALID_BYTE_BASE));
    } else if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        // The lead byte carries the high bits and each following byte six more: U+00C9 gives 0xC0
        // | 3 = C3, then 0x80 | 9 = 89. The longer forms below work the same way.
        out.push_back(static_cast<char>(0xC0u | (code >> 6)));
        out.push_back(static_cast<char>(0x80u | (code & 0x3Fu)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0u | (code >> 12)));
        out.push_back(static_cast<char>(0x80u | ((code >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (code & 0x3Fu)));
    } else {
        out.push_back(static_cast<char>(0xF0u | (code >> 18)));
        out.push_back(static_cast<char>(0x80u | ((code >> 12) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | ((code >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (code & 0x3Fu)));
    }
}
} // namespace

std::string StringUtility::ToUpper(std::string_view text)
{
    std::string upper;
    // An estimate only, as mapping can change a letter's byte count: U+0250 grows from two bytes
    // to three, U+2C65 shrinks from three to two.
    upper.reserve(text.size());
    // Decode moves `at` forward, so the loop has no step of its own. The namespace qualifier is
    // needed because plain ToUpper would find this member instead of the code point function.
    for (std::size_t at = 0; at < text.size();)
        Encode(Vexmoor::ToUpper(Decode(text, at)), upper);
    return upper;
}

bool StringUtility::IsValid(std::string_view value)
{
    std::size_t at = 0;
    // Stops at the first character that is not white space. A malformed byte is not white space,
    // so it makes the text valid.
    while (at < value.size())
        if (!IsWhiteSpace(Decode(value, at))) return true;
    return false;
}

bool StringUtility::IsValid(std::span<const std::string> values)
{
    // Each string converts to a view, so the inner call picks the single-text overload.
    return std::all_of(values.begin(), values.end(), [](const std::string& value) { return IsValid(value); });
}

bool StringUtility::IsValid(std::initializer_list<std::string_view> values)
{
    return std::all_of(values.begin(), values.end(), [](std::string_view value) { return IsValid(value); });
}

bool StringUtility::Equals(std::string_view a, std::string_view b, StringComparison comparison)
{
    // One text outside ASCII is enough to need the folding path, where equal texts may differ in
    // byte length.
    if (comparison == StringComparison::Ordinal || (IsAscii(a) && IsAscii(b)))
        return SameAsciiRange(a, b, comparison);
    // Fixed at the start and required to reach the end of `a`, so neither text may have anything
    // left over.
    return FindIgnoringCase(a, b, false, true);
}

bool StringUtility::Contains(std::string_view text, std::string_view value, StringComparison comparison)
{
    if (comparison == StringComparison::Ordinal || (IsAscii(text) && IsAscii(value))) {
        if (value.size() > text.size()) return false;
        // The last start tried leaves exactly value.size() bytes: with sizes 5 and 2, starts run
        // from 0 to 3. An empty value is found at 0, even in an empty text.
        for (std::size_t start = 0; start + value.size() <= text.size(); ++start)
            if (SameAsciiRange(text.substr(start, value.size()), value, comparison)) return true;
        return false;
    }
    return FindIgnoringCase(text, value, true, false);
}

bool StringUtility::EndsWith(std::string_view text, std::string_view value, StringComparison comparison)
{
    // The size test must come before the subtraction, which would otherwise wrap around and make
    // substr throw.
    if (comparison == StringComparison::Ordinal || (IsAscii(text) && IsAscii(value)))
        return value.size() <= text.size() &&
               SameAsciiRange(text.substr(text.size() - value.size()), value, comparison);
    // The byte length of a folded match is not known in advance, so the start cannot be computed
    // from the end; each code point is tried until a match reaches it.
    return FindIgnoringCase(text, value, true, true);
}

} // namespace Vexmoor
