#pragma once

#include "engine/scene/Routine.h"

namespace Vexmoor {

// A wait object whose completion is set by a callback: a routine that waits on it resumes in the
// first frame in which it is completed (at once when it already is).
class BaseWaitFor : public engine::WaitObject
{
public:
    void Completed() { m_completed = true; }
    bool IsCompleted() const { return m_completed; }
    bool IsUnCompleted() const { return !m_completed; }

    bool KeepWaiting() override { return !m_completed; }

private:
    bool m_completed = false;
};

} // namespace Vexmoor
