/*
 * Registers itself as a sink for its whole lifetime and stores a copy of each line it receives.
 * Other threads may log while a test reads, so both sides take m_mutex, and readers get copies,
 * not references into the vector.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Records the log lines written while it lives (for tests).
class LogCapture : public ILogSink
{
public:
    struct Entry
    {
        LogType type;
        std::string message;
    };

    LogCapture() { Debug::AddSink(this); }
    ~LogCapture() override { Debug::RemoveSink(this); }
    // The log holds this object's address, so a copy would not be registered.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogType type, std::string_view message) override
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({type, std::string(message)});
    }

    std::vector<Entry> entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    std::vector<std::string> messages(LogType type) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> result;
        for (const Entry& entry : m_entries)
            if (entry.type == type) result.push_back(entry.message);
        return result;
    }
    // Takes no lock itself: messages() does, and locking m_mutex twice on one thread would
    // deadlock.
    std::size_t Count(LogType type) const { return messages(type).size(); }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace engine
