#pragma once

#include <string_view>

#include "game/core/Singleton.h"

namespace Vexmoor {

// The services facade, as the level flow reaches it: the typed remote-configuration values behind the
// economy getters, the leaderboard score of a won level and its achievements. Only these members are
// declared here; start-up, saving and the games service come with the platform services. The remote
// values are read from the engine's remote-configuration service (fetched values over defaults); the
// games-service reports have neutral bodies until the games service is built. Main thread only.
class ServicesManager : public Singleton<ServicesManager>
{
public:
    // The value of `key` read as a 64-bit whole number, keeping its low 32 bits (0 when the service
    // holds no such number).
    virtual int GetRemoteInt(std::string_view key) const;
    // The value of `key` read as a double, narrowed to float (0 when the service holds no number).
    virtual float GetRemoteFloat(std::string_view key) const;

    // Reports a score to a leaderboard (only when signed in).
    virtual void PostScore(std::string_view /*leaderboard*/, int /*points*/) {}
    // Unlocks an achievement (only when signed in).
    virtual void UnlockAchievement(std::string_view /*id*/) {}
};

} // namespace Vexmoor
