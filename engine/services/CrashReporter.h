#pragma once

#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A non-fatal exception report: the exception's demangled type and its message.
struct ExceptionReport
{
    std::string type;
    std::string message;
};

// Local stand-in for the crash-reporting service: log lines and non-fatal exception reports, kept in
// memory (for tests) and appended, one JSON object a line, to "crash-reports.jsonl" in the data folder:
// {"log":"<line>"} or {"exception":{"type":"<type>","message":"<what>"}}. Callable from any thread.
// A report that cannot be written to the file stays in memory and the failure goes to the error log.
class CrashReporter
{
public:
    static constexpr const char* FILE_NAME = "crash-reports.jsonl";

    explicit CrashReporter(std::filesystem::path dataFolder);

    void Log(std::string_view line);
    void RecordException(const std::exception& exception);

    std::vector<std::string> logLines() const;
    std::vector<ExceptionReport> exceptionReports() const;
    const std::filesystem::path& filePath() const { return m_filePath; }

private:
    void Append(const std::string& jsonLine);

    std::filesystem::path m_filePath;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_logLines;
    std::vector<ExceptionReport> m_exceptionReports;
};

} // namespace engine
