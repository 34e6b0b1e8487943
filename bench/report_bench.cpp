// A printer report of a large account to the printer file: all entries of 1986, a
// year file of 32,767 entries then a current file of 9,999, every one listed. Reports
// the entries listed per second.
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int YEAR_ENTRIES = 32767;
constexpr int CURRENT_ENTRIES = 9999;

// Entries spread over the days of 1986, every kind, some with a check number.
std::vector<EntryRecord> entries_of_1986(int count, bool cleared) {
    std::vector<EntryRecord> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        long day = static_cast<long>(i) * 336 / count;
        PackedDate d = date_of(1986, static_cast<int>(day / 28) + 1, 1 + static_cast<int>(day % 28));
        uint16_t kind = i % 3 == 0 ? FLAG_CREDIT : i % 3 == 1 ? FLAG_DEBIT_ITEM : FLAG_DEBIT_PLAIN;
        EntryRecord e = make_entry(d, kind, static_cast<int16_t>(kind == FLAG_DEBIT_ITEM ? 100 + i % 9000 : 0),
                                   "ENTRY " + std::to_string(i), kind == FLAG_CREDIT ? 12345 : -4321,
                                   static_cast<uint16_t>(i % 4));
        if (cleared) e.flags |= FLAG_CLEARED;
        out.push_back(e);
    }
    return out;
}

void BM_PrinterReportToFile(benchmark::State& state) {
    TempDrive drive;
    put_year_file(drive, "BIG", 1986, ACCOUNT_CHECKING, 100000, entries_of_1986(YEAR_ENTRIES, true));
    put_current_file(drive, "BIG", ACCOUNT_CHECKING, 0, entries_of_1986(CURRENT_ENTRIES, false));
    std::filesystem::path printer = drive.file("printer.out");
    Ledrep rep;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(printer);
        start_report_settings(rep, "12/31/86", printer.string());
        rep.settings.device = OutputDevice::printer;
        rep.settings.selection = Selection::all;
        rep.settings.account_file = "BIG";
        state.ResumeTiming();
        ProgramEnd end = run_headless([&] { run_report(rep); });
        if (end.kind != ProgramEnd::Kind::normal) state.SkipWithError("the report did not end");
    }
    state.counters["entries"] = YEAR_ENTRIES + CURRENT_ENTRIES;
    state.counters["entries_per_second"] = benchmark::Counter(
        static_cast<double>(YEAR_ENTRIES + CURRENT_ENTRIES) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["printer_bytes"] = static_cast<double>(std::filesystem::file_size(printer));
}

}  // namespace

BENCHMARK(BM_PrinterReportToFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
