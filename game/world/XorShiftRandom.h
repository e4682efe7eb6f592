#pragma once

#include <bit>
#include <cstdint>

namespace Vexmoor {

// The cosmetic random numbers of the world's jobs: a 32-bit xorshift generator (shifts 13, 17, 5)
// whose draw answers the state before the step. A value small enough to copy into a job; the same seed
// gives the same numbers on every thread and every run. A seed of 0 gives only zeros.
struct XorShiftRandom
{
    std::uint32_t state = 0;

    constexpr XorShiftRandom() = default;
    explicit constexpr XorShiftRandom(std::uint32_t seed) : state(seed) {}

    // The state, then one step.
    constexpr std::uint32_t NextUInt()
    {
        const std::uint32_t drawn = state;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return drawn;
    }

    // In [0, 1): the float with the sign and exponent of 1.0 and the draw's top 23 bits as its
    // mantissa, minus 1.
    float NextFloat() { return std::bit_cast<float>(ONE_BITS | (NextUInt() >> 9)) - 1.0f; }

    // In [0, max): the top 32 bits of the 64-bit product of the draw and max (0 for a max of 0).
    constexpr std::uint32_t NextUInt(std::uint32_t max)
    {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(NextUInt()) * max) >> 32);
    }

private:
    static constexpr std::uint32_t ONE_BITS = 0x3F800000u;
};

} // namespace Vexmoor
