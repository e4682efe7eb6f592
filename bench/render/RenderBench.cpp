// Cost of the render system's share of a steady-state frame: looping particle systems simulated at the
// animation step, and mesh renderers tested against the main camera at the layout step.
// Reports nanoseconds per frame and heap allocations per frame (expected 0).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace {
}

namespace {

void BM_RenderFrame(benchmark::State& state)
{
    const int systems = static_cast<int>(state.range(0));
    const int renderers = static_cast<int>(state.range(1));
    engine::testing::Harness h;
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();

    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    for (int i = 0; i < renderers; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Prop");
        // Half in front of the camera, half behind it.
        object->transform()->SetPosition(
            engine::Vector3(static_cast<float>(i % 20), 0.0f, i % 2 == 0 ? 10.0f : -10.0f));
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
        object->AddComponent<engine::MeshRenderer>();
    }
    for (int i = 0; i < systems; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Smoke");
        object->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, 5.0f));
        auto* system = object->AddComponent<engine::ParticleSystem>();
        system->main().startLifetime = 1.0f;
        system->emission().rateOverTime = 20.0f;
        system->Play();
    }
    h.Steps(100); // fill the particle pools to their steady size

    std::uint64_t allocationsBefore = vexbench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        h.Step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(vexbench::AllocationCount() - allocationsBefore) / static_cast<double>(frames);
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_RenderFrame)->Args({50, 500})->Args({200, 2000})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
