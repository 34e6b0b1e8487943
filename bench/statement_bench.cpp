// The statement screen's F2 on the most candidates the set search takes: 40 unmarked
// entries and a difference no set of them makes (the search's longest case), and one
// that only the whole set of 40 makes.
#include "difference_finder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::vector<StatementEntry> forty_unmarked() {
    std::mt19937 random(40);
    std::vector<StatementEntry> entries;
    for (SlotRef s = 1; s <= static_cast<SlotRef>(SET_SEARCH_MOST); ++s)
        entries.push_back({s, -static_cast<int64_t>(1000 + random() % 900000), false, true});
    return entries;
}

void FindDifferenceNoSet(benchmark::State& state) {
    std::vector<StatementEntry> entries = forty_unmarked();
    for (auto _ : state) benchmark::DoNotOptimize(find_difference(entries, 1));
}
BENCHMARK(FindDifferenceNoSet)->Unit(benchmark::kMillisecond);

void FindDifferenceAllForty(benchmark::State& state) {
    std::vector<StatementEntry> entries = forty_unmarked();
    int64_t all = 0;
    for (const StatementEntry& e : entries) all += e.amount;
    for (auto _ : state) benchmark::DoNotOptimize(find_difference(entries, all));
}
BENCHMARK(FindDifferenceAllForty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
