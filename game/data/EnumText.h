#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

// An enumeration value as messages and item names show it: its name, or its number when it has none.
template <class E> std::string EnumText(E value)
{
    const std::string_view name = engine::EnumName(value);
    return name.empty() ? std::to_string(static_cast<std::int64_t>(value)) : std::string(name);
}

} // namespace Vexmoor::Data
