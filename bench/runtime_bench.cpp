// One runtime frame over 1,000 objects with one frame hook each, against a
// plain loop of 1,000 virtual calls doing the same work.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "plain_objects.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace {

constexpr int OBJECT_COUNT = 1000;

// Each object carries one of these, so a runtime frame makes 1,000 Update calls. DoNotOptimize
// keeps the compiler from dropping the increment.
class Counter : public Engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(++m_Ticks); }

private:
    int m_Ticks = 0;
};

// options.clock points at this object's own clock member, so an instance must stay where it was
// built.
struct QuietRuntime {
    QuietRuntime()
    {
        Engine::Log::SetConsoleEnabled(false);
        options.clock = &clock;
        runtime = std::make_unique<Engine::Runtime>(options);
    }
    void Step()
    {
        // Time moves by a fixed 1/60 s before each frame, however long the frame really took, so
        // every iteration sees the same time step.
        clock.Advance(1.0 / 60);
        runtime->Step();
    }
    // Declared before runtime, so it is destroyed after the runtime that was given its address.
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    std::unique_ptr<Engine::Runtime> runtime;
};

void RuntimeFrame(benchmark::State& state)
{
    QuietRuntime world;
    for (int i = 0; i < OBJECT_COUNT; ++i)
        world.runtime->CreateObject("object").AddComponent<Counter>();
    world.Step(); // first frames
    for (auto _ : state)
        world.Step();
    // Counts 1,000 items per iteration, as PlainVirtualLoop does, so the two items-per-second
    // figures compare directly.
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}

void EmptyRuntimeFrame(benchmark::State& state)
{
    QuietRuntime world;
    for (auto _ : state)
        world.Step();
}

void PlainVirtualLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < OBJECT_COUNT; ++i)
        objects.push_back(MakePlainCounter());
    for (auto _ : state)
        for (auto& object : objects)
            object->Update();
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}

BENCHMARK(EmptyRuntimeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(RuntimeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
