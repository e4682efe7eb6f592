/*
 * Turns JSON text into flat buffers of values, members and unescaped text that refer to each other
 * by index and offset instead of by pointer. Parse first runs the hand-written Scanner; when that
 * gives up, ParseWithLibrary starts again with nlohmann's SAX parser, which has the last word on
 * validity and describes the error. Both feed the same Builder, so readers see one layout
 * whichever ran. A new parse replaces the contents, so an Index or string view from an earlier one
 * must not be kept.
 */
#include "engine/content/detail/FlatJson.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// Objects with more members than this find their repeated keys through a hash map.
constexpr std::size_t SMALL_OBJECT = 16;
// All eight bytes are 0x20, so comparing with bytes copied from the text works in either byte
// order.
constexpr std::uint64_t EIGHT_SPACES = 0x2020202020202020u;
// Integers of at most this many digits fit 64 bits whatever they are.
constexpr std::size_t SAFE_DIGITS = 18;

constexpr std::uint32_t SURROGATE_FIRST = 0xD800;
constexpr std::uint32_t HIGH_SURROGATE_LAST = 0xDBFF;
constexpr std::uint32_t LOW_SURROGATE_FIRST = 0xDC00;
constexpr std::uint32_t SURROGATE_LAST = 0xDFFF;

bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes that stand for themselves inside a string: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> PLAIN = [] {
    // Bytes from 0x80 up stay false so that ReadString stops there and checks the UTF-8 sequence.
    // Control bytes below 0x20 stay false so that it can refuse them.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of four hex digits, or -1.
int CodeUnit(const char* p)
{
    // Reads four bytes without a bound, so the caller checks the length first. For "00e9" the unit
    // grows 0, 0, 14, 14 * 16 + 9 = 233.
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(p[i]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// Expects a code point of at most 0x10FFFF that is no surrogate; Escape has sorted those out. For
// 0xE9, below 0x800, the bytes are 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t codepoint)
{
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    }
}

bool InRange(const char* p, unsigned low, unsigned high)
{
    const auto byte = static_cast<unsigned char>(*p);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at p (Unicode's table 3-7: no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t Utf8Length(const char* p, const char* end)
{
    const auto lead = static_cast<unsigned char>(*p);
    const std::size_t left = static_cast<std::size_t>(end - p);
    // The leads 0xC0 and 0xC1 could only spell values below 0x80 in overlong form, so they fall
    // through to 0, as stray continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && InRange(p + 1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3) return 0;
        // Only the second byte has a narrower range: after 0xE0 a byte below 0xA0 would be
        // overlong, after 0xED one above 0x9F would spell a surrogate.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return InRange(p + 1, low, high) && InRange(p + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4) return 0;
        // After 0xF0 a second byte below 0x90 would spell a value under 0x10000, and after 0xF4
        // one above 0x8F would pass U+10FFFF.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return InRange(p + 1, low, high) && InRange(p + 2, 0x80, 0xBF) && InRange(p + 3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

} // namespace

// ---- building -------------------------------------------------------------------------------------

// Puts values in place as a parser meets them: scalars and opened containers become members of the
// innermost open container; a closed container takes its members in one block.
class FlatJson::Builder
{
public:
    explicit Builder(FlatJson& document) : m_document(document) {}

    std::string& text() { return m_document.m_text; }
    std::size_t depth() const { return m_open.size(); }
    // Needs an open container, since back() of an empty stack is undefined. Add and the Scanner
    // both test for one before they ask.
    bool inObject() const { return m_document.m_values[m_open.back().value].kind == JsonKind::Object; }

    void Null() { Add(Make(JsonKind::Null)); }
    void Boolean(bool value)
    {
        Value v = Make(JsonKind::Boolean);
        v.boolean = value;
        Add(v);
    }
    void Integer(std::int64_t value)
    {
        Value v = Make(JsonKind::Integer);
        v.integer = value;
        Add(v);
    }
    void Unsigned(std::uint64_t value)
    {
        Value v = Make(JsonKind::Unsigned);
        v.unsignedInteger = value;
        Add(v);
    }
    void Float(double value)
    {
        Value v = Make(JsonKind::Float);
        v.number = value;
        Add(v);
    }
    // Stands for a binary value of the library; its bytes are not kept, and ToJson gives back an
    // empty binary.
    void Other() { Add(Make(JsonKind::Other)); }
    // The string of `size` bytes at `offset` of the text buffer.
    void String(std::size_t offset, std::size_t size)
    {
        // Offsets and sizes are narrowed to 32 bits here and in Key, which relies on the
        // MAX_TEXT_SIZE test that Scan and ParseWithLibrary make before building.
        Value v = Make(JsonKind::String);
        v.first = static_cast<std::uint32_t>(offset);
        v.size = static_cast<std::uint32_t>(size);
        Add(v);
    }
    // The key of the next member of the open object.
    void Key(std::size_t offset, std::size_t size)
    {
        // Only remembered until the next Add. A container takes its key when it opens, before the
        // keys of its own members overwrite these fields.
        m_keyOffset = static_cast<std::uint32_t>(offset);
        m_keyLength = static_cast<std::uint32_t>(size);
    }
    void Open(JsonKind kind)
    {
        // Add comes first because it queues the container as a member of its parent. If the
        // pending size were read before that, the container would count as its own first member.
        const Index index = Add(Make(kind));
        m_open.push_back(Container{index, m_pending.size()});
    }
    void Close()
    {
        // Members of nested containers mix while the text is read, so they wait in m_pending and
        // move out as one block on closing. For [1,[2,3],4] the inner array closes first and takes
        // m_members 0 and 1. The outer one then adds 1, the inner array and 4, and gets first = 2
        // and size = 3.
        const Container open = m_open.back();
        m_open.pop_back();
        std::vector<Member>& members = m_document.m_members;
        const std::size_t first = members.size();
        members.insert(members.end(), m_pending.begin() + static_cast<std::ptrdiff_t>(open.pending),
                       m_pending.end());
        m_pending.resize(open.pending);
        Value& container = m_document.m_values[open.value];
        std::size_t count = members.size() - first;
        // Repeated keys are merged before the size is stored, so readers meet each key of an
        // object once.
        if (container.kind == JsonKind::Object && count > 1) count = KeepLastOfRepeatedKeys(first, count);
        container.first = static_cast<std::uint32_t>(first);
        container.size = static_cast<std::uint32_t>(count);
    }

private:
    struct Container
    {
        Index value;
        std::size_t pending; // where its members start in m_pending
    };

    static Value Make(JsonKind kind)
    {
        Value value{};
        value.kind = kind;
        return value;
    }

    Index Add(const Value& value)
    {
        const auto index = static_cast<Index>(m_document.m_values.size());
        m_document.m_values.push_back(value);
        // The outermost value has no container and so becomes no member. Array members get an
        // empty key, whatever key was remembered last.
        if (!m_open.empty()) {
            const bool keyed = inObject();
            m_pending.push_back(Member{keyed ? m_keyOffset : 0, keyed ? m_keyLength : 0, index});
        }
        return index;
    }

    std::string_view KeyOf(const Member& member) const
    {
        return std::string_view(m_document.m_text).substr(member.keyOffset, member.keyLength);
    }

    // As the library's document keeps an object: a key given again keeps its first place and takes
    // the later value. Answers the members left.
    std::size_t KeepLastOfRepeatedKeys(std::size_t first, std::size_t count)
    {
        // Compacts the block in place: kept never passes j, so a write never reaches a member not
        // yet read. {"a":1,"b":2,"a":3} becomes a = 3, b = 2 and the answer is 2. The replaced
        // value 1 stays in m_values, but no member points to it.
        std::vector<Member>& members = m_document.m_members;
        std::size_t kept = 0;
        // Comparing each key with those before it takes at most 16 * 15 / 2 = 120 comparisons here
        // and needs no allocation.
        if (count <= SMALL_OBJECT) {
            for (std::size_t j = 0; j < count; ++j) {
                const Member member = members[first + j];
                std::size_t i = 0;
                while (i < kept && KeyOf(members[first + i]) != KeyOf(member))
                    ++i;
                if (i < kept)
                    members[first + i].value = member.value;
                else
                    members[first + kept++] = member;
            }
        } else {
            // The map's keys are views into the text buffer, which must not grow while the map
            // lives; nothing in this loop appends to it.
            std::unordered_map<std::string_view, std::size_t> places;
            places.reserve(count);
            for (std::size_t j = 0; j < count; ++j) {
                const Member member = members[first + j];
                // kept is the place the key gets if it is new; for a known key try_emplace leaves
                // the earlier place, and its value is replaced there.
                const auto [place, added] = places.try_emplace(KeyOf(member), kept);
                if (added)
                    members[first + kept++] = member;
                else
                    members[first + place->second].value = member.value;
            }
        }
        // The closing container's block is the last in m_members, so cutting the tail touches no
        // other container.
        members.resize(first + kept);
        return kept;
    }

    FlatJson& m_document;
    std::vector<Container> m_open;
    std::vector<Member> m_pending;
    std::uint32_t m_keyOffset = 0;
    std::uint32_t m_keyLength = 0;
};

// The scanner: the grammar the library's parser accepts (RFC 8259; a byte order mark at the start;
// strings of well-formed UTF-8 with the standard escapes and paired surrogates; a NUL byte after the
// value ends the text), with its number types and conversions. Anything else ends the scan without a
// report.
class FlatJson::Scanner
{
public:
    Scanner(FlatJson& document, std::string_view text)
        : m_builder(document), m_p(text.data()), m_end(text.data() + text.size())
    {
    }

    // Alternates between two states, a value expected or a value just read, and leaves nesting to
    // the Builder's stack, so deep text costs no recursion. For [1,2] the bracket opens with a
    // value still expected, 1 clears that, the comma sets it again, 2 clears it, the bracket
    // closes, and depth 0 ends the scan.
    bool Run()
    {
        // 0xEF begins no JSON token, so a partial byte order mark can be refused at once.
        if (m_p != m_end && static_cast<unsigned char>(*m_p) == 0xEF) {
            if (m_end - m_p < 3 || static_cast<unsigned char>(m_p[1]) != 0xBB ||
                static_cast<unsigned char>(m_p[2]) != 0xBF)
                return false;
            m_p += 3;
        }
        bool expectValue = true;
        for (;;) {
            SkipSpace();
            if (expectValue) {
                if (m_p == m_end) return false;
                const char c = *m_p;
                if (c == '{' || c == '[') {
                    ++m_p;
                    m_builder.Open(c == '{' ? JsonKind::Object : JsonKind::Array);
                    SkipSpace();
                    // An empty container has to be closed here, because a closing bracket is
                    // refused where a value is expected. That is also what rejects the trailing
                    // comma of [1,].
                    if (m_p != m_end && *m_p == (c == '{' ? '}' : ']')) {
                        ++m_p;
                        m_builder.Close();
                        expectValue = false;
                    } else if (c == '{' && !Key()) {
                        return false;
                    }
                    continue;
                }
                if (!Scalar()) return false;
                expectValue = false;
                continue;
            }
            // The library's parser reads a NUL byte where a token would start as the end of the text.
            if (m_builder.depth() == 0) return m_p == m_end || *m_p == '\0';
            if (m_p == m_end) return false;
            const char c = *m_p++;
            // The depth test above has already returned for a finished document, so a container is
            // open here.
            const bool inObject = m_builder.inObject();
            if (c == ',') {
                // The next key and its colon are read together with the comma, so the loop itself
                // meets only values.
                if (inObject && !Key()) return false;
                expectValue = true;
            } else if (c == (inObject ? '}' : ']')) {
                m_builder.Close();
            } else {
                return false;
            }
        }
    }

private:
    void SkipSpace()
    {
        const char* p = m_p;
        while (p != m_end) {
            if (*p == ' ') {
                // Indentation comes in runs: eight spaces at a time.
                std::uint64_t eight = 0;
                // The length test comes first so that the copy stays inside the text; memcpy
                // allows any alignment. A run of 19 spaces takes two such steps and leaves three
                // for the loop below.
                while (m_end - p >= 8 && (std::memcpy(&eight, p, 8), eight == EIGHT_SPACES))
                    p += 8;
                while (p != m_end && *p == ' ')
                    ++p;
            } else if (IsSpace(*p)) {
                ++p;
            } else {
                break;
            }
        }
        m_p = p;
    }

    // A key and its colon.
    bool Key()
    {
        SkipSpace();
        if (m_p == m_end || *m_p != '"') return false;
        // The key's length is how much the buffer grows, not its length in the source: an escape
        // such as \n is two bytes there and one here.
        const std::size_t offset = m_builder.text().size();
        if (!ReadString()) return false;
        m_builder.Key(offset, m_builder.text().size() - offset);
        SkipSpace();
        if (m_p == m_end || *m_p != ':') return false;
        ++m_p;
        return true;
    }

    // Reads the byte at m_p without a bound; Run has made sure that there is one.
    bool Scalar()
    {
        switch (*m_p) {
        case '"': {
            const std::size_t offset = m_builder.text().size();
            if (!ReadString()) return false;
            m_builder.String(offset, m_builder.text().size() - offset);
            return true;
        }
        case 't':
            if (!Literal("true")) return false;
            m_builder.Boolean(true);
            return true;
        case 'f':
            if (!Literal("false")) return false;
            m_builder.Boolean(false);
            return true;
        case 'n':
            if (!Literal("null")) return false;
            m_builder.Null();
            return true;
        default:
            return (*m_p == '-' || IsDigit(*m_p)) && Number();
        }
    }

    // Checks only the word itself. In "nullx" the x stays behind for Run, which refuses it because
    // it is no comma, closing bracket or end.
    bool Literal(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() ||
            std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_p += word.size();
        return true;
    }

    // The string at m_p (its opening quote), unescaped onto the end of the text buffer.
    bool ReadString()
    {
        std::string& out = m_builder.text();
        ++m_p;
        // Start of the stretch not yet copied. Bytes that need no change are appended in one
        // piece, at an escape or at the closing quote. A failure may leave part of a string in the
        // buffer, which Scan clears.
        const char* run = m_p;
        for (;;) {
            while (m_p != m_end && PLAIN[static_cast<unsigned char>(*m_p)])
                ++m_p;
            if (m_p == m_end) return false;
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out.append(run, static_cast<std::size_t>(m_p - run));
                ++m_p;
                return true;
            }
            if (c == '\\') {
                out.append(run, static_cast<std::size_t>(m_p - run));
                if (!Escape(out)) return false;
                // The next stretch starts behind the escape, so its source form is not copied as
                // well.
                run = m_p;
                continue;
            }
            if (c < 0x20) return false;
            // Quote, backslash, control bytes and plain ASCII are dealt with, so this byte is 0x80
            // or above. A well-formed sequence stays in the stretch and is copied unchanged.
            const std::size_t length = Utf8Length(m_p, m_end);
            if (length == 0) return false;
            m_p += length;
        }
    }

    // The escape at m_p (its backslash).
    bool Escape(std::string& out)
    {
        ++m_p;
        if (m_p == m_end) return false;
        const char c = *m_p++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out.push_back(c);
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        // CodeUnit reads four bytes unchecked, so they must be there first.
        if (m_end - m_p < 4) return false;
        const int unit = CodeUnit(m_p);
        m_p += 4;
        if (unit < 0) return false;
        auto codepoint = static_cast<std::uint32_t>(unit);
        if (codepoint >= SURROGATE_FIRST && codepoint <= HIGH_SURROGATE_LAST) {
            // The second half takes six bytes: the backslash, the u and four digits.
            if (m_end - m_p < 6 || m_p[0] != '\\' || m_p[1] != 'u') return false;
            const int low = CodeUnit(m_p + 2);
            m_p += 6;
            // Bad hex digits give -1, which is below the low range, so this test refuses them too.
            if (low < static_cast<int>(LOW_SURROGATE_FIRST) || low > static_cast<int>(SURROGATE_LAST))
                return false;
            codepoint = 0x10000 + ((codepoint - SURROGATE_FIRST) << 10) +
                        (static_cast<std::uint32_t>(low) - LOW_SURROGATE_FIRST);
        } else if (codepoint >= LOW_SURROGATE_FIRST && codepoint <= SURROGATE_LAST) {
            return false;
        }
        AppendUtf8(out, codepoint);
        return true;
    }

    // A number, typed as the library types it: without fraction or exponent a negative one is an
    // Integer and any other an Unsigned when it fits 64 bits; everything else a Float, refused when it
    // is too large for a double.
    bool Number()
    {
        const char* start = m_p;
        const bool negative = *m_p == '-';
        if (negative) ++m_p;
        if (m_p == m_end || !IsDigit(*m_p)) return false;
        // A leading zero stands alone: in 012 the number ends after the 0, and Run refuses the 1
        // that follows.
        if (*m_p == '0')
            ++m_p;
        else
            while (m_p != m_end && IsDigit(*m_p))
                ++m_p;
        const char* digitsEnd = m_p;
        bool isFloat = false;
        if (m_p != m_end && *m_p == '.') {
            isFloat = true;
            ++m_p;
            if (!Digits()) return false;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            isFloat = true;
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (!Digits()) return false;
        }
        if (!isFloat) {
            const char* digits = negative ? start + 1 : start;
            // With at most 18 digits neither the sum nor its negation can overflow, so the string
            // conversion is spared. -0 becomes the Integer 0 and loses its sign, while -0.0 keeps
            // it as a Float.
            if (static_cast<std::size_t>(digitsEnd - digits) <= SAFE_DIGITS) {
                std::uint64_t value = 0;
                for (const char* d = digits; d != digitsEnd; ++d)
                    value = value * 10 + static_cast<std::uint64_t>(*d - '0');
                if (negative)
                    m_builder.Integer(-static_cast<std::int64_t>(value));
                else
                    m_builder.Unsigned(value);
                return true;
            }
            // An integer too wide for 64 bits goes on as a Float: 18446744073709551616, one above
            // the unsigned maximum, becomes about 1.8447e19.
            if (WideInteger(start, negative)) return true;
        }
        double value = 0;
        // from_chars ignores the locale, but leaves value untouched when the result is out of
        // range. 1e400 then converts to infinity and is refused; 1e-400 converts to zero and is
        // kept.
        const auto [end, error] = std::from_chars(start, m_p, value);
        if (error != std::errc() || end != m_p) value = LibraryConversion(start);
        if (!std::isfinite(value)) return false;
        m_builder.Float(value);
        return true;
    }

    // At least one digit is required, so 1. and 1e are refused.
    bool Digits()
    {
        if (m_p == m_end || !IsDigit(*m_p)) return false;
        while (m_p != m_end && IsDigit(*m_p))
            ++m_p;
        return true;
    }

    // An integer of many digits, converted as the library converts it; false when it does not fit.
    bool WideInteger(const char* start, bool negative)
    {
        // strtoll and strtoull need a terminated string, which the text at m_p does not offer;
        // m_number is kept as a member so that its memory is reused.
        m_number.assign(start, m_p);
        char* end = nullptr;
        // The conversions set errno only on failure, so an older error left in it would look like
        // an overflow.
        errno = 0;
        // Negative numbers reach down to -9223372036854775808, the others up to
        // 18446744073709551615; beyond that the caller falls back to a Float.
        if (negative) {
            const long long value = std::strtoll(m_number.c_str(), &end, 10);
            if (errno != 0) return false;
            m_builder.Integer(value);
        } else {
            const unsigned long long value = std::strtoull(m_number.c_str(), &end, 10);
            if (errno != 0) return false;
            m_builder.Unsigned(value);
        }
        return true;
    }

    // The library's own conversion of a float, for what from_chars leaves out (values beyond the range
    // of a double, which the library reads as infinity or zero): strtod in the current locale.
    double LibraryConversion(const char* start)
    {
        m_number.assign(start, m_p);
        const lconv* locale = std::localeconv();
        const char point =
            locale != nullptr && locale->decimal_point != nullptr && *locale->decimal_point != '\0'
                ? *locale->decimal_point
                : '.';
        // strtod expects the locale's own decimal sign: where that is a comma, 1.5 must become 1,5
        // or the conversion would stop after the 1.
        for (char& c : m_number)
            if (c == '.') c = point;
        return std::strtod(m_number.c_str(), nullptr);
    }

    Builder m_builder;
    const char* m_p;
    const char* m_end;
    std::string m_number;
};

// The library's parser events, into the same builder.
class FlatJson::LibraryEvents
{
public:
    using Json = nlohmann::ordered_json;

    LibraryEvents(FlatJson& document, SyntaxError& error) : m_builder(document), m_error(error) {}

    // True lets the library's parser go on. Only parse_error answers false, which ends the parse.
    bool null()
    {
        m_builder.Null();
        return true;
    }
    bool boolean(bool value)
    {
        m_builder.Boolean(value);
        return true;
    }
    bool number_integer(Json::number_integer_t value)
    {
        m_builder.Integer(value);
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        m_builder.Unsigned(value);
        return true;
    }
    bool number_float(Json::number_float_t value, const Json::string_t&)
    {
        m_builder.Float(value);
        return true;
    }
    bool string(Json::string_t& value)
    {
        // The library hands over the string already unescaped, so it is appended as it is and its
        // size is the final one.
        const std::size_t offset = m_builder.text().size();
        m_builder.text().append(value);
        m_builder.String(offset, value.size());
        return true;
    }
    bool binary(Json::binary_t&)
    {
        m_builder.Other();
        return true;
    }
    // The parameter is a count of members that JSON text does not give in advance, so it is
    // ignored here and in start_array.
    bool start_object(std::size_t)
    {
        m_builder.Open(JsonKind::Object);
        return true;
    }
    bool key(Json::string_t& name)
    {
        const std::size_t offset = m_builder.text().size();
        m_builder.text().append(name);
        m_builder.Key(offset, name.size());
        return true;
    }
    bool end_object()
    {
        m_builder.Close();
        return true;
    }
    bool start_array(std::size_t)
    {
        m_builder.Open(JsonKind::Array);
        return true;
    }
    bool end_array()
    {
        m_builder.Close();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error)
    {
        // Everything needed is copied out, because the exception object belongs to the parser and
        // need not outlive this call.
        m_error.position = position;
        m_error.token = token;
        m_error.id = error.id;
        // Not every failure is a syntax error: a number too large for a double comes as an
        // out_of_range exception.
        m_error.isParseError = dynamic_cast<const nlohmann::detail::parse_error*>(&error) != nullptr;
        m_error.message = error.what();
        return false;
    }

private:
    Builder m_builder;
    SyntaxError& m_error;
};

// ---- parsing --------------------------------------------------------------------------------------

void FlatJson::Clear()
{
    // Clearing the vectors keeps their capacity, so parsing again into the same document saves
    // allocations.
    m_values.clear();
    m_members.clear();
    m_text.clear();
}

bool FlatJson::Parse(std::string_view text, SyntaxError& error)
{
    // Text the Scanner refuses is read a second time from the start. error is written only when
    // that second reading fails too, so after a success it still holds what the caller put there.
    return Scan(text) || ParseWithLibrary(text, error);
}

bool FlatJson::Scan(std::string_view text)
{
    Clear();
    // Text of this size fails here without a message; ParseWithLibrary makes the same test and
    // writes one.
    if (text.size() >= MAX_TEXT_SIZE) return false;
    // Strings and keys never take more bytes than their text.
    m_text.reserve(text.size() / 2);
    if (Scanner(*this, text).Run()) return true;
    // The Builder writes straight into this document, so a scan that stops halfway leaves pieces
    // behind that have to go.
    Clear();
    return false;
}

bool FlatJson::ParseWithLibrary(std::string_view text, SyntaxError& error)
{
    Clear();
    if (text.size() >= MAX_TEXT_SIZE) {
        error = SyntaxError{};
        error.message = "the text of " + std::to_string(text.size()) + " bytes is too large to read";
        return false;
    }
    // The events object keeps references to this document and to error, and the parser calls it
    // only inside sax_parse, while both exist.
    LibraryEvents events(*this, error);
    bool parsed = false;
    try {
        parsed = nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &events);
    } catch (const nlohmann::json::exception& failure) {
        // Every failure comes through parse_error; this is a safety net for the library's other paths.
        error = SyntaxError{};
        error.id = failure.id;
        error.message = failure.what();
    }
    if (!parsed) Clear();
    return parsed;
}

// ---- reading --------------------------------------------------------------------------------------

bool FlatJson::boolean(Index value) const
{
    assert(kind(value) == JsonKind::Boolean);
    return m_values[value].boolean;
}

// Takes either integer kind. An Unsigned above the signed maximum wraps: 18446744073709551615
// reads as -1. Callers for whom that matters look at the kind first.
std::int64_t FlatJson::integer(Index value) const
{
    const Value& v = m_values[value];
    assert(v.kind == JsonKind::Integer || v.kind == JsonKind::Unsigned);
    return v.kind == JsonKind::Unsigned ? static_cast<std::int64_t>(v.unsignedInteger) : v.integer;
}

// The reverse of integer(): a negative Integer wraps, so -1 reads as 18446744073709551615.
std::uint64_t FlatJson::unsignedInteger(Index value) const
{
    const Value& v = m_values[value];
    assert(v.kind == JsonKind::Integer || v.kind == JsonKind::Unsigned);
    return v.kind == JsonKind::Integer ? static_cast<std::uint64_t>(v.integer) : v.unsignedInteger;
}

// Takes all three number kinds. Integers beyond 2^53 may be rounded: 9007199254740993 reads as
// 9007199254740992.
double FlatJson::number(Index value) const
{
    const Value& v = m_values[value];
    switch (v.kind) {
    case JsonKind::Integer:
        return static_cast<double>(v.integer);
    case JsonKind::Unsigned:
        return static_cast<double>(v.unsignedInteger);
    default:
        assert(v.kind == JsonKind::Float);
        return v.number;
    }
}

// The view points into the document's text buffer and ends with the next parse or with the
// document.
std::string_view FlatJson::string(Index value) const
{
    const Value& v = m_values[value];
    assert(v.kind == JsonKind::String);
    return std::string_view(m_text).substr(v.first, v.size);
}

// Counts members only, so a string answers 0 whatever its length. ToJson relies on that to descend
// into nothing but containers that have members.
std::size_t FlatJson::size(Index value) const
{
    const Value& v = m_values[value];
    return v.kind == JsonKind::Array || v.kind == JsonKind::Object ? v.size : 0;
}

// Close stores a container's members side by side, so a position is reached by one addition
// without a search.
FlatJson::Index FlatJson::element(Index array, std::size_t index) const
{
    assert(kind(array) == JsonKind::Array && index < size(array));
    return m_members[m_values[array].first + index].value;
}

std::string_view FlatJson::key(Index object, std::size_t index) const
{
    assert(kind(object) == JsonKind::Object && index < size(object));
    const Member& member = m_members[m_values[object].first + index];
    return std::string_view(m_text).substr(member.keyOffset, member.keyLength);
}

FlatJson::Index FlatJson::member(Index object, std::size_t index) const
{
    assert(kind(object) == JsonKind::Object && index < size(object));
    return m_members[m_values[object].first + index].value;
}

// Goes through the keys one by one, so the cost grows with the object. A scalar has size 0 and
// gives nullopt, but an array with elements would fail the assertion in key().
std::optional<FlatJson::Index> FlatJson::Find(Index object, std::string_view name) const
{
    const std::size_t count = size(object);
    for (std::size_t i = 0; i < count; ++i)
        if (key(object, i) == name) return member(object, i);
    return std::nullopt;
}

namespace {

using OrderedJson = nlohmann::ordered_json;

} // namespace

// Copies at most limit values, the outermost one included, and leaves out the rest: [1,2,3] with a
// limit of 3 gives [1,2]. A limit of 0 or 1 gives a scalar whole and a container empty.
OrderedJson FlatJson::ToJson(Index value, std::size_t limit) const
{
    // Iterative, in text order, so that a deep value costs no deep recursion.
    struct Open
    {
        Index container;
        std::size_t next;
        OrderedJson* target;
    };
    // Makes a scalar complete but a container empty; the loop below fills it in.
    auto scalar = [&](Index index) -> OrderedJson {
        const Value& v = m_values[index];
        switch (v.kind) {
        case JsonKind::Null:
            return nullptr;
        case JsonKind::Boolean:
            return v.boolean;
        case JsonKind::Integer:
            return v.integer;
        case JsonKind::Unsigned:
            return v.unsignedInteger;
        case JsonKind::Float:
            return v.number;
        case JsonKind::String:
            return std::string(string(index));
        case JsonKind::Array:
            return OrderedJson::array();
        case JsonKind::Object:
            return OrderedJson::object();
        default:
            return OrderedJson::binary({});
        }
    };
    OrderedJson result = scalar(value);
    if (limit <= 1 || size(value) == 0) return result;
    std::size_t left = limit - 1;
    std::vector<Open> open{Open{value, 0, &result}};
    while (!open.empty() && left > 0) {
        Open& top = open.back();
        if (top.next == size(top.container)) {
            open.pop_back();
            continue;
        }
        const std::size_t i = top.next++;
        const bool isObject = kind(top.container) == JsonKind::Object;
        const Index child = isObject ? member(top.container, i) : element(top.container, i);
        // Points into the parent's storage, which may move when the parent takes another child.
        // That happens only after this child has been filled and popped, so the pointers on the
        // stack stay good.
        OrderedJson* target = nullptr;
        if (isObject) {
            target = &(*top.target)[std::string(key(top.container, i))];
            *target = scalar(child);
        } else {
            top.target->push_back(scalar(child));
            target = &top.target->back();
        }
        --left;
        // Has to come last: push_back may move the stack's storage and leave the reference top
        // dangling.
        if (size(child) > 0) open.push_back(Open{child, 0, target});
    }
    return result;
}

// Compares contents, not indices or offsets, since equal documents can be laid out differently.
// Pairs still to compare wait on a stack of their own, so depth costs no recursion.
bool FlatJson::operator==(const FlatJson& other) const
{
    // An empty document has no root to start from; two empty ones are equal.
    if (empty() || other.empty()) return empty() == other.empty();
    std::vector<std::pair<Index, Index>> pending{{root(), other.root()}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        const Value& x = m_values[a];
        const Value& y = other.m_values[b];
        // Kinds must match exactly, so 1 (Unsigned) and 1.0 (Float) differ.
        if (x.kind != y.kind) return false;
        switch (x.kind) {
        case JsonKind::Boolean:
            if (x.boolean != y.boolean) return false;
            break;
        case JsonKind::Integer:
            if (x.integer != y.integer) return false;
            break;
        case JsonKind::Unsigned:
            if (x.unsignedInteger != y.unsignedInteger) return false;
            break;
        case JsonKind::Float:
            // Bit for bit: -0.0 is not 0.0.
            if (std::memcmp(&x.number, &y.number, sizeof x.number) != 0) return false;
            break;
        case JsonKind::String:
            if (string(a) != other.string(b)) return false;
            break;
        case JsonKind::Array:
        case JsonKind::Object:
            if (x.size != y.size) return false;
            // Members are compared by position, so the order of keys counts: {"a":1,"b":2} and
            // {"b":2,"a":1} are not equal. The values are only queued here and compared in later
            // rounds.
            for (std::size_t i = 0; i < x.size; ++i) {
                if (x.kind == JsonKind::Object) {
                    if (key(a, i) != other.key(b, i)) return false;
                    pending.emplace_back(member(a, i), other.member(b, i));
                } else {
                    pending.emplace_back(element(a, i), other.element(b, i));
                }
            }
            break;
        // Null and Other carry no content to compare, so the same kind is enough.
        default:
            break;
        }
    }
    return true;
}

} // namespace engine
