/*
 * Builds prefixed text for the engine's log and forwards errors and exceptions to the crash
 * reporter. The overloads taking several parts join them with GetMessage and then call the
 * single-message overload, so the prefix is added once in front of the whole text.
 */
#include "game/core/Log.h"

#include "engine/core/Log.h"
#include "game/core/CrashReporting.h"

namespace Vexmoor {

namespace {
std::string Prefixed(std::string_view prefix, std::string_view message)
{
    std::string text;
    // Reserving the exact total means at most one allocation: the 12-character info prefix and
    // "ready" need 17.
    text.reserve(prefix.size() + message.size());
    text.append(prefix);
    text.append(message);
    return text;
}
} // namespace

void Log::Info(std::string_view message)
{
    engine::Debug::Log(GetInfo(message));
}

void Log::Info(std::span<const std::string_view> messages)
{
    Info(GetMessage(messages));
}

void Log::Warning(std::string_view message)
{
    engine::Debug::Log(GetWarning(message));
}

void Log::Warning(std::span<const std::string_view> messages)
{
    Warning(GetMessage(messages));
}

void Log::Error(std::string_view message)
{
    engine::Debug::LogError(GetError(message));
    CrashReporting::Log(message);
}

void Log::Error(std::span<const std::string_view> messages)
{
    Error(GetMessage(messages));
}

void Log::Exception(const std::exception& exception, std::span<const std::string_view> extradata)
{
    engine::Debug::LogException(exception);
    // The extra texts are sent before RecordException, so they are already in the reporter's log
    // when the exception is recorded.
    for (std::string_view extra : extradata) {
        engine::Debug::Log(extra);
        CrashReporting::Log(extra);
    }
    CrashReporting::RecordException(exception);
}

void Log::SilentException(const std::exception& exception, std::span<const std::string_view> extradata)
{
    engine::Debug::LogException(exception);
    for (std::string_view extra : extradata)
        CrashReporting::Log(extra);
    CrashReporting::RecordException(exception);
}

std::string Log::GetInfo(std::string_view message)
{
    return Prefixed(INFO_PREFIX, message);
}

std::string Log::GetWarning(std::string_view message)
{
    return Prefixed(WARNING_PREFIX, message);
}

std::string Log::GetError(std::string_view message)
{
    return Prefixed(ERROR_PREFIX, message);
}

std::string Log::GetMessage(std::span<const std::string_view> messages)
{
    // Lengths are summed first so the text is allocated at full size: "a", "" and "bc" give 3 and
    // then "abc".
    std::size_t length = 0;
    for (std::string_view part : messages)
        length += part.size();
    // Covers both an empty span and one whose parts are all empty.
    if (length == 0) return {};
    std::string text;
    text.reserve(length);
    for (std::string_view part : messages)
        text.append(part);
    return text;
}

} // namespace Vexmoor
