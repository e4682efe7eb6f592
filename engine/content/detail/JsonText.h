#pragma once

// Engine-internal: where content text becomes JSON. Only the engine's .cpp files (and the engine's
// tests) include this header; public headers keep the JSON library out.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// How a loader words a text that is not JSON, and the exception it throws for it.
struct JsonTextOptions
{
    // The problem of the message: "<file>: <invalid>: line L, column C: <what is wrong>".
    std::string_view invalid = "invalid JSON";
    // Throws the loader's own exception (derived from ContentException) for (file, field, problem); when
    // null, or when it returns, the parse throws ContentException.
    void (*raise)(const std::string& file, const std::string& field, const std::string& problem) = nullptr;
};

// The deepest nesting of arrays and objects in a content file. Deeper text is a content error, so that
// nothing that walks a document recursively (copies, comparisons, the readers of recursive records) can
// run out of stack on it. Authored files stay far below: a scene's object hierarchy takes two levels
// per generation (see HierarchyBuilder::MAX_DEPTH).
constexpr std::size_t MAX_JSON_DEPTH = 512;

// Parses a content file's text. Every error of the JSON library (a syntax error, a number too large for
// a double, ill-formed UTF-8) and nesting deeper than MAX_JSON_DEPTH is a ContentException (or the
// options' own exception) naming `file` and the line and column. Defined for nlohmann::json and
// nlohmann::ordered_json.
template <class J>
J ParseJsonText(std::string_view text, std::string_view file, const JsonTextOptions& options = {});

} // namespace engine
