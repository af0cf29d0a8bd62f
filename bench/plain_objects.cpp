/*
 * Counts Update calls behind PlainBase; the counter's type stays local, so MakePlainCounter is its
 * only source.
 */
#include "plain_objects.h"

#include <benchmark/benchmark.h>

namespace {
struct PlainCounter final : PlainBase {
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};
} // namespace

std::unique_ptr<PlainBase> MakePlainCounter()
{
    return std::make_unique<PlainCounter>();
}
