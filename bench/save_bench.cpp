// Loading and saving a large account: 9,999 current entries, and a save that moves
// 5,000 cleared entries across three years into year files holding 10,000 records
// each. The size argument scales every count in quarters (4 as given, 8 doubled).
// Then F4 of a full year file: one early entry marked, so that the merge displaces
// nearly every stored record, against the same save with nothing marked. And the same
// merge with every entry of one date, so that each displaced record goes back into
// one long run of that date.
#include "account_files.h"
#include "account_fixture.h"
#include "headless.h"
#include "reconcile.h"
#include "register_list.h"
#include "save.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct Sizes {
    int current, cleared, stored;
};

Sizes sizes_for(int quarters) { return {9999 * quarters / 4, 5000 * quarters / 4, 10000 * quarters / 4}; }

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
    LedrikState ledrik;
    write_large_account(drive, s);
    for (auto _ : state) benchmark::DoNotOptimize(open_test_account(ledrik, "BIG", 0, 0, 1986, slots_for(s)));
    state.counters["entries"] = s.current;
}

// Marks every other entry cleared until the cleared count is reached.
void mark_half(LedrikState& ledrik, const Sizes& s) {
    int marked = 0;
    for (int slot = 1; slot < ledrik.reg.next_slot && marked < s.cleared; slot += 2, ++marked) mark_cleared(ledrik, slot);
}

void BM_SaveWithReconciliation(benchmark::State& state) {
    Sizes s = sizes_for(static_cast<int>(state.range(0)));
    TempDrive drive;
    LedrikState ledrik;
    write_large_account(drive, s);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> before;
    for (const std::string& name : file_names(drive)) before.emplace_back(name, *file_bytes(drive, name));
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [name, bytes] : before) put_file(drive, name, bytes);
        open_test_account(ledrik, "BIG", 0, 0, 1986, slots_for(s));
        mark_half(ledrik, s);
        scr_reset();
        state.ResumeTiming();
        ProgramEnd end = run_program([&] { save_account(ledrik, ledrik.reg.next_slot); });
        if (end.kind != ProgramEnd::Kind::normal) state.SkipWithError("save failed");
    }
    state.counters["cleared"] = s.cleared;
}

// The reconciliation pass alone, in memory: the merge without the file writes.
void BM_ReconcileInMemory(benchmark::State& state) {
    Sizes s = sizes_for(static_cast<int>(state.range(0)));
    TempDrive drive;
    LedrikState ledrik;
    write_large_account(drive, s);
    for (auto _ : state) {
        state.PauseTiming();
        open_test_account(ledrik, "BIG", 0, 0, 1986, slots_for(s));
        mark_half(ledrik, s);
        SaveWork work;
        state.ResumeTiming();
        reconcile_cleared_entries(ledrik, work, ledrik.reg.next_slot);
        benchmark::DoNotOptimize(work.files.size());
    }
}

constexpr int FULL_YEAR_ENTRIES = 32766;
constexpr int LATER_ENTRIES = 9997;

// A year file of 1986 one record short of full, and a current file of 1986 whose
// first entry is dated before every stored record and the rest among them.
void write_full_year_account(const TempDrive& drive) {
    std::vector<EntryRecord> stored, current;
    for (int i = 0; i < FULL_YEAR_ENTRIES; ++i)
        stored.push_back(make_entry(spread_date(i + 1, 3 * (FULL_YEAR_ENTRIES + 1)), i % 2 ? FLAG_CREDIT | FLAG_CLEARED : FLAG_DEBIT_ITEM | FLAG_CLEARED,
                                    static_cast<int16_t>(i % 2 ? 0 : 100 + i % 500), "STORED", i % 2 ? 100 : -100));
    for (int i = 0; i <= LATER_ENTRIES; ++i)
        current.push_back(make_entry(spread_date(i, 3 * (LATER_ENTRIES + 1)), i % 2 ? FLAG_CREDIT : FLAG_DEBIT_ITEM,
                                     static_cast<int16_t>(i % 2 ? 0 : 100 + i % 500), "ENTRY", i % 2 ? 100 : -100));
    put_year_file(drive, "FULL", 1986, ACCOUNT_CHECKING, 0, stored);
    put_current_file(drive, "FULL", AccountHeader{1, 0, 0, 0, 0, 1986, 1986, date_of(1986, 1, 1)}, current);
}

// F4 of the full year account, with its first entry marked (1) or nothing marked (0).
void BM_SaveFullYearOneMarked(benchmark::State& state) {
    TempDrive drive;
    LedrikState ledrik;
    write_full_year_account(drive);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> before;
    for (const std::string& name : file_names(drive)) before.emplace_back(name, *file_bytes(drive, name));
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [name, bytes] : before) put_file(drive, name, bytes);
        open_test_account(ledrik, "FULL", 0, 0, 1986, LATER_ENTRIES + 3);
        if (state.range(0)) mark_cleared(ledrik, 1);
        scr_reset();
        state.ResumeTiming();
        ProgramEnd end = run_program([&] { save_account(ledrik, ledrik.reg.next_slot); });
        if (end.kind != ProgramEnd::Kind::normal) state.SkipWithError("save failed");
    }
}

// A year file of 1986 one record short of full and a current file, all of one day:
// the stored checks rise, the marked first entry has the lowest number and the other
// entries the highest, so each displaced record goes back in front of all of them.
void write_one_date_account(const TempDrive& drive) {
    const PackedDate day = date_of(1986, 6, 15);
    std::vector<EntryRecord> stored, current;
    for (int i = 0; i < FULL_YEAR_ENTRIES; ++i)
        stored.push_back(make_entry(day, FLAG_DEBIT_ITEM | FLAG_CLEARED, static_cast<int16_t>(i + 1), "STORED", -100));
    for (int i = 0; i <= LATER_ENTRIES; ++i)
        current.push_back(make_entry(day, FLAG_DEBIT_ITEM, static_cast<int16_t>(i == 0 ? 0 : INT16_MAX), "ENTRY", -100));
    put_year_file(drive, "ONEDAY", 1986, ACCOUNT_CHECKING, 0, stored);
    put_current_file(drive, "ONEDAY", AccountHeader{1, 0, 0, 0, 0, 1986, 1986, date_of(1986, 1, 1)}, current);
}

// F4 of the one-date account with its first entry marked.
void BM_SaveOneDateOneMarked(benchmark::State& state) {
    TempDrive drive;
    LedrikState ledrik;
    write_one_date_account(drive);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> before;
    for (const std::string& name : file_names(drive)) before.emplace_back(name, *file_bytes(drive, name));
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [name, bytes] : before) put_file(drive, name, bytes);
        open_test_account(ledrik, "ONEDAY", 0, 0, 1986, LATER_ENTRIES + 3);
        mark_cleared(ledrik, 1);
        scr_reset();
        state.ResumeTiming();
        ProgramEnd end = run_program([&] { save_account(ledrik, ledrik.reg.next_slot); });
        if (end.kind != ProgramEnd::Kind::normal) state.SkipWithError("save failed");
    }
}

}  // namespace

BENCHMARK(BM_LoadAccount)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithReconciliation)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReconcileInMemory)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFullYearOneMarked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneDateOneMarked)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
