// A printer report of a large account to the printer file: all entries of 1986, a
// year file of 32,767 entries then a current file of 9,999, every one listed. Reports
// the entries listed per second.
#include "big_account.h"
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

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
