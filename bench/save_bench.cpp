// Loading and saving a large account: 9,999 current entries, and a save that moves
// 5,000 cleared entries across three years into year files holding 10,000 records
// each. The size argument scales every count (1 as given, 2 doubled).
#include "account_files.h"
#include "account_fixture.h"
#include "headless.h"
#include "reconcile.h"
#include "register_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct Sizes {
    int current, cleared, stored;
};

Sizes sizes_for(int scale) { return {9999 * scale, 5000 * scale, 10000 * scale}; }

// Dates spread evenly over the three years 1986-1988, so new entries fall among the
// stored ones and every merge displaces records.
PackedDate spread_date(int i, int count) {
    long day = static_cast<long>(i) * 3 * 336 / count;
    return date_of(1986 + static_cast<int>(day / 336), static_cast<int>(day % 336) / 28 + 1, 1 + static_cast<int>(day % 28));
}

void write_large_account(const TempDrive& drive, const Sizes& s) {
    Amount reconciled = 0;
    for (int y = 0; y < 3; ++y) {
        std::vector<EntryRecord> stored;
        for (int i = 0; i < s.stored; ++i)
            stored.push_back(make_entry(spread_date(y * s.stored + i, 3 * s.stored), FLAG_CREDIT | FLAG_CLEARED, 0, "STORED", 1));
        put_year_file(drive, "BIG", 1986 + y, ACCOUNT_CHECKING, reconciled, stored);
        reconciled += s.stored;
    }
    std::vector<EntryRecord> current;
    for (int i = 0; i < s.current; ++i)
        current.push_back(make_entry(spread_date(i, s.current), i % 2 ? FLAG_CREDIT : FLAG_DEBIT_ITEM,
                                     static_cast<int16_t>(i % 100), "ENTRY", i % 2 ? 100 : -100));
    put_current_file(drive, "BIG", AccountHeader{1, 0, 0, 0, reconciled, 1986, 1988, date_of(1986, 1, 1)}, current);
}

unsigned slots_for(const Sizes& s) { return static_cast<unsigned>(s.current + 2); }

void BM_LoadAccount(benchmark::State& state) {
    Sizes s = sizes_for(static_cast<int>(state.range(0)));
    TempDrive drive;
    write_large_account(drive, s);
    for (auto _ : state) benchmark::DoNotOptimize(open_test_account("BIG", 0, 0, 1986, slots_for(s)));
    state.counters["entries"] = s.current;
}

// Marks every other entry cleared until the cleared count is reached.
void mark_half(const Sizes& s) {
    int marked = 0;
    for (int slot = 1; slot < ledrik_state.reg.next_slot && marked < s.cleared; slot += 2, ++marked) mark_cleared(slot);
}

void BM_SaveWithReconciliation(benchmark::State& state) {
    Sizes s = sizes_for(static_cast<int>(state.range(0)));
    TempDrive drive;
    write_large_account(drive, s);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> before;
    for (const std::string& name : file_names(drive)) before.emplace_back(name, *file_bytes(drive, name));
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [name, bytes] : before) put_file(drive, name, bytes);
        open_test_account("BIG", 0, 0, 1986, slots_for(s));
        mark_half(s);
        scr_reset();
        state.ResumeTiming();
        ProgramEnd end = run_program([] { save_account(ledrik_state.reg.next_slot); });
        if (end.kind != ProgramEnd::Kind::normal) state.SkipWithError("save failed");
    }
    state.counters["cleared"] = s.cleared;
}

// The reconciliation pass alone, in memory: the merge without the file writes.
void BM_ReconcileInMemory(benchmark::State& state) {
    Sizes s = sizes_for(static_cast<int>(state.range(0)));
    TempDrive drive;
    write_large_account(drive, s);
    for (auto _ : state) {
        state.PauseTiming();
        open_test_account("BIG", 0, 0, 1986, slots_for(s));
        mark_half(s);
        SaveWork work;
        state.ResumeTiming();
        reconcile_cleared_entries(work, ledrik_state.reg.next_slot);
        benchmark::DoNotOptimize(work.files.size());
    }
}

}  // namespace

BENCHMARK(BM_LoadAccount)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithReconciliation)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReconcileInMemory)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
