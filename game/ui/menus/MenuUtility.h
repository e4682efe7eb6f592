#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
} // namespace engine

namespace Vexmoor {

class ILanguageKey;

// What several screens show alike: texts of language keys, bars and on/off looks.
class MenuUtility
{
public:
    MenuUtility() = delete;

    // The animator parameter of an on/off look: 1 selected, 0 not.
    static constexpr std::int32_t ID_PARAMETER_STATE = engine::StringToHash("State");

    // The key's text in the current language; empty for a key without one (or no key).
    static std::string TextOf(const ILanguageKey* key);
    // Fills the bar to the value limited to 0..1; nothing without a bar.
    static void SetFill(const engine::Ref<engine::Image>& bar, float value);
    // Shows the look selected or not; nothing without an animator.
    static void SetSelected(const engine::Ref<engine::Animator>& look, bool selected);
};

} // namespace Vexmoor
