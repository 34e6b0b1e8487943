// Reading a 10,000-line OFX download and matching it against 9,998 entries; matching
// alone at 2,500, 5,000 and 10,000 lines; the import preview's CSV of the matched
// lines. bank_bench --write-ofx=PATH writes the download and ends, so ofxdump can be
// timed on it (bench/bank_compare.sh); bank_bench --write-account=DIR [--lines=N]
// writes the account BANK (its current file of the entries, its import answers) and
// the same download as BANK.OFX and as BANK.CSV, for ledrep --import-preview
// (bench/import_compare.sh).
#include "bank/csv_reader.h"
#include "bank/import_answers.h"
#include "bank/import_review.h"
#include "bank/matcher.h"
#include "bank/ofx_reader.h"
#include "entries.h"
#include "files/records.h"
#include "import_preview.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int DOWNLOAD_LINES = 10000;
constexpr int REGISTER_SHORT_BY = 2;

struct Download {
    std::string ofx;
    std::string csv;                   // the same lines: date, description, amount, check
    std::vector<MatchEntry> entries;   // one for each line but the last two
};

// The columns of the CSV, as the account's import answers keep them.
constexpr CsvColumns CSV_COLUMNS = {.date = 1, .amount = 3, .description = 2, .check = 4};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Lines spread over 2024, every seventh debit a check; amounts from a few thousand
// values, so many share one and the window has candidates to choose among. Each
// entry is dated up to four days before its line, as the bank posts after the user
// writes.
Download make_download(int lines) {
    std::mt19937 random(2024);
    Download d;
    d.ofx = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
            "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n"
            "<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<DTSERVER>20241231\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n"
            "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
            "</STATUS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>121000248\r\n<ACCTID>000123456789\r\n"
            "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20240101\r\n<DTEND>20241231\r\n";
    d.csv = "Date,Description,Amount,Check\r\n";
    for (int i = 0; i < lines; ++i) {
        const int day_of_year = i * 360 / lines;
        const int month = day_of_year / 30 + 1, day = day_of_year % 30 + 1 - (day_of_year % 30 == 29 && month == 2);
        const int cents = 100 + static_cast<int>(random() % 3000) * 7;
        const bool deposit = random() % 5 == 0, check = !deposit && i % 7 == 0;
        const Amount amount = deposit ? cents : -cents;
        const int number = check ? 1000 + i % 8000 : 0;
        const std::string decimal = (amount < 0 ? "-" : "") + std::to_string(cents / 100) + "." + two(cents % 100);
        d.csv += "2024-" + two(month) + "-" + two(day) + ",PAYEE " + std::to_string(i % 400) + "," + decimal + "," +
                 (check ? std::to_string(number) : "") + "\r\n";
        d.ofx += "<STMTTRN>\r\n<TRNTYPE>" + std::string(deposit ? "CREDIT" : check ? "CHECK" : "DEBIT") +
                 "\r\n<DTPOSTED>2024" + two(month) + two(day) + "120000[-5:EST]\r\n<TRNAMT>" +
                 (amount < 0 ? "-" : "") + std::to_string(cents / 100) + "." + two(cents % 100) +
                 "\r\n<FITID>2024" + std::to_string(100000 + i) + "\r\n" +
                 (check ? "<CHECKNUM>" + std::to_string(number) + "\r\n" : "") + "<NAME>PAYEE " +
                 std::to_string(i % 400) + "\r\n<MEMO>POS PURCHASE " + std::to_string(i) + "\r\n</STMTTRN>\r\n";
        if (i >= lines - REGISTER_SHORT_BY) continue;
        const int written = std::max(1, day - static_cast<int>(random() % 5));
        const uint16_t kind = deposit ? FLAG_CREDIT : check ? FLAG_DEBIT_ITEM : FLAG_DEBIT_PLAIN;
        d.entries.push_back({i + 1,
                             make_entry(day_of(2024, month, written), kind, static_cast<int16_t>(number),
                                        "PAYEE " + std::to_string(i % 400), amount, static_cast<uint16_t>(i % 12)),
                             false});
    }
    d.ofx += "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1000.00\r\n<DTASOF>20241231\r\n</LEDGERBAL>\r\n</STMTRS>\r\n"
             "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    return d;
}

const Download& download() {
    static const Download d = make_download(DOWNLOAD_LINES);
    return d;
}

void ReadOfx(benchmark::State& state) {
    const Download& d = download();
    for (auto _ : state) benchmark::DoNotOptimize(read_ofx(d.ofx));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.ofx.size()));
}
BENCHMARK(ReadOfx)->Unit(benchmark::kMillisecond);

void ReadAndMatch(benchmark::State& state) {
    const Download& d = download();
    std::size_t matched = 0;
    for (auto _ : state) {
        BankRead read = read_ofx(d.ofx);
        std::vector<LineMatch> ms = match_statement(read.statements.at(0).lines, d.entries, {}, ACCOUNT_CHECKING);
        matched = static_cast<std::size_t>(std::count_if(ms.begin(), ms.end(), [](const LineMatch& m) {
            return m.verdict == MatchVerdict::match;
        }));
        benchmark::DoNotOptimize(ms);
    }
    state.counters["matched"] = static_cast<double>(matched);
}
BENCHMARK(ReadAndMatch)->Unit(benchmark::kMillisecond);

void Match(benchmark::State& state) {
    const Download d = make_download(static_cast<int>(state.range(0)));
    const std::vector<BankLine> lines = read_ofx(d.ofx).statements.at(0).lines;
    for (auto _ : state) benchmark::DoNotOptimize(match_statement(lines, d.entries, {}, ACCOUNT_CHECKING));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(Match)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

// The CSV form of the download in the preview's steps: the table of cells, the
// statement read from it by the columns, and the review of its lines.
void ReadCsvTable(benchmark::State& state) {
    const Download& d = download();
    for (auto _ : state) benchmark::DoNotOptimize(read_csv_table(d.csv));
}
BENCHMARK(ReadCsvTable)->Unit(benchmark::kMillisecond);

void ReadCsv(benchmark::State& state) {
    const Download& d = download();
    const CsvTable table = read_csv_table(d.csv).table;
    for (auto _ : state) benchmark::DoNotOptimize(read_csv(table, CSV_COLUMNS, DateOrder::ymd, StatementKind::bank));
}
BENCHMARK(ReadCsv)->Unit(benchmark::kMillisecond);

void ReviewLines(benchmark::State& state) {
    const Download& d = download();
    const std::vector<BankLine> lines = read_ofx(d.ofx).statements.at(0).lines;
    for (auto _ : state) benchmark::DoNotOptimize(review_lines(lines, d.entries, {}, ACCOUNT_CHECKING));
}
BENCHMARK(ReviewLines)->Unit(benchmark::kMillisecond);

// The preview's rows of the matched lines, handed to a sink that drops them.
void PreviewCsv(benchmark::State& state) {
    const Download& d = download();
    const std::vector<BankLine> lines = read_ofx(d.ofx).statements.at(0).lines;
    const std::vector<LineVerdict> verdicts = line_verdicts(lines, d.entries, {});
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        write_import_preview(lines, verdicts, d.entries, [&](std::string_view text) { bytes += text.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(PreviewCsv)->Unit(benchmark::kMillisecond);

bool write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// The account BANK with the download's entries, the answers that read its CSV, and
// the download in both forms.
bool write_account(const std::filesystem::path& dir, int lines) {
    const Download d = make_download(lines);
    AccountHeader h;
    h.account_type = ACCOUNT_CHECKING;
    std::vector<EntryRecord> records;
    for (const MatchEntry& e : d.entries) records.push_back(e.record);
    const std::vector<uint8_t> current = encode_current_file(h, records);
    ImportAnswersFile answers;
    answers.answers.csv_columns = CSV_COLUMNS;
    answers.answers.csv.date_order = DateOrder::ymd;
    return write_bytes(dir / "BANK.CUR", std::string_view(reinterpret_cast<const char*>(current.data()), current.size())) &&
           write_bytes(dir / "BANK.IMR", encode_import_answers(answers)) && write_bytes(dir / "BANK.OFX", d.ofx) &&
           write_bytes(dir / "BANK.CSV", d.csv);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view WRITE_OFX = "--write-ofx=", WRITE_ACCOUNT = "--write-account=", LINES = "--lines=";
    int lines = DOWNLOAD_LINES;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!arg.starts_with(LINES)) continue;
        std::string_view n = arg.substr(LINES.size());
        if (std::from_chars(n.data(), n.data() + n.size(), lines).ec != std::errc() || lines < REGISTER_SHORT_BY + 1 ||
            lines > DOWNLOAD_LINES) {
            std::fprintf(stderr, "bank_bench: --lines takes %d to %d\n", REGISTER_SHORT_BY + 1, DOWNLOAD_LINES);
            return 2;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with(WRITE_OFX)) return write_bytes(std::string(arg.substr(WRITE_OFX.size())), download().ofx) ? 0 : 1;
        if (arg.starts_with(WRITE_ACCOUNT)) return write_account(std::string(arg.substr(WRITE_ACCOUNT.size())), lines) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
