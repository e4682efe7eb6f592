/*
 * Parses text by driving the library's SAX parser with a builder that assembles the document and
 * can refuse to go on. A callback that returns false ends the parse, and the builder's flags then
 * tell a nesting refusal, an oversized number and other errors apart. Each kind finds its byte
 * offset differently, and that offset becomes a line and column in the single exception thrown.
 * The partly built document is discarded on failure.
 */
#include "engine/content/detail/JsonText.h"

#include <vector>

#include "engine/content/ContentException.h"

namespace engine {

namespace {

// nlohmann-json's error numbers that need words of their own.
constexpr int NUMBER_OVERFLOW = 406;

// Builds the document from the parser's events (as the library's own parser does), refusing to open
// more than MAX_JSON_DEPTH arrays and objects, and keeping where the parser failed.
template <class J> class DocumentBuilder
{
public:
    using Integer = typename J::number_integer_t;
    using Unsigned = typename J::number_unsigned_t;
    using Float = typename J::number_float_t;
    using String = typename J::string_t;
    using Binary = typename J::binary_t;

    explicit DocumentBuilder(J& root) : m_root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Integer value) { return Put(value); }
    bool number_unsigned(Unsigned value) { return Put(value); }
    bool number_float(Float value, const String&) { return Put(value); }
    bool string(String& value) { return Put(std::move(value)); }
    bool binary(Binary& value) { return Put(J::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(J::value_t::object); }
    // operator[] makes a null member for a new key and returns the existing one for a repeated
    // key, so the last value of a repeated key wins. The slot pointer is good only until the
    // object gains another member, which is enough because the parser delivers this key's value
    // next.
    bool key(String& name)
    {
        m_slot = &(*m_open.back())[name];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(J::value_t::array); }
    bool end_array() { return Close(); }
    // The position counts the bytes read so far, so it lies just past the token that failed.
    // Returning false makes sax_parse return false.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& error)
    {
        m_failed = true;
        m_position = position;
        m_token = token;
        m_errorId = error.id;
        m_error = error.what();
        return false;
    }

    bool failed() const { return m_failed; }
    bool tooDeep() const { return m_tooDeep; }
    std::size_t position() const { return m_position; }
    const std::string& token() const { return m_token; }
    int errorId() const { return m_errorId; }
    const std::string& error() const { return m_error; }

private:
    // Where the next value goes: the root, the end of the open array, or the slot of the last key.
    template <class V> J& Place(V&& value)
    {
        // No open container means this value is the whole document.
        if (m_open.empty()) {
            m_root = J(std::forward<V>(value));
            return m_root;
        }
        J& container = *m_open.back();
        if (container.is_array()) {
            container.emplace_back(std::forward<V>(value));
            return container.back();
        }
        *m_slot = J(std::forward<V>(value));
        return *m_slot;
    }
    template <class V> bool Put(V&& value)
    {
        Place(std::forward<V>(value));
        return true;
    }
    bool Open(typename J::value_t type)
    {
        // Checked before anything is placed: with 512 containers open, the 513th bracket is
        // refused. No parse_error event follows this, so m_failed and the position stay at their
        // defaults.
        if (m_open.size() >= MAX_JSON_DEPTH) {
            m_tooDeep = true;
            return false;
        }
        m_open.push_back(&Place(type));
        return true;
    }
    bool Close()
    {
        m_open.pop_back();
        return true;
    }

    J& m_root;
    // The open containers, outermost first. These pointers stay valid because a container gains no
    // member while one inside it is open; only the innermost one grows.
    std::vector<J*> m_open;
    J* m_slot = nullptr;
    bool m_failed = false;
    bool m_tooDeep = false;
    std::size_t m_position = 0;
    std::string m_token;
    int m_errorId = 0;
    std::string m_error;
};

// "line 3, column 7" for a byte offset of the text (an offset at the end names the column after it).
std::string LineAndColumn(std::string_view text, std::size_t offset)
{
    // Columns count bytes, not characters. For "{\n  x" and offset 4, the newline at 1 sets the
    // line to 2 and its start to 2, giving column 4 - 2 + 1 = 3.
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset of the bracket that opens one level more than MAX_JSON_DEPTH.
std::size_t OffsetOfTooDeep(std::string_view text)
{
    // The start events carry no position, so the text is scanned again. The parser has accepted
    // everything before the refused bracket, so counting brackets outside strings is enough.
    // Skipping the byte after a backslash keeps an escaped quote from ending the string.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

// The library's message without its "[json.exception.parse_error.101] parse error at line 1, column 2: "
// prefix (the position is given in our own words).
std::string Readable(const std::string& message)
{
    std::string text = message;
    if (std::size_t bracket = text.find("] ");
        text.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos)
        text.erase(0, bracket + 2);
    // Cutting at the first ": " removes only the position; later colons belong to the message and
    // stay.
    if (text.rfind("parse error", 0) == 0)
        if (std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    return text;
}

} // namespace

template <class J>
J ParseJsonText(std::string_view text, std::string_view file, const JsonTextOptions& options)
{
    J root;
    DocumentBuilder<J> builder(root);
    // The parse is strict by default, so anything but whitespace after the document is an error
    // too.
    if (J::sax_parse(text.begin(), text.end(), &builder)) return root;

    std::string where;
    std::string what;
    if (builder.tooDeep()) {
        where = LineAndColumn(text, OffsetOfTooDeep(text));
        what = "arrays and objects nested more than " + std::to_string(MAX_JSON_DEPTH) + " levels deep";
    } else if (builder.errorId() == NUMBER_OVERFLOW) {
        // Stepping back over the token points at the number's first digit or sign. In "[1e999]"
        // the position is 6 and the token has 5 bytes, so the offset is 1 and the error names
        // column 2.
        const std::size_t length = builder.token().size();
        where = LineAndColumn(text, builder.position() >= length ? builder.position() - length : 0);
        what = "the number " + builder.token() + " is too large";
    } else {
        where = LineAndColumn(text, builder.position() > 0 ? builder.position() - 1 : 0);
        what = builder.failed() ? Readable(builder.error()) : "unreadable";
    }
    const std::string name(file);
    const std::string problem = std::string(options.invalid) + ": " + where + ": " + what;
    if (options.raise != nullptr) options.raise(name, "", problem);
    throw ContentException(name, "", problem);
}

// The template's body is only in this file, so each document type needs an instantiation here or
// its callers fail to link.
template nlohmann::json ParseJsonText<nlohmann::json>(std::string_view, std::string_view,
                                                      const JsonTextOptions&);
template nlohmann::ordered_json ParseJsonText<nlohmann::ordered_json>(std::string_view, std::string_view,
                                                                      const JsonTextOptions&);

} // namespace engine
