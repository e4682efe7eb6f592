// Feeds bytes to the saved records' JSON scanner and to the library's parser, which must agree: the
// scanner takes exactly the texts the library takes, and reads them into the same document. Texts of
// either kind are normal; a disagreement is a finding (the input is kept), as is a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/content/detail/FlatJson.h"

namespace {

// Texts up to this size are also compared with the library's own document (whose comparison recurses).
constexpr std::size_t DOCUMENT_COMPARISON_LIMIT = 2048;
// A deep value is shown in part, as a message shows it.
constexpr std::size_t SHOWN_VALUES = 41;

[[noreturn]] void Disagree(const char* what)
{
    std::fprintf(stderr, "flatjson: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::FlatJson library;
    engine::FlatJson::SyntaxError error;
    const bool accepted = library.ParseWithLibrary(text, error);
    engine::FlatJson scanned;
    const bool scannedOk = scanned.Scan(text);
    if (scannedOk != accepted)
        Disagree(accepted ? "the scanner refused a text the library takes"
                          : "the scanner took a text the library refuses");
    if (!accepted) return 0;
    if (!(scanned == library)) Disagree("the scanner read another document than the library");
    const nlohmann::ordered_json shown = scanned.ToJson(scanned.root(), SHOWN_VALUES);
    (void)shown.dump();
    if (size <= DOCUMENT_COMPARISON_LIMIT &&
        scanned.ToJson(scanned.root(), size + 1) != nlohmann::ordered_json::parse(text))
        Disagree("the document differs from the library's");
    return 0;
}
