#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/GamesServiceTypes.h"
#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

// Waits for the profiles of the players `ids`; Profiles is what the service answered (nothing for a
// failed request).
class WaitForLoadUserNames : public BaseWaitFor
{
public:
    explicit WaitForLoadUserNames(const std::vector<std::string>& ids);

    const std::vector<engine::PlayerProfile>& Profiles() const { return *m_profiles; }

private:
    std::shared_ptr<std::vector<engine::PlayerProfile>> m_profiles;
};

// The same request as WaitForLoadUserNames.
class WaitForUserData final : public WaitForLoadUserNames
{
public:
    explicit WaitForUserData(const std::vector<std::string>& ids) : WaitForLoadUserNames(ids) {}
};

} // namespace Vexmoor
