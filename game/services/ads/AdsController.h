#pragma once

#include "engine/services/MobileAds.h"
#include "game/core/DontDestroy.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

// Holds the ads-ready flag: no ad component requests an ad before the services start-up has set it
// (after the sound banks have loaded). Builds the game's ad requests.
class AdsController final : public Singleton<AdsController>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

    // Sets the ready flag; called once, by the services start-up.
    void Initialized() { m_isInitialized = true; }
    bool IsInitialzed() const { return m_isInitialized; }
    bool IsUninitialized() const { return !m_isInitialized; }

    // A new ad request without options.
    static engine::AdRequest CreateRequest() { return engine::AdRequest{}; }

private:
    bool m_isInitialized = false;
};

} // namespace Vexmoor
