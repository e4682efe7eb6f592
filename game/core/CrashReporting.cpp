/*
 * Forwards log lines and exceptions to one process-wide reporter, held as an atomic pointer that
 * this class does not own.
 */
#include "game/core/CrashReporting.h"

#include <atomic>

#include "engine/services/CrashReporter.h"

namespace Vexmoor {

namespace {
std::atomic<engine::CrashReporter*> s_reporter{nullptr};
}

void CrashReporting::Set(engine::CrashReporter* reporter)
{
    s_reporter.store(reporter);
}

engine::CrashReporter* CrashReporting::Get()
{
    return s_reporter.load();
}

void CrashReporting::Log(std::string_view line)
{
    // A single load feeds both the test and the call, so a concurrent Set(nullptr) cannot null the
    // pointer between them.
    if (engine::CrashReporter* reporter = s_reporter.load()) reporter->Log(line);
}

void CrashReporting::RecordException(const std::exception& exception)
{
    if (engine::CrashReporter* reporter = s_reporter.load()) reporter->RecordException(exception);
}

} // namespace Vexmoor
