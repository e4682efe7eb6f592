/*
 * Converts input enums to text and key names back to keys. Only the key-to-name direction is
 * stored: KeyFromControlName inverts it by trying each key code until KeyControlName gives the
 * wanted name. The texts are string literals, so the returned pointers and views stay valid for
 * the whole run.
 */
#include "engine/input/InputTypes.h"

#include <array>

namespace engine {

namespace {

// Indexed by distance from KeyCode::A, so the order must match the enum's unbroken run A to Z.
constexpr std::array<std::string_view, 26> LETTERS = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                      "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                      "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr std::array<std::string_view, 10> DIGITS = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

struct NamedKey
{
    KeyCode key;
    std::string_view name;
};

// A key outside the letter and digit runs needs an entry here; without one its name is empty and
// KeyFromControlName cannot find it.
constexpr NamedKey OTHER_KEYS[] = {
    {KeyCode::Space, "space"},
    {KeyCode::Return, "enter"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Backspace, "backspace"},
    {KeyCode::UpArrow, "upArrow"},
    {KeyCode::DownArrow, "downArrow"},
    {KeyCode::LeftArrow, "leftArrow"},
    {KeyCode::RightArrow, "rightArrow"},
    {KeyCode::LeftShift, "leftShift"},
    {KeyCode::RightShift, "rightShift"},
    {KeyCode::LeftControl, "leftCtrl"},
    {KeyCode::RightControl, "rightCtrl"},
    {KeyCode::LeftAlt, "leftAlt"},
    {KeyCode::RightAlt, "rightAlt"},
};

} // namespace

const char* ToString(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::None:
        return "None";
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    case TouchPhase::Stationary:
        return "Stationary";
    }
    // Reached only by a value that is no enumerator, such as a bad cast.
    return "?";
}

const char* ToString(InputDeviceKind kind)
{
    switch (kind) {
    case InputDeviceKind::Keyboard:
        return "Keyboard";
    case InputDeviceKind::Mouse:
        return "Mouse";
    case InputDeviceKind::Gamepad:
        return "Gamepad";
    case InputDeviceKind::Touchscreen:
        return "Touchscreen";
    }
    return "?";
}

std::string_view KeyControlName(KeyCode key)
{
    const int value = static_cast<int>(key);
    // For example C is 3 and A is 1, so C reads LETTERS[2], "c".
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return LETTERS[static_cast<std::size_t>(value - static_cast<int>(KeyCode::A))];
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return DIGITS[static_cast<std::size_t>(value - static_cast<int>(KeyCode::Alpha0))];
    for (const NamedKey& named : OTHER_KEYS)
        if (named.key == key) return named.name;
    return {};
}

std::optional<KeyCode> KeyFromControlName(std::string_view name)
{
    if (name.empty()) return std::nullopt;
    // Starts at 1 to skip None. The match is exact, so "Space" finds nothing while "space" does.
    for (int code = 1; code < KEY_CODE_COUNT; ++code)
        if (KeyControlName(static_cast<KeyCode>(code)) == name) return static_cast<KeyCode>(code);
    return std::nullopt;
}

} // namespace engine
