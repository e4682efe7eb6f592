/*
 * Records log lines and exception reports in two separate lists and writes both kinds to one file.
 * Each entry is built before the mutex is taken, then stored and appended under it, so the file
 * shows how the two kinds interleaved.
 */
#include "engine/services/CrashReporter.h"

#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/storage/Files.h"

namespace engine {

CrashReporter::CrashReporter(std::filesystem::path dataFolder) : m_filePath(std::move(dataFolder) / FILE_NAME)
{
}

void CrashReporter::Log(std::string_view line)
{
    nlohmann::ordered_json entry;
    entry["log"] = std::string(line);
    std::lock_guard lock(m_mutex);
    m_logLines.emplace_back(line);
    Append(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void CrashReporter::RecordException(const std::exception& exception)
{
    // typeid on a polymorphic reference gives the dynamic type, so a std::runtime_error passed as
    // std::exception is reported as itself.
    ExceptionReport report{DemangledName(typeid(exception)), exception.what()};
    nlohmann::ordered_json entry;
    entry["exception"] = {{"type", report.type}, {"message", report.message}};
    std::lock_guard lock(m_mutex);
    m_exceptionReports.push_back(std::move(report));
    Append(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> CrashReporter::logLines() const
{
    std::lock_guard lock(m_mutex);
    return m_logLines;
}

std::vector<ExceptionReport> CrashReporter::exceptionReports() const
{
    std::lock_guard lock(m_mutex);
    return m_exceptionReports;
}

// Callers hold m_mutex, which is not recursive, so this must not lock it again.
void CrashReporter::Append(const std::string& jsonLine)
{
    try {
        Files::AppendLine(m_filePath, jsonLine);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("crash reporter: ") + error.what());
    }
}

} // namespace engine
