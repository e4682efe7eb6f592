#pragma once

#include <cstdint>

namespace engine {

// The frame clocks of the current Runtime. Inside physics-step hooks, deltaTime is the fixed step.
class Time
{
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    // Real seconds since the Runtime started, read from the real-time clock now.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
};

} // namespace engine
