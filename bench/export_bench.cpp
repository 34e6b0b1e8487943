// The exports of the report benchmarks' big account (32,767 entries in a year file,
// 9,999 current): the read, each writer gathering its text or streaming it, and the
// whole batch export; in entries per second.
#include "batch_report.h"
#include "export_account.h"
#include "export_csv.h"
#include "export_ledger.h"
#include "files/drives.h"
#include "big_account.h"
#include "headless.h"
#include "report_fixture.h"

#include <benchmark/benchmark.h>

namespace {

// Construction writes the category names and both files of the account into its own temporary
// drive. The benchmarks build one before their timed loop, so writing the files isn't measured.
struct BigAccount {
    TempDrive drive;
    BigAccount() {
        put_categories(drive, {"FOOD", "RENT", "SALARY"});
        put_year_file(drive, "BIG", 1986, ACCOUNT_CHECKING, 100000, entries_of_1986(YEAR_ENTRIES, true));
        put_reconciled_account(drive, "BIG", ACCOUNT_CHECKING, 100000, 100000, 1986, 1986,
                               entries_of_1986(CURRENT_ENTRIES, false));
    }
};

// Call it after the timed loop, when state.iterations() holds the number of runs made. Each run
// counts as 32,767 + 9,999 = 42,766 entries, and kIsRate divides the total by the measured time.
void count_entries(benchmark::State& state) {
    state.counters["entries_per_second"] = benchmark::Counter(
        static_cast<double>(YEAR_ENTRIES + CURRENT_ENTRIES) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

// The account read once, for the writers.
void read_big(const BigAccount& big, Ledrep& rep, AccountExport& account) {
    drives_reset(big.drive.dir);
    start_report_settings(rep);
    rep.settings.account_file = "BIG";
    // An end other than a normal one aborts the whole program, so that no writer is timed over an
    // account read only in part.
    if (run_headless([&] { read_account_export(rep, std::nullopt, account); }).kind != ProgramEnd::Kind::normal)
        std::abort();
}

void BM_ReadForExport(benchmark::State& state) {
    BigAccount big;
    // The settings and the account are new in each pass, so a read can't add to the entries of the
    // one before; setting them up is part of the time.
    for (auto _ : state) {
        Ledrep rep;
        AccountExport account;
        read_big(big, rep, account);
        benchmark::DoNotOptimize(account.entries.data());
    }
    count_entries(state);
}
BENCHMARK(BM_ReadForExport)->Unit(benchmark::kMillisecond);

void BM_WriteCsv(benchmark::State& state) {
    BigAccount big;
    Ledrep rep;
    AccountExport account;
    read_big(big, rep, account);
    // The read is done once above, outside the timing; a pass is just the formatting and the
    // building of the whole text.
    for (auto _ : state) benchmark::DoNotOptimize(export_csv(account, rep.settings.categories));
    count_entries(state);
}
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond);

void BM_WriteJournal(benchmark::State& state) {
    BigAccount big;
    Ledrep rep;
    AccountExport account;
    read_big(big, rep, account);
    for (auto _ : state) benchmark::DoNotOptimize(export_ledger(account, rep.settings.categories));
    count_entries(state);
}
BENCHMARK(BM_WriteJournal)->Unit(benchmark::kMillisecond);

// The writers' own work: their text handed on a buffer at a time and dropped, as a
// stream to standard output would take it.
void BM_StreamCsv(benchmark::State& state) {
    BigAccount big;
    Ledrep rep;
    AccountExport account;
    read_big(big, rep, account);
    std::size_t bytes = 0;
    // The sink adds up lengths and keeps no text. The sum runs on over the passes and isn't
    // reported; it gives the writer's output a use, so the work can't be dropped.
    for (auto _ : state) export_csv(account, rep.settings.categories, [&](std::string_view b) { bytes += b.size(); });
    benchmark::DoNotOptimize(bytes);
    count_entries(state);
}
BENCHMARK(BM_StreamCsv)->Unit(benchmark::kMillisecond);

void BM_StreamJournal(benchmark::State& state) {
    BigAccount big;
    Ledrep rep;
    AccountExport account;
    read_big(big, rep, account);
    std::size_t bytes = 0;
    for (auto _ : state) export_ledger(account, rep.settings.categories, [&](std::string_view b) { bytes += b.size(); });
    benchmark::DoNotOptimize(bytes);
    count_entries(state);
}
BENCHMARK(BM_StreamJournal)->Unit(benchmark::kMillisecond);

void BM_BatchExport(benchmark::State& state) {
    BigAccount big;
    // Argument 0 exports CSV and 1 the ledger journal, shown as journal:0 and journal:1 in the
    // results. The command is parsed once, before the timing.
    const ReportCommand command = report_command({"--export=" + std::string(state.range(0) ? "ledger" : "csv"), "BIG"});
    for (auto _ : state) benchmark::DoNotOptimize(run_export(command, {big.drive.dir.string(), ""}));
    count_entries(state);
}
BENCHMARK(BM_BatchExport)->Arg(0)->Arg(1)->ArgName("journal")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
