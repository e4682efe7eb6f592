#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class LogType
{
    Log,
    Warning,
    Error,
    Exception,
};

const char* ToString(LogType type);

// Receives every log line. Sinks are called under the log's lock, from any thread.
class ILogSink
{
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogType type, std::string_view message) = 0;
};

// The engine's plain, warning, error and exception logs. Lines go to the console (stderr, unless
// muted), to the files of the log folder when one is set, and to every registered sink.
class Debug
{
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Writes "<context>: <Type>: <what>" (or without the context) to the exception log.
    static void LogException(const std::exception& exception, std::string_view context = {});

    // The text LogException writes for an exception.
    static std::string FormatException(const std::exception& exception, std::string_view context = {});

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    static void SetConsoleEnabled(bool enabled);
    static bool consoleEnabled();
    // Folder of the log files (plain.log, warning.log, error.log, exception.log), each opened at its first
    // line and kept open; empty turns files off. A folder that cannot be made or a file that cannot be
    // opened or written (a read-only or full data folder) turns the files off until a folder is set again,
    // with one warning to the console and the sinks ("log files are off: cannot make the folder <folder>:
    // <reason>", "log files are off: cannot write <file>: <reason>").
    static void SetLogFolder(const std::filesystem::path& folder);

    static void Write(LogType type, std::string_view message);
};

} // namespace engine
