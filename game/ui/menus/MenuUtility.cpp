/*
 * Small display helpers that accept a missing key, bar or animator and answer with empty text or
 * no change.
 */
#include "game/ui/menus/MenuUtility.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/LanguageManager.h"

namespace Vexmoor {

std::string MenuUtility::TextOf(const ILanguageKey* key)
{
    const std::optional<std::string_view> text = LanguageManager::GetText(key);
    // The view is copied into an owned string, so the result does not depend on the language
    // manager's storage.
    return text ? std::string(*text) : std::string();
}

void MenuUtility::SetFill(const engine::Ref<engine::Image>& bar, float value)
{
    // A value of 1.3 fills to 1.0, and -0.2 to 0.0.
    if (engine::Image* image = bar.get()) image->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

void MenuUtility::SetSelected(const engine::Ref<engine::Animator>& look, bool selected)
{
    if (engine::Animator* animator = look.get()) animator->SetInteger(ID_PARAMETER_STATE, selected ? 1 : 0);
}

} // namespace Vexmoor
