#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The kind of value a remote-configuration default holds.
enum class RemoteType : std::int32_t
{
    Int = 0,
    Float = 1,
    String = 2,
    Boolean = 3,
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::RemoteType>
{
    static constexpr EnumEntry entries[] = {{"Int", 0}, {"Float", 1}, {"String", 2}, {"Boolean", 3}};
};
