#pragma once

#include <memory>

#include "game/core/Script.h"
#include "game/core/Timer.h"

namespace Vexmoor {

// The time limit of a level whose scene carries it: once the player's HUD shows a level whose time
// limit is enabled (maxTime.enable), a one-shot timer of maxTime.time seconds of scaled game time
// starts (it stands still while the time scale is 0); when it runs out, FinishTime ends the level
// completed. A level without an enabled limit never ends by time.
class TimeManager : public Script
{
public:
    static constexpr const char* FINISH_REASON = "TimeManager::FinishTime.";

    // Ends the level completed.
    void FinishTime();

    // The timer, or null before it is needed.
    const Timer* timer() const { return m_timer.get(); }

protected:
    void OnFrame() override;

private:
    void InitializeTimer(float duration);

    std::unique_ptr<Timer> m_timer;
};

} // namespace Vexmoor
