#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"

namespace engine {

namespace {
struct LogState
{
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
    bool console = true;
    std::filesystem::path folder;
};

LogState& State()
{
    static LogState s_state;
    return s_state;
}

const char* FileName(LogType type)
{
    switch (type) {
    case LogType::Log:
        return "plain.log";
    case LogType::Warning:
        return "warning.log";
    case LogType::Error:
        return "error.log";
    case LogType::Exception:
        return "exception.log";
    }
    return "plain.log";
}
} // namespace

const char* ToString(LogType type)
{
    switch (type) {
    case LogType::Log:
        return "Log";
    case LogType::Warning:
        return "Warning";
    case LogType::Error:
        return "Error";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view message)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.console) {
        const char* label = type == LogType::Log ? "" : type == LogType::Warning ? "warning: " : "error: ";
        std::fprintf(stderr, "%s%.*s\n", label, static_cast<int>(message.size()), message.data());
    }
    if (!state.folder.empty()) {
        std::ofstream file(state.folder / FileName(type), std::ios::app);
        if (file) file << message << '\n';
    }
    for (ILogSink* sink : state.sinks)
        sink->Write(type, message);
}

void Debug::Log(std::string_view message)
{
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message)
{
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message)
{
    Write(LogType::Error, message);
}

std::string Debug::FormatException(const std::exception& exception, std::string_view context)
{
    std::string text;
    if (!context.empty()) {
        text.append(context);
        text.append(": ");
    }
    text.append(DemangledName(typeid(exception)));
    text.append(": ");
    text.append(exception.what());
    return text;
}

void Debug::LogException(const std::exception& exception, std::string_view context)
{
    Write(LogType::Exception, FormatException(exception, context));
}

void Debug::AddSink(ILogSink* sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void Debug::RemoveSink(ILogSink* sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, sink);
}

void Debug::SetConsoleEnabled(bool enabled)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

bool Debug::consoleEnabled()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.console;
}

void Debug::SetLogFolder(const std::filesystem::path& folder)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder = folder;
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
}

} // namespace engine
