// The grid's selection model on n intervals, n from 1,000 to 100,000: building a set by
// union, cutting n intervals out of it, and the same for row blocks in the selection map.
// The complexity fit shows how the cost grows with n; it must be no faster than n log n.
// "per_item" is the time per interval or block.
//
// The intervals are random (fixed seed): starts spread over ten times n values, lengths 1
// to 8, so that some touch or overlap and are merged and some stay apart. They are applied
// in random order, and again sorted by their first row: in random order every step lands in a
// part of the tree that is no longer in the processor's caches once n passes some ten
// thousand, which makes the time per step grow faster than log n there; in ascending order
// the steps stay near each other and show the algorithm's own growth.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "controls/SelectionMap.h"

namespace {

struct Block {
    Ctrl::Interval rows;
    Ctrl::Interval columns;
};

std::vector<Block> RandomBlocks(std::size_t n, unsigned seed, bool ascending)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> start(0, static_cast<uint32_t>(10 * n));
    std::uniform_int_distribution<uint32_t> length(0, 7);
    std::uniform_int_distribution<uint32_t> column(0, 15);
    std::vector<Block> blocks(n);
    for (Block& block : blocks) {
        const uint32_t first = start(random);
        block.rows = Ctrl::Interval(first, first + length(random));
        const uint32_t c = column(random);
        block.columns = Ctrl::Interval(c, c + length(random) % 4);
    }
    if (ascending)
        std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.rows.first < b.rows.first; });
    return blocks;
}

void Finish(benchmark::State& state)
{
    state.SetComplexityN(state.range(0));
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void Apply(Ctrl::IntervalSet& set, const Block& block, bool add)
{
    if (add)
        set.Insert(block.rows);
    else
        set.Erase(block.rows);
}

void Apply(Ctrl::SelectionMap& map, const Block& b, bool add)
{
    if (add)
        map.AddBlock(b.rows.first, b.rows.last, b.columns.first, b.columns.last);
    else
        map.RemoveBlock(b.rows.first, b.rows.last, b.columns.first, b.columns.last);
}

// Timed: n blocks added to an empty model.
template <class Model>
void Add(benchmark::State& state, bool ascending)
{
    const auto blocks = RandomBlocks(static_cast<std::size_t>(state.range(0)), 1, ascending);
    for (auto _ : state) {
        Model model;
        for (const Block& block : blocks)
            Apply(model, block, true);
        benchmark::DoNotOptimize(model.GetCount());
    }
    Finish(state);
}

// Timed: n other blocks removed from a model holding n blocks.
template <class Model>
void Remove(benchmark::State& state, bool ascending)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto added = RandomBlocks(n, 1, ascending);
    const auto removed = RandomBlocks(n, 2, ascending);
    for (auto _ : state) {
        state.PauseTiming();
        Model model;
        for (const Block& block : added)
            Apply(model, block, true);
        state.ResumeTiming();
        for (const Block& block : removed)
            Apply(model, block, false);
        benchmark::DoNotOptimize(model.GetCount());
    }
    Finish(state);
}

void IntervalSetUnion(benchmark::State& state, bool ascending) { Add<Ctrl::IntervalSet>(state, ascending); }
void IntervalSetDifference(benchmark::State& state, bool ascending) { Remove<Ctrl::IntervalSet>(state, ascending); }
void SelectionMapAdd(benchmark::State& state, bool ascending) { Add<Ctrl::SelectionMap>(state, ascending); }
void SelectionMapRemove(benchmark::State& state, bool ascending) { Remove<Ctrl::SelectionMap>(state, ascending); }

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {1000, 3000, 10000, 30000, 100000})
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond)->Complexity();
}

BENCHMARK_CAPTURE(IntervalSetUnion, random, false)->Apply(Sizes);
BENCHMARK_CAPTURE(IntervalSetUnion, ascending, true)->Apply(Sizes);
BENCHMARK_CAPTURE(IntervalSetDifference, random, false)->Apply(Sizes);
BENCHMARK_CAPTURE(IntervalSetDifference, ascending, true)->Apply(Sizes);
BENCHMARK_CAPTURE(SelectionMapAdd, random, false)->Apply(Sizes);
BENCHMARK_CAPTURE(SelectionMapAdd, ascending, true)->Apply(Sizes);
BENCHMARK_CAPTURE(SelectionMapRemove, random, false)->Apply(Sizes);
BENCHMARK_CAPTURE(SelectionMapRemove, ascending, true)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
