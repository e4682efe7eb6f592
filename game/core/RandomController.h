#pragma once

#include <cstdint>

#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A seeded random source owned by one object: Marsaglia's 32-bit xorshift (13, 17, 5), seeded from
// `m_seed` when the component is created. A seed of 0 is replaced by a fixed non-zero seed, since a
// zero state never changes.
class RandomController final : public Script
{
public:
    // The seed used in place of 0.
    static constexpr std::uint32_t ZERO_SEED_REPLACEMENT = 0x9E3779B9u;

    RandomController();
    ~RandomController() override;

    // An integer in [min, max) (max - min taken as unsigned 32 bits); min when max == min.
    std::int32_t Range(std::int32_t min, std::int32_t max);
    // A float in [min, max) with 23 random bits.
    float Range(float min, float max);

    std::uint32_t seed() const { return m_seed; }
    // Stores the seed and reseeds the generator from it.
    void SetSeed(std::uint32_t seed);

    // Draws a new seed from the engine's global generator (a uniform signed 32-bit integer, stored
    // as its unsigned bit pattern).
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

    // One xorshift step.
    static constexpr std::uint32_t Next(std::uint32_t x)
    {
        const std::uint32_t z = x ^ (x << 13);
        const std::uint32_t y = z ^ (z >> 17);
        return y ^ (y << 5);
    }

protected:
    void OnCreate() override;

private:
    std::uint32_t Draw();

    std::uint32_t m_seed = 0;
    std::uint32_t m_random = 0;
};

} // namespace Vexmoor
