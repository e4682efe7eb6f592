#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The 32-bit code of a language, as the texts and the saved preference "language" store it. Only the
// languages the game offers are named; any other code is a valid value without a name.
enum class SystemLanguage : std::int32_t
{
    English = 10,
    French = 14,
    German = 15,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::SystemLanguage>
{
    static constexpr EnumEntry entries[] = {{"English", 10},    {"French", 14},  {"German", 15},
                                            {"Portuguese", 28}, {"Russian", 30}, {"Spanish", 34}};
};
