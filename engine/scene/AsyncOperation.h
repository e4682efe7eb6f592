#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"

namespace engine {

// A piece of work that finishes in a later frame (scene and asset loads). Routines can await it.
class AsyncOperation
{
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return m_done; }
    float progress() const { return m_progress; }
    bool allowSceneActivation() const { return m_allowActivation; }
    virtual void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    int priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

    // Raised once, when the operation completes, for the handlers added before then.
    Event<AsyncOperation&> OnCompleted;

    // For the code that drives the operation.
    void SetProgress(float progress) { m_progress = progress; }
    void Complete()
    {
        if (m_done) return;
        m_progress = 1.0f;
        m_done = true;
        OnCompleted.Invoke(*this);
    }

private:
    bool m_done = false;
    float m_progress = 0.0f;
    bool m_allowActivation = true;
    int m_priority = 0;
};

// Waits until the operation is done (a null operation does not wait). The awaiter does not own the
// operation: keep it alive (a named std::shared_ptr) while the routine waits.
class AsyncOperationAwaiter : public ConditionWait
{
public:
    explicit AsyncOperationAwaiter(AsyncOperation* operation) : m_operation(operation) {}
    bool await_ready() const { return m_operation == nullptr || m_operation->isDone(); }
    void await_suspend(Routine::Handle handle) { Suspend(handle, m_operation, &IsDone); }

private:
    static bool IsDone(void* operation) { return static_cast<AsyncOperation*>(operation)->isDone(); }
    AsyncOperation* m_operation;
};

inline AsyncOperationAwaiter operator co_await(AsyncOperation& operation)
{
    return AsyncOperationAwaiter(&operation);
}
inline AsyncOperationAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& operation)
{
    return AsyncOperationAwaiter(operation.get());
}

} // namespace engine
