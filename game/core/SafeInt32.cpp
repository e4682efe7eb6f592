#include "game/core/SafeInt32.h"

#include <chrono>
#include <random>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

namespace {

// The generator shared by every counter, seeded from the clock when first used.
std::mt19937_64& SharedRandom()
{
    static std::mt19937_64 s_random(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return s_random;
}

std::int64_t DrawOffset()
{
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(SharedRandom());
    const float narrowed = static_cast<float>(u);
    const auto offset = static_cast<std::int64_t>(narrowed * 9000000000000.0f) + SafeInt32::MIN_SEED;
    // Narrowing a draw just below 1 rounds it up to 1; keep the offset inside its half-open range.
    return offset < SafeInt32::MAX_SEED ? offset : SafeInt32::MAX_SEED - 1;
}

} // namespace

void SafeInt32::Set(int newValue)
{
    m_seed = DrawOffset();
    m_safeValue = m_seed + newValue;
}

int SafeInt32::Value() const
{
    const std::uint64_t difference =
        static_cast<std::uint64_t>(m_safeValue) - static_cast<std::uint64_t>(m_seed);
    return static_cast<int>(static_cast<std::uint32_t>(difference));
}

std::string SafeInt32::ToString(std::string_view format) const
{
    return fmt::format(fmt::runtime(fmt::format("{{:{}}}", format)), Value());
}

void SafeInt32::VisitFields(engine::FieldVisitor& visitor)
{
    // The plain number lives only in this call, never in the counter.
    std::int32_t value = Value();
    engine::Field(visitor, "value", value);
    if (visitor.IsLoading()) Set(value);
}

} // namespace Vexmoor
