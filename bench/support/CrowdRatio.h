#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace vexbench {

// Reports as the console does, then prints for each benchmark run at the sizes 100 and 200 the least
// CPU time per iteration of each size over its runs and cost(200) / cost(100) against the goal of 2.1:
// on a shared machine other work only ever adds time, so the least is the closest to the code's own
// cost. `members` names what the sizes count ("characters", "zombies"); a positive `goal100` (in the
// benchmark's time unit) is printed beside the cost of 100.
class CrowdRatioReporter : public benchmark::ConsoleReporter
{
public:
    CrowdRatioReporter(std::string members, double goal100 = 0.0);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string m_members;
    double m_goal100;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_times;
};

// The pairs of alternating runs a crowd benchmark makes: VEX_BENCH_PAIRS (at least 1; one under
// callgrind), else 5.
int RunPairs();

// The whole main of a benchmark of the game: content from the source folder, jobs on the calling thread,
// the command line read, then `beforeRun` (when given) and the benchmarks run through the reporter (the
// console's when null). Answers the process's exit status.
int RunGameBenchmarks(int argc, char** argv, const char* sourceDir,
                      benchmark::BenchmarkReporter* reporter = nullptr,
                      const std::function<void()>& beforeRun = {});

// The whole main of a crowd benchmark: the heap on large pages as the game has it, then RunGameBenchmarks
// through the reporter (a CrowdRatioReporter, or another one that prints its own ratio).
int RunCrowdBenchmarks(int argc, char** argv, const char* sourceDir, benchmark::BenchmarkReporter& reporter);

} // namespace vexbench
