// Cost of the animation step: 200 animators of four layers, each layer cycling through three states
// by exit-time transitions, with a state behaviour and a clip event on every state, a float
// parameter set every frame and a root-motion receiver. The baseline runs the same animators
// without behaviours and events. Reports nanoseconds per animator per frame and heap allocations
// per frame (steady state: none expected).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace {
}

namespace {

using namespace engine;

constexpr int ANIMATORS = 200;
constexpr int LAYERS = 4;
// Hashed once at start-up, so the per-frame SetFloat calls pass an id and no string.
const std::int32_t SPEED_ID = StringToHash("speed");

// Gives each state update a small amount of work. The cast drops the fraction of the normalized
// time, so 2.7 is stored as 2 whole loops.
class LoopCounter : public StateMachineBehaviour
{
public:
    int updates = 0;
    int loops = 0;
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override
    {
        ++updates;
        loops = static_cast<int>(info.normalizedTime);
    }
};

// Must sit on the same object as the Animator, since OnAnimatorMove uses the result of
// GetComponent without a null check. Tick is reached by its registered name, from the clip events
// that only the busy controller has.
class Receiver : public Behaviour
{
public:
    int ticks = 0;
    float moved = 0.0f;
    void Tick() { ++ticks; }
    void OnAnimatorMove() override { moved += GetComponent<Animator>()->deltaPosition().z; }
};

std::unique_ptr<AnimatorController> MakeController(bool withBehaviours)
{
    auto controller = std::make_unique<AnimatorController>();
    controller->SetName(withBehaviours ? "Busy" : "Plain");
    AnimatorControllerParameter speed;
    speed.name = "speed";
    speed.defaultFloat = 1.0f;
    controller->parameters = {speed};
    for (int l = 0; l < LAYERS; ++l) {
        AnimatorControllerLayer layer;
        layer.name = "Layer" + std::to_string(l);
        for (int s = 0; s < 3; ++s) {
            AnimatorState state;
            state.name = "S" + std::to_string(s);
            state.speedParameter = "speed";
            // Lengths differ by state and layer so that the layers do not switch in step: layer 0
            // has clips of 0.3, 0.4 and 0.5 s, layer 3 of 0.6, 0.7 and 0.8 s.
            state.clip.length = 0.3f + 0.1f * static_cast<float>(s + l);
            state.clip.loop = true;
            state.clip.rootMotionVelocity = Vector3(0.0f, 0.0f, 1.0f);
            AnimatorStateTransition next;
            // The remainder closes the ring (S0, S1, S2, then S0 again), so no layer comes to rest
            // in a last state however long the run is.
            next.destination = "S" + std::to_string((s + 1) % 3);
            next.hasExitTime = true;
            next.exitTime = 2.0f;
            next.duration = 0.1f;
            state.transitions = {next};
            if (withBehaviours) {
                AnimationEvent tick;
                tick.time = 0.5f;
                tick.functionName = "Tick";
                state.clip.events = {tick};
                // The name has to match the one RunAnimators registers before it calls
                // MakeController; the same holds for the event's "Tick".
                state.behaviours = {AnimatorBehaviourEntry{"LoopCounter", nullptr}};
            }
            layer.stateMachine.states.push_back(state);
        }
        controller->layers.push_back(layer);
    }
    // Comes after all layers are filled, because transitions name their destination: S0 refers to
    // S1 before S1 has been added.
    controller->Build();
    return controller;
}

void RunAnimators(benchmark::State& state, bool withBehaviours)
{
    // The registries are global and the benchmark library may call this function several times per
    // process, so these registrations have to bear being repeated.
    RegisterAnimationTypes(TypeRegistry::Global());
    StateMachineBehaviourRegistry::Global().Register<LoopCounter>("LoopCounter");
    TypeRegistry::Global().RegisterMethod<Receiver>("Tick", &Receiver::Tick);
    testing::Harness h;
    std::unique_ptr<AnimatorController> controller = MakeController(withBehaviours);
    std::vector<Animator*> animators;
    for (int i = 0; i < ANIMATORS; ++i) {
        GameObject* object = GameObject::Create("Zombie");
        Animator* animator = object->AddComponent<Animator>();
        animator->SetController(controller.get());
        object->AddComponent<Receiver>();
        animators.push_back(animator);
    }
    // Stepped directly instead of through the harness, so the timed loop holds the animation step
    // and the parameter writes, not a whole engine frame.
    AnimationSystem& system = h.runtime().Get<AnimationSystem>();
    for (int i = 0; i < 200; ++i) // warm-up: every state entered, every transition taken
        system.OnAnimate(0.02f);

    // Read after set-up and warm-up, which keeps their allocations out of the per-frame figure.
    std::uint64_t before = vexbench::AllocationCount();
    std::int64_t frames = 0;
    float speed = 1.0f;
    for (auto _ : state) {
        // Climbs by 0.01 a frame until it passes 1.5, then drops to 0.8, so every frame writes a
        // changed value to the parameter that drives the states' speed.
        speed = speed > 1.5f ? 0.8f : speed + 0.01f;
        for (Animator* animator : animators)
            animator->SetFloat(SPEED_ID, speed);
        system.OnAnimate(0.02f);
        ++frames;
    }
    std::uint64_t allocations = vexbench::AllocationCount() - before;
    // Rate plus invert yields elapsed time divided by animator-frames, in seconds: 1000 frames
    // taking 0.2 s give 0.2 / 200000, or 1 microsecond.
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(frames) * ANIMATORS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    benchmark::DoNotOptimize(animators.front()->GetCurrentAnimatorStateInfo(0));
}

void BM_AnimatorsWithBehavioursAndEvents(benchmark::State& state)
{
    RunAnimators(state, true);
}
BENCHMARK(BM_AnimatorsWithBehavioursAndEvents)->Unit(benchmark::kMicrosecond);

// Baseline in the same run: the same state machines without behaviours and events.
void BM_AnimatorsPlain(benchmark::State& state)
{
    // Receivers stay attached here too, so root motion is paid in both runs and the difference
    // between them is the cost of behaviours and events.
    RunAnimators(state, false);
}
BENCHMARK(BM_AnimatorsPlain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
