/*
 * Runs queued functions on one background thread in step with the owner's frames. Enqueue puts a
 * request in m_pending; Tick counts the frames down, moves the due ones to m_batch, sets
 * m_batchReady and sleeps until Run has run them and cleared the flag. OperationScripts separately
 * keeps the delays and failure counts that tests set.
 */
#include "engine/services/ServiceWorker.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Requests a frame usually has in flight; room for them is made once, up front.
constexpr std::size_t EXPECTED_REQUESTS = 16;

} // namespace

ServiceWorker::ServiceWorker()
{
    m_pending.reserve(EXPECTED_REQUESTS);
    m_batch.reserve(EXPECTED_REQUESTS);
    m_thread = std::thread([this] { Run(); });
}

ServiceWorker::~ServiceWorker()
{
    {
        std::lock_guard lock(m_batchMutex);
        // Set under the mutex so that Run cannot miss the wake-up between testing its condition
        // and going to sleep.
        m_stopping = true;
    }
    m_batchChanged.notify_all();
    m_thread.join();
}

void ServiceWorker::Enqueue(int delayFrames, std::function<void()> request)
{
    std::lock_guard lock(m_pendingMutex);
    // With a delay of 2 the count starts at 3 and reaches 0 in the third Tick; negative delays
    // count as 0.
    m_pending.push_back({std::max(delayFrames, 0) + 1, std::move(request)});
}

std::size_t ServiceWorker::pendingCount() const
{
    std::lock_guard lock(m_pendingMutex);
    return m_pending.size();
}

void ServiceWorker::Tick()
{
    std::unique_lock batchLock(m_batchMutex);
    {
        std::lock_guard lock(m_pendingMutex);
        if (m_pending.empty()) return;
        for (Pending& pending : m_pending)
            if (--pending.framesLeft <= 0) m_batch.push_back(std::move(pending.request));
        std::erase_if(m_pending, [](const Pending& pending) { return pending.framesLeft <= 0; });
    }
    if (m_batch.empty()) return;
    m_batchReady = true;
    m_batchChanged.notify_all();
    m_batchChanged.wait(batchLock, [this] { return !m_batchReady; });
}

void ServiceWorker::Run()
{
    std::unique_lock lock(m_batchMutex);
    for (;;) {
        m_batchChanged.wait(lock, [this] { return m_batchReady || m_stopping; });
        if (m_stopping) return;
        lock.unlock();
        // The mutex is free here, yet m_batch stays unchanged: Tick, which fills it, sleeps until
        // m_batchReady is false.
        for (std::function<void()>& request : m_batch) {
            try {
                request();
            } catch (const std::exception& exception) {
                Debug::LogException(exception, "service request");
            } catch (...) {
                Debug::LogError("service request: unknown exception");
            }
            // Destroys the captured objects now, outside the mutex, rather than in clear() below.
            request = nullptr;
        }
        lock.lock();
        m_batch.clear();
        m_batchReady = false;
        m_batchChanged.notify_all();
    }
}

void OperationScripts::SetDelay(std::size_t operation, int frames)
{
    std::lock_guard lock(m_mutex);
    m_scripts.at(operation).delayFrames = frames;
}

void OperationScripts::SetFailures(std::size_t operation, int count)
{
    std::lock_guard lock(m_mutex);
    m_scripts.at(operation).failures = count;
}

int OperationScripts::DelayOf(std::size_t operation) const
{
    std::lock_guard lock(m_mutex);
    return m_scripts.at(operation).delayFrames;
}

bool OperationScripts::TakeFailure(std::size_t operation)
{
    std::lock_guard lock(m_mutex);
    int& failures = m_scripts.at(operation).failures;
    if (failures == 0) return false;
    // A negative count, such as FAIL_ALWAYS, is never used up; a count of 2 fails two calls.
    if (failures > 0) --failures;
    return true;
}

} // namespace engine
