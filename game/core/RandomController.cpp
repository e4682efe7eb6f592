/*
 * Keeps one 32-bit state that each draw returns and then advances, so equal seeds and equal calls
 * give equal results. OnCreate seeds it through SetSeed, and both Range overloads take one draw
 * each. Until it is seeded the state is 0 and they return min.
 */
#include "game/core/RandomController.h"

#include <bit>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"

namespace Vexmoor {

RandomController::RandomController() = default;
RandomController::~RandomController() = default;

void RandomController::OnCreate()
{
    Script::OnCreate();
    SetSeed(m_seed);
}

void RandomController::SetSeed(std::uint32_t seed)
{
    m_seed = seed;
    // The state starts one step past the seed: seed 1 makes the first draw 270369.
    m_random = Next(seed != 0 ? seed : ZERO_SEED_REPLACEMENT);
}

std::uint32_t RandomController::Draw()
{
    const std::uint32_t r = m_random;
    m_random = Next(r);
    return r;
}

std::int32_t RandomController::Range(std::int32_t min, std::int32_t max)
{
    const std::uint32_t r = Draw();
    // Unsigned subtraction keeps wide ranges from overflowing, and the top half of the 64-bit
    // product scales the draw: r = 0x80000000 with min -5 and max 5 gives offset 5, so the result
    // is 0.
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    const std::uint32_t offset =
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(span)) >> 32);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + offset);
}

float RandomController::Range(float min, float max)
{
    const std::uint32_t r = Draw();
    // 1 + the 23 top bits as the fraction, minus 1: a value in [0, 1).
    const float f = std::bit_cast<float>((r >> 9) | 0x3F800000u) - 1.0f;
    return (max - min) * f + min;
}

void RandomController::OnEditorReset()
{
    const std::int32_t drawn = engine::Random::Range(std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
    m_seed = static_cast<std::uint32_t>(drawn);
}

void RandomController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_seed", m_seed);
}

} // namespace Vexmoor
