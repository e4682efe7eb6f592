#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

// The one global random generator (xorshift128). Main thread only: it is not safe to call from
// other threads. Until InitState is called it runs from the state InitState(0) gives.
class Random
{
public:
    // The generator's whole state; save and restore it to replay a sequence.
    struct State
    {
        uint32_t s0 = 0;
        uint32_t s1 = 0;
        uint32_t s2 = 0;
        uint32_t s3 = 0;
    };

    Random() = delete;

    static void InitState(uint32_t seed);
    static State state();
    // Throws ArgumentException for an all-zero state (the generator would only ever return 0).
    static void SetState(const State& state);

    // The next raw 32-bit output.
    static uint32_t NextUInt();
    // The mapping from a raw output to value(): the low 23 bits over 2^23 - 1, so [0, 1] with both ends.
    static float ToUnitFloat(uint32_t raw);

    // In [0, 1], both ends included.
    static float value();
    // In [min, max], both ends included (either order).
    static float Range(float min, float max);
    // In [min, max): never max. Returns min when max <= min.
    static int Range(int min, int max);

    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    // A uniformly distributed unit quaternion.
    static Quaternion rotation();
    static Quaternion rotationUniform();
};

} // namespace engine
