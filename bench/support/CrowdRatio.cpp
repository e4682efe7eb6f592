/*
 * Runs the game's benchmarks and compares the cost of a crowd of 100 with one of 200.
 * RunGameBenchmarks prepares the process and starts the library, which hands finished runs to
 * ReportRuns and calls Finalize at the end; m_times carries the CPU times from the one to the
 * other.
 */
#include "CrowdRatio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/HeapPages.h"
#include "engine/jobs/JobScheduler.h"

namespace vexbench {

CrowdRatioReporter::CrowdRatioReporter(std::string members, double goal100)
    : m_members(std::move(members)), m_goal100(goal100)
{
}

void CrowdRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    // With repetitions on, aggregates such as the mean arrive here too; only measured runs are
    // kept, under their argument text.
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration)
            m_times[run.run_name.function_name][run.run_name.args].push_back(run.GetAdjustedCPUTime());
}

void CrowdRatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    for (auto& [name, sizes] : m_times) {
        // Indexing adds an empty list for a size that did not run, which the check below skips.
        const std::vector<double>& small = sizes["100"];
        const std::vector<double>& large = sizes["200"];
        if (small.empty() || large.empty()) continue;
        const double least100 = *std::min_element(small.begin(), small.end());
        const double least200 = *std::min_element(large.begin(), large.end());
        if (least100 <= 0.0) continue;
        std::printf("%s: least CPU per frame: 100 %s %.3f ms", name.c_str(), m_members.c_str(), least100);
        if (m_goal100 > 0.0) std::printf(" (goal <= %.2f)", m_goal100);
        std::printf(", 200 %s %.3f ms; cost(200) / cost(100) = %.2f (goal <= 2.10)\n", m_members.c_str(),
                    least200, least200 / least100);
    }
}

int RunPairs()
{
    // atoi gives 0 for text that is no number, so "abc" means 1 pair, not 5.
    const char* pairs = std::getenv("VEX_BENCH_PAIRS");
    return pairs != nullptr ? std::max(1, std::atoi(pairs)) : 5;
}

int RunGameBenchmarks(int argc, char** argv, const char* sourceDir, benchmark::BenchmarkReporter* reporter,
                      const std::function<void()>& beforeRun)
{
    // The last 0 lets a value already in the environment win over sourceDir.
    setenv("VEX_SOURCE_DIR", sourceDir, 0);
    engine::JobScheduler::Instance().SetSingleThreaded(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (beforeRun) beforeRun();
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

int RunCrowdBenchmarks(int argc, char** argv, const char* sourceDir, benchmark::BenchmarkReporter& reporter)
{
    // On the heap the game runs on.
    engine::UseLargeHeapPages();
    return RunGameBenchmarks(argc, argv, sourceDir, &reporter);
}

} // namespace vexbench
