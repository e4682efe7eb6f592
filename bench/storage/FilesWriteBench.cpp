// The cost of one crash-safe save write as its folder fills up: every write first looks through the
// folder for stale temporaries of killed writes. Baseline: the same 64 KiB write into a folder that
// holds nothing else; the ratio against it is the cost of the look-through.

#include "engine/storage/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

constexpr std::size_t SAVE_SIZE = 64 * 1024;

class BenchFolder
{
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmoor-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// state.range(0): how many other files the folder holds (other slots, logs, a live writer's temporary).
void BM_WriteSave(benchmark::State& state)
{
    const BenchFolder folder;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        std::ofstream(folder.path() / ("slot-" + std::to_string(i) + ".qsave")) << "x";
    const std::string save(SAVE_SIZE, 's');
    for (auto _ : state)
        engine::Files::WriteAllText(folder.path() / "vx-auto-save-slot-01.qsave", save);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(SAVE_SIZE));
}
BENCHMARK(BM_WriteSave)->Arg(0)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace
