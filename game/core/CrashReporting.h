#pragma once

#include <exception>
#include <string_view>

namespace engine {
class CrashReporter;
}

namespace Vexmoor {

// The crash-reporting service as the game reaches it: the boot code sets the reporter; while none
// is set both operations do nothing. Callable from any thread.
class CrashReporting
{
public:
    static void Set(engine::CrashReporter* reporter);
    static engine::CrashReporter* Get();

    // Appends a line to the reporter's log.
    static void Log(std::string_view line);
    // Reports a caught exception as a non-fatal report.
    static void RecordException(const std::exception& exception);
};

} // namespace Vexmoor
