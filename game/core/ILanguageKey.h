#pragma once

#include <optional>
#include <string_view>

#include "game/core/SystemLanguage.h"

namespace Vexmoor {

// One localisable phrase: its text in each language it has.
class ILanguageKey
{
public:
    virtual ~ILanguageKey() = default;

    // The text of the language, or nothing when the phrase has no text in it. The view stays valid
    // while the key lives and its texts are not changed.
    virtual std::optional<std::string_view> Get(SystemLanguage language) const = 0;
};

} // namespace Vexmoor
