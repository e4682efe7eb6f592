#pragma once

#include <string_view>

#include "game/core/Singleton.h"

namespace Vexmoor::Services {

// The services facade, as the game's kills reach it: the achievement reports. Only these members are
// declared here; start-up, saving, leaderboards and remote values come with the platform services.
class ServicesManager : public Singleton<ServicesManager>
{
public:
    // Nothing unless the games service is signed in; otherwise reports the achievement as unlocked (the
    // answer is only logged).
    virtual void UnlockAchievement(std::string_view id);
    // The same for `steps` more steps of an incremental achievement.
    virtual void IncrementAchievement(std::string_view id, int steps);
};

} // namespace Vexmoor::Services
