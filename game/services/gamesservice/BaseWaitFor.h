#pragma once

#include <memory>

#include "engine/scene/Routine.h"

namespace Vexmoor {

// A wait object for one request to an outside service: the subclass's constructor sends the request,
// and its callback stores the answer and calls Completed. A routine waiting on it resumes on the first
// frame on which it is completed. The completion flag is shared with the callback, so an answer that
// arrives after the wait object has gone touches nothing.
class BaseWaitFor : public engine::WaitObject
{
public:
    ~BaseWaitFor() override = default;

    void Completed() { *m_completed = true; }
    bool IsCompleted() const { return *m_completed; }
    bool IsUnCompleted() const { return !IsCompleted(); }
    bool KeepWaiting() override { return IsUnCompleted(); }

protected:
    BaseWaitFor() : m_completed(std::make_shared<bool>(false)) {}

    // The flag to capture in a request's callback.
    const std::shared_ptr<bool>& CompletionFlag() const { return m_completed; }

private:
    std::shared_ptr<bool> m_completed;
};

} // namespace Vexmoor
