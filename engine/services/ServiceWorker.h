#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Hands a function to the main thread; the owner of a service wires it to the main-thread queue.
using MainThreadPoster = std::function<void(std::function<void()>)>;

// The background thread of a local service stand-in. Requests are queued with a delay in frames and
// run on the worker thread during the owner's Tick(): a request queued with a delay of n frames runs
// during the (n + 1)-th Tick after it was queued, so an answer never arrives inside the call that asked
// for it. Tick() returns once the requests it released have run, which keeps tests deterministic:
// after a Tick, whatever the requests posted to the main thread is already in the main-thread queue.
// Requests may be queued from any thread, also from a request that is running; those wait for a later
// Tick. Requests still queued when the worker is destroyed are dropped without running.
class ServiceWorker
{
public:
    ServiceWorker();
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void Enqueue(int delayFrames, std::function<void()> request);

    // Main thread, once per frame. An exception escaping a request is logged and ends only that request.
    void Tick();

    std::size_t pendingCount() const;
    std::thread::id threadId() const { return m_thread.get_id(); }

private:
    struct Pending
    {
        int framesLeft;
        std::function<void()> request;
    };

    void Run();

    mutable std::mutex m_pendingMutex;
    std::vector<Pending> m_pending;

    std::mutex m_batchMutex;
    std::condition_variable m_batchChanged;
    std::vector<std::function<void()>> m_batch;
    bool m_batchReady = false;
    bool m_stopping = false;

    std::thread m_thread;
};

// What tests script for each operation of a service: extra frames before it answers, and how many of
// its next calls fail (FAIL_ALWAYS: every call). Thread-safe.
class OperationScripts
{
public:
    static constexpr int FAIL_ALWAYS = -1;

    explicit OperationScripts(std::size_t operationCount) : m_scripts(operationCount) {}

    void SetDelay(std::size_t operation, int frames);
    void SetFailures(std::size_t operation, int count);
    int DelayOf(std::size_t operation) const;
    // Whether this call fails; uses up one scripted failure.
    bool TakeFailure(std::size_t operation);

private:
    struct Script
    {
        int delayFrames = 0;
        int failures = 0;
    };

    mutable std::mutex m_mutex;
    std::vector<Script> m_scripts;
};

} // namespace engine
