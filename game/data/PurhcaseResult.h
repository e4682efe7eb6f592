/*
 * Numbers the outcomes of a coin purchase and names them for field visitors; the enum and the name
 * table must change together.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

// The outcome of a coin purchase.
enum class PurhcaseResult : std::int32_t
{
    Succesfull = 0,
    InsuficienteMoney = 1,
    FullInventory = 2,
};

} // namespace Vexmoor::Data

template <> struct engine::EnumNames<Vexmoor::Data::PurhcaseResult>
{
    static constexpr EnumEntry entries[] = {
        {"Succesfull", 0}, {"InsuficienteMoney", 1}, {"FullInventory", 2}};
};
