/*
 * Sends each line, under one mutex, to stderr, then to the file of its kind, then to the
 * registered sinks. The Debug functions take the lock on the single shared LogState; the helpers
 * above them expect it to be held already. Files open lazily, and a failure to make the folder,
 * open a file or write closes them all and clears the folder, so later lines skip the file step
 * until SetLogFolder is called again.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <typeinfo>
#include <vector>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "engine/core/TypeName.h"

namespace engine {

namespace {
// Sizes the files array, which is indexed by the numeric value of LogType, so a new kind needs a
// larger count and another -1 initialiser.
constexpr std::size_t LOG_TYPES = 4;

struct LogState
{
    std::mutex mutex;
    // Not owned: a sink must be removed before it is destroyed.
    std::vector<ILogSink*> sinks;
    bool console = true;
    std::filesystem::path folder;
    // Why the folder could not be made, when it could not: the files' first line says so.
    std::string folderError;
    // One file per kind, opened at its first line and kept open while the folder is set (-1: not yet).
    std::array<int, LOG_TYPES> files{-1, -1, -1, -1};
};

LogState& State()
{
    // Built on first use, so logging also works from the static initialisers of other source
    // files.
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

void PrintToConsole(LogType type, std::string_view message)
{
    const char* label = type == LogType::Log ? "" : type == LogType::Warning ? "warning: " : "error: ";
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", label, static_cast<int>(message.size()), message.data());
}

void CloseFiles(LogState& state)
{
    for (int& fd : state.files) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// 0, or the errno of the failed write.
int WriteLine(int fd, std::string_view message)
{
    char newline = '\n';
    // Gathers the text and its newline into one call, so the line needs no joined copy and is
    // normally appended in one piece.
    iovec parts[2] = {{const_cast<char*>(message.data()), message.size()}, {&newline, 1}};
    std::size_t left = message.size() + 1;
    int count = 2;
    iovec* part = parts;
    while (left > 0) {
        const ssize_t written = ::writev(fd, part, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        left -= static_cast<std::size_t>(written);
        // Steps past what a short write took. For "hello", 6 bytes with the newline, a result of 3
        // leaves the first part at "lo" and the second untouched; a result of 5 drops the first
        // part and leaves only the newline. An empty message has a first part of length 0, which
        // is passed over with a step of 0.
        for (std::size_t done = static_cast<std::size_t>(written); done > 0 && count > 0;) {
            const std::size_t step = std::min(done, part->iov_len);
            part->iov_base = static_cast<char*>(part->iov_base) + step;
            part->iov_len -= step;
            done -= step;
            if (part->iov_len == 0) {
                ++part;
                --count;
            }
        }
    }
    return 0;
}

void TurnFilesOff(LogState& state, const std::string& warning)
{
    CloseFiles(state);
    // An empty folder is what makes Write skip the files from now on.
    state.folder.clear();
    state.folderError.clear();
    // Printed directly rather than through Debug::Write, which would lock the mutex this thread
    // already holds.
    if (state.console) PrintToConsole(LogType::Warning, warning);
    for (ILogSink* sink : state.sinks)
        sink->Write(LogType::Warning, warning);
}

// A log file that cannot be written (a read-only or full data folder) turns the files off for good,
// with one warning to the console and the sinks: retrying would fail again on every line.
void WriteToFile(LogState& state, LogType type, std::string_view message)
{
    const std::size_t index = static_cast<std::size_t>(type);
    // A folder error kept by SetLogFolder is reported here, at the first line written, and not
    // when the folder is set.
    if (!state.folderError.empty()) {
        TurnFilesOff(state, "log files are off: cannot make the folder " + state.folder.string() + ": " +
                                state.folderError);
        return;
    }
    int error = 0;
    if (state.files[index] < 0) {
        const std::filesystem::path file = state.folder / FileName(type);
        // Appends to an existing file, so earlier runs' lines are kept; O_CLOEXEC keeps the
        // descriptor out of programs the process executes.
        state.files[index] = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (state.files[index] < 0) error = errno;
    }
    if (error == 0) error = WriteLine(state.files[index], message);
    if (error == 0) return;

    TurnFilesOff(state, "log files are off: cannot write " + (state.folder / FileName(type)).string() + ": " +
                            std::strerror(error));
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
    if (state.console) PrintToConsole(type, message);
    // May turn the files off and warn the sinks at once, in which case they receive that warning
    // before the line that caused it.
    if (!state.folder.empty()) WriteToFile(state, type, message);
    // The mutex is not recursive and is still held here, so a sink must not call back into Debug.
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
    // typeid on the reference gives the thrown object's dynamic type, so a derived exception is
    // named as itself and not as std::exception.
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
    // A sink added twice receives each line twice; RemoveSink takes out all its entries at once.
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
    // Closes the old folder's files first; otherwise their open descriptors would keep receiving
    // lines meant for the new folder.
    CloseFiles(state);
    state.folder = folder;
    state.folderError.clear();
    if (!folder.empty()) {
        std::error_code error;
        // The error_code overload reports failure without throwing, so setting a bad folder does
        // not interrupt the caller.
        std::filesystem::create_directories(folder, error);
        if (error) state.folderError = error.message();
    }
}

} // namespace engine
