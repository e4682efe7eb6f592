#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Vexmoor {

// The game's log facade: progress messages, errors and caught exceptions go to the engine's logs
// with the product's prefix, and errors and exceptions also to the crash reporter (without prefix).
// The forms taking several parts join them first (see GetMessage). A text given as a `const char*` may
// be null: it counts as empty, in every form.
class Log
{
public:
    static constexpr std::string_view INFO_PREFIX = "VX: Info => ";
    static constexpr std::string_view WARNING_PREFIX = "VX: Warning => ";
    static constexpr std::string_view ERROR_PREFIX = "VX: Error => ";

    // Plain log: the info prefix and the message.
    static void Info(std::string_view message);
    static void Info(const char* message) { Info(Part(message)); }
    static void Info(std::span<const std::string_view> messages);
    // Plain log (not the warning log): the warning prefix and the message.
    static void Warning(std::string_view message);
    static void Warning(const char* message) { Warning(Part(message)); }
    static void Warning(std::span<const std::string_view> messages);
    // Error log: the error prefix and the message; crash reporter's log: the bare message.
    static void Error(std::string_view message);
    static void Error(const char* message) { Error(Part(message)); }
    static void Error(std::span<const std::string_view> messages);
    // Exception log: the exception; then each extra text to the plain log and right after to the
    // crash reporter's log; last, the exception as a non-fatal report.
    static void Exception(const std::exception& exception, std::span<const std::string_view> extradata = {});
    // As Exception, without the extra texts in the plain log.
    static void SilentException(const std::exception& exception,
                                std::span<const std::string_view> extradata = {});

    template <class... Parts>
    requires(sizeof...(Parts) >= 2) static void Info(const Parts&... parts)
    {
        std::array<std::string_view, sizeof...(Parts)> views{Part(parts)...};
        Info(std::span<const std::string_view>(views));
    }
    template <class... Parts>
    requires(sizeof...(Parts) >= 2) static void Warning(const Parts&... parts)
    {
        std::array<std::string_view, sizeof...(Parts)> views{Part(parts)...};
        Warning(std::span<const std::string_view>(views));
    }
    template <class... Parts>
    requires(sizeof...(Parts) >= 2) static void Error(const Parts&... parts)
    {
        std::array<std::string_view, sizeof...(Parts)> views{Part(parts)...};
        Error(std::span<const std::string_view>(views));
    }
    template <class... Parts>
    requires(sizeof...(Parts) >= 1) static void Exception(const std::exception& exception,
                                                          const Parts&... extradata)
    {
        std::array<std::string_view, sizeof...(Parts)> views{Part(extradata)...};
        Exception(exception, std::span<const std::string_view>(views));
    }
    template <class... Parts>
    requires(sizeof...(Parts) >= 1) static void SilentException(const std::exception& exception,
                                                                const Parts&... extradata)
    {
        std::array<std::string_view, sizeof...(Parts)> views{Part(extradata)...};
        SilentException(exception, std::span<const std::string_view>(views));
    }

    static std::string GetInfo(std::string_view message);
    static std::string GetInfo(const char* message) { return GetInfo(Part(message)); }
    static std::string GetWarning(std::string_view message);
    static std::string GetWarning(const char* message) { return GetWarning(Part(message)); }
    static std::string GetError(std::string_view message);
    static std::string GetError(const char* message) { return GetError(Part(message)); }
    // The parts that are neither null nor empty, joined in order without separators.
    static std::string GetMessage(std::span<const std::string_view> messages);
    static std::string GetMessage(std::initializer_list<std::string_view> messages)
    {
        return GetMessage(std::span<const std::string_view>(messages.begin(), messages.size()));
    }

private:
    static std::string_view Part(std::nullptr_t) { return {}; }
    static std::string_view Part(const char* text)
    {
        return text != nullptr ? std::string_view(text) : std::string_view();
    }
    static std::string_view Part(std::string_view text) { return text; }
    static std::string_view Part(const std::string& text) { return text; }
};

} // namespace Vexmoor
