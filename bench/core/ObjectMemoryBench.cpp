// Memory of one live game object with its transform and one behaviour: heap bytes in use (as the
// allocator reports them, its own bookkeeping included) and heap allocations, per object.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

namespace {

class OneBehaviour : public engine::Behaviour
{
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_GameObjectMemory(benchmark::State& state)
{
    engine::testing::Harness h;
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> objects;
    objects.reserve(static_cast<std::size_t>(count));
    // The world's object table grows by rehashing: size it first so that it is not counted.
    for (int i = 0; i < count; ++i)
        objects.push_back(engine::GameObject::Create("b"));
    for (engine::GameObject* object : objects)
        engine::DestroyImmediate(object);
    objects.clear();

    double bytes = 0.0;
    double allocations = 0.0;
    for (auto _ : state) {
        std::size_t heapBefore = HeapInUse();
        std::uint64_t allocationsBefore = vexbench::AllocationCount();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object = engine::GameObject::Create("b");
            object->AddComponent<OneBehaviour>();
            objects.push_back(object);
        }
        bytes = static_cast<double>(HeapInUse() - heapBefore) / count;
        allocations = static_cast<double>(vexbench::AllocationCount() - allocationsBefore) / count;
        state.PauseTiming();
        for (engine::GameObject* object : objects)
            engine::DestroyImmediate(object);
        objects.clear();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = bytes;
    state.counters["allocs_per_object"] = allocations;
}
BENCHMARK(BM_GameObjectMemory)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
